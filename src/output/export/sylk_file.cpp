// The Symbolic Link format: a line for each cell, by row and column, and a date format for the dates.
#include "output/export/export_files.h"

namespace talvo {

/// The lines of a sheet under the producer `id`.
QByteArray symbolicLink(const Sheet& sheet, const QByteArray& id)
{
    QByteArray out = "ID;P" + id + "\r\nP;Pgeneral\r\nP;Pmm/dd/yyyy\r\n";
    forEachFilledCell(sheet, [&](int row, int column, const SheetCell& cell) {
        const QByteArray place = ";Y" + QByteArray::number(row + 1) + ";X" + QByteArray::number(column + 1);
        if (cell.kind == SheetCell::Kind::Date) out += "F;P1;FG0G" + place + "\r\n";
        // A semicolon inside a text is written twice.
        const QByteArray value =
            cell.kind == SheetCell::Kind::Text
                ? '"' + bytesOf(oneLine(cell.text)).replace(';', ";;") + '"'
                : (cell.kind == SheetCell::Kind::Date ? QByteArray::number(cell.number, 'f', 0) : cell.text.toLatin1());
        out += "C" + place + ";K" + value + "\r\n";
    });
    return out + "E\r\n";
}

QByteArray sylkFile(const Sheet& sheet)
{
    return symbolicLink(sheet, "TALVO");
}

}  // namespace talvo
