/*
 * Lays out a cursor's records as a grid of typed cells, with helpers for writing those cells out.
 * Names and records follow the schema's fields in the same order, so a column's index means the
 * same field in each row.
 */
#include "output/export/cells.h"

#include "base/text.h"

namespace talvo {

double serialDay(const QDate& date)
{
    // March 1, 1900 gives 61; earlier dates than the base day give negative numbers.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

QString oneLine(const QString& text)
{
    // The pair goes first: "a\r\nb" becomes "a b", where replacing the single characters first
    // would leave two blanks.
    return QString(text).replace("\r\n", " ").replace(u'\n', u' ').replace(u'\r', u' ');
}

QByteArray bytesOf(const QString& text)
{
    return toCodePage(text);
}

Sheet sheetOf(const Cursor& rows)
{
    Sheet sheet;
    // This reference is good only until the next row is added, which may move the rows.
    std::vector<SheetCell>& names = sheet.emplace_back();
    for (const Field& field : rows.schema().fields()) names.push_back({SheetCell::Kind::Text, field.qname().toUpper()});
    for (const Record& row : rows) {
        std::vector<SheetCell>& cells = sheet.emplace_back();
        for (const Field& field : rows.schema().fields()) {
            const Value value = row.value(field);
            // The cell starts as Empty and stays so where a branch below finds no value, which
            // still holds its column's place.
            SheetCell& cell = cells.emplace_back();
            if (field.type == FieldType::Logical) {
                cell = {SheetCell::Kind::Text, value.logical() ? "T" : "F"};
            } else if (field.type == FieldType::Date) {
                if (!value.isEmpty())
                    cell = {SheetCell::Kind::Date, value.date().toString("MM/dd/yyyy"), serialDay(value.date())};
            } else if (field.isNumber()) {
                if (!value.isNone())
                    cell = {SheetCell::Kind::Number, value.number().toString(), value.number().toDouble()};
            } else if (field.type == FieldType::DateTime) {
                const QDateTime moment = value.dateTime();
                if (moment.isValid()) cell = {SheetCell::Kind::Text, moment.toString("MM/dd/yyyy hh:mm:ss")};
            } else {
                const QString text = row.text(field);
                if (!text.isEmpty()) cell = {SheetCell::Kind::Text, text};
            }
        }
    }
    return sheet;
}

}  // namespace talvo
