// The workbook of Excel 5.0: global records with the fonts, cell formats and the sheet's place, then the sheet, all
// in the stream "Book" of a compound document.
#include "output/export/export_files.h"
#include "output/export/record_stream.h"

namespace talvo {
namespace {

enum Code {
    end = 0x000A,
    codePage = 0x0042,
    font = 0x0031,
    cellFormat = 0x00E0,
    sheetPlace = 0x0085,
    dimensions = 0x0200,
    number = 0x0203,
    label = 0x0204,
    beginning = 0x0809,
};

constexpr int version5 = 0x0500;
constexpr int globals = 0x0005;
constexpr int worksheet = 0x0010;
// Cells name a format by its place among the format records. The styles take 0 to 14, so the two
// cell formats that globalRecords adds next are 15 and 16; another order or number of styles there
// must change these constants too.
constexpr int styleFormats = 15;
constexpr int generalCell = 15;
constexpr int dateCell = 16;
constexpr int builtInDate = 14;
constexpr int longestLabel = 255;
const QByteArray sheetName = "Sheet1";

void addCellFormat(RecordStream& out, int format, bool isStyle)
{
    out.u16(0).u16(format).u16(isStyle ? 0xFFF5 : 0x0001).u8(0x20).u8(isStyle ? 0 : 0xF8);
    out.u32(0x000020C0).u32(0).record(cellFormat);
}

// `sheetAt` is the offset of the sheet's first record from the start of the stream.
std::string globalRecords(quint32 sheetAt)
{
    RecordStream out;
    out.u16(version5).u16(globals).u16(0x0DBB).u16(0x07CC).record(beginning);
    out.u16(1252).record(codePage);
    const QByteArray face = "Arial";
    for (int copy = 0; copy < 4; ++copy) {
        out.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0);
        out.u8(static_cast<int>(face.size())).bytes(face).record(font);
    }
    for (int style = 0; style < styleFormats; ++style) addCellFormat(out, 0, true);
    addCellFormat(out, 0, false);
    addCellFormat(out, builtInDate, false);
    out.u32(sheetAt).u8(0).u8(0).u8(static_cast<int>(sheetName.size())).bytes(sheetName).record(sheetPlace);
    out.record(end);
    return out.written();
}

std::string sheetRecords(const Sheet& sheet)
{
    RecordStream out;
    out.u16(version5).u16(worksheet).u16(0x0DBB).u16(0x07CC).record(beginning);
    const int columns = sheet.empty() ? 0 : static_cast<int>(sheet.front().size());
    // The ends of the range are one past the last row and column: 3 rows of 2 columns give 0, 3,
    // 0, 2. The first row sets the width for the whole sheet.
    out.u16(0).u16(static_cast<int>(sheet.size())).u16(0).u16(columns).u16(0).record(dimensions);
    forEachFilledCell(sheet, [&](int row, int column, const SheetCell& cell) {
        out.u16(row).u16(column);
        // A date is written as a plain number below, and only this format index makes it show as a
        // date.
        out.u16(cell.kind == SheetCell::Kind::Date ? dateCell : generalCell);
        if (cell.kind == SheetCell::Kind::Text) {
            // The cut comes after the conversion, so the limit counts bytes as they are written.
            const QByteArray text = bytesOf(cell.text).left(longestLabel);
            out.u16(static_cast<int>(text.size())).bytes(text).record(label);
        } else {
            out.f64(cell.number).record(number);
        }
    });
    out.record(end);
    return out.written();
}

}  // namespace

QByteArray excel5File(const Sheet& sheet)
{
    // The sheet's place is in the globals, whose length does not depend on it.
    const quint32 sheetAt = static_cast<quint32>(globalRecords(0).size());
    // The globals must come first, since the offset is their length: 475 bytes with the present
    // font, 17 formats and sheet name. A sheet too large for the compound document ends in the
    // Error that compoundDocument throws.
    const std::string book = globalRecords(sheetAt) + sheetRecords(sheet);
    return QByteArray::fromStdString(compoundDocument("Book", book));
}

}  // namespace talvo
