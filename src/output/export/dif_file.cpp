// The Data Interchange Format: a heading of the table's size, then each row as a tuple of values, in lines of text.
#include "output/export/export_files.h"

namespace talvo {
namespace {

/// The format knows no escape: a reader takes all between the first quote and the last.
QByteArray quoted(const QString& text)
{
    return '"' + bytesOf(oneLine(text)) + '"';
}

QByteArray item(const QByteArray& topic, int vector, int value, const QByteArray& text)
{
    return topic + "\r\n" + QByteArray::number(vector) + ',' + QByteArray::number(value) + "\r\n" + text + "\r\n";
}

}  // namespace

QByteArray difFile(const Sheet& sheet)
{
    const int columns = sheet.empty() ? 0 : static_cast<int>(sheet.front().size());
    QByteArray out = item("TABLE", 0, 1, "\"\"") + item("VECTORS", 0, columns, "\"\"") +
                     item("TUPLES", 0, static_cast<int>(sheet.size()), "\"\"") + item("DATA", 0, 0, "\"\"");
    for (const std::vector<SheetCell>& row : sheet) {
        out += "-1,0\r\nBOT\r\n";
        for (const SheetCell& cell : row) {
            switch (cell.kind) {
            case SheetCell::Kind::Number: out += "0," + cell.text.toLatin1() + "\r\nV\r\n"; break;
            case SheetCell::Kind::Empty: out += "1,0\r\n\"\"\r\n"; break;
            default: out += "1,0\r\n" + quoted(cell.text) + "\r\n"; break;
            }
        }
    }
    out += "-1,0\r\nEOD\r\n";
    return out;
}

}  // namespace talvo
