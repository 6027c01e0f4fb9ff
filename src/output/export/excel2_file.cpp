// The worksheet of Excel 2.0: a beginning, the formats, the range in use, a record for each cell, an end.
#include "output/export/export_files.h"
#include "output/export/record_stream.h"

namespace talvo {
namespace {

enum Code {
    dimensions = 0x00,
    number = 0x03,
    label = 0x04,
    beginning = 0x09,
    end = 0x0A,
    format = 0x1E,
    font = 0x31,
    codePage = 0x42,
    cellFormat = 0x43,
};

constexpr int worksheet = 0x10;
// The second FORMAT record, and the second cell format, which uses it.
constexpr int dateFormat = 1;
constexpr int dateCell = 1;
constexpr int longestLabel = 255;

}  // namespace

QByteArray excel2File(const Sheet& sheet)
{
    RecordStream out;
    out.u16(2).u16(worksheet).record(beginning);
    out.u16(1252).record(codePage);
    const QByteArray face = "Arial";
    out.u16(200).u16(0).u8(static_cast<int>(face.size())).bytes(face).record(font);
    for (const QByteArray& picture : {QByteArray("General"), QByteArray("mm/dd/yyyy")})
        out.u8(static_cast<int>(picture.size())).bytes(picture).record(format);
    for (const int picture : {0, dateFormat}) out.u8(0).u8(0).u8(picture).u8(0).record(cellFormat);
    const int columns = sheet.empty() ? 0 : static_cast<int>(sheet.front().size());
    out.u16(0).u16(static_cast<int>(sheet.size())).u16(0).u16(columns).record(dimensions);
    forEachFilledCell(sheet, [&](int row, int column, const SheetCell& cell) {
        // Three bytes of attributes: the cell format, then the number format and font, then the alignment.
        const bool isDate = cell.kind == SheetCell::Kind::Date;
        out.u16(row).u16(column);
        out.u8(isDate ? dateCell : 0).u8(isDate ? dateFormat : 0).u8(0);
        if (cell.kind == SheetCell::Kind::Text) {
            const QByteArray text = bytesOf(cell.text).left(longestLabel);
            out.u8(static_cast<int>(text.size())).bytes(text).record(label);
        } else {
            out.f64(cell.number).record(number);
        }
    });
    out.record(end);
    return QByteArray::fromStdString(out.written());
}

}  // namespace talvo
