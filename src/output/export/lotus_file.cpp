// The worksheet of 1-2-3 and Symphony: a beginning with the version, the range in use, a record for each cell, an end.
#include "output/export/export_files.h"
#include "output/export/record_stream.h"

#include <iconv.h>

namespace talvo {
namespace {

enum Code { beginning = 0x00, end = 0x01, range = 0x06, number = 0x0E, label = 0x0F };

constexpr int generalFormat = 0xFF;
constexpr int dateFormat = 0xF9;  // MM/DD/YY
constexpr int longestLabel = 239;

/// Labels are in the character set of the DOS programs, whose first half is that of code page 850.
QByteArray labelBytes(const QString& text)
{
    const QByteArray from = text.toUtf8();
    QByteArray to(from.size() + 1, '\0');
    iconv_t converter = iconv_open("CP850//TRANSLIT", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return bytesOf(text);
    char* in = const_cast<char*>(from.constData());
    char* out = to.data();
    size_t inLeft = from.size();
    size_t outLeft = to.size();
    while (inLeft > 0 && iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        // Leaves out what cannot be written.
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    to.truncate(static_cast<int>(out - to.data()));
    return to;
}

int versionCode(LotusVersion version)
{
    switch (version) {
    case LotusVersion::Release1A: return 0x0404;
    case LotusVersion::Symphony101: return 0x0405;
    case LotusVersion::Release2:
    case LotusVersion::Symphony110: return 0x0406;
    }
    return 0x0406;
}

}  // namespace

QByteArray lotusFile(const Sheet& sheet, LotusVersion version)
{
    RecordStream out;
    out.u16(versionCode(version)).record(beginning);
    const int columns = sheet.empty() ? 1 : static_cast<int>(sheet.front().size());
    out.u16(0).u16(0).u16(std::max(columns - 1, 0)).u16(std::max<int>(sheet.size() - 1, 0)).record(range);
    forEachFilledCell(sheet, [&](int row, int column, const SheetCell& cell) {
        out.u8(cell.kind == SheetCell::Kind::Date ? dateFormat : generalFormat).u16(column).u16(row);
        if (cell.kind == SheetCell::Kind::Text) {
            out.bytes("'" + labelBytes(cell.text).left(longestLabel)).u8(0).record(label);
        } else {
            out.f64(cell.number).record(number);
        }
    });
    out.record(end);
    return QByteArray::fromStdString(out.written());
}

}  // namespace talvo
