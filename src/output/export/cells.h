// The rows of an export as the cells of a sheet: what the spreadsheet and interchange writers share.
#pragma once

#include "data/cursor.h"

#include <QDate>

namespace talvo {

struct SheetCell {
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    QString text;     ///< Of text, and of a number as it is stored, exactly.
    double number{};  ///< Of a number, and of a date as a serial day: the files hold binary fractions.
};

using Sheet = std::vector<std::vector<SheetCell>>;

/// Calls `visit(row, column, cell)` for each cell that holds something, row by row, counting from 0.
template <class Visit>
void forEachFilledCell(const Sheet& sheet, Visit&& visit)
{
    for (size_t row = 0; row < sheet.size(); ++row) {
        for (size_t column = 0; column < sheet[row].size(); ++column) {
            const SheetCell& cell = sheet[row][column];
            if (cell.kind != SheetCell::Kind::Empty) visit(static_cast<int>(row), static_cast<int>(column), cell);
        }
    }
}

/// A first row of the column names in capitals, then a row for each record. Logical values are "T" or "F".
Sheet sheetOf(const Cursor& rows);

/// Days since December 30, 1899, as spreadsheets count them from March 1900 on.
double serialDay(const QDate& date);

/// Line breaks become blanks, for the formats that are read line by line.
QString oneLine(const QString& text);

/// Of the text bytes that these formats keep, as Windows-1252.
QByteArray bytesOf(const QString& text);

}  // namespace talvo
