// The two text kinds: fields at their full width (SDF), and delimited fields with texts in double quotes.
#include "output/export/export_files.h"

namespace talvo {
namespace {

/// As xBase programs write a field to a text file: dates as YYYYMMDD, logical values as T or F.
QByteArray fieldText(const Record& row, const Field& field)
{
    const Value value = row.value(field);
    if (field.type == FieldType::Date)
        return value.isEmpty() ? QByteArray() : value.date().toString("yyyyMMdd").toLatin1();
    if (field.type == FieldType::Logical) return value.logical() ? "T" : "F";
    if (field.type == FieldType::DateTime)
        return value.dateTime().isValid() ? value.dateTime().toString("yyyyMMddhhmmss").toLatin1() : QByteArray();
    if (field.isNumber()) return value.isNone() ? QByteArray() : value.number().toString(field.decimals).toLatin1();
    return bytesOf(row.text(field));
}

/// The width that SDF gives a field.
int widthOf(const Field& field)
{
    switch (field.type) {
    case FieldType::Date: return 8;
    case FieldType::DateTime: return 14;
    case FieldType::Memo: return 0;
    case FieldType::Integer: return 11;
    case FieldType::Currency:
    case FieldType::Double: return 20;
    default: return field.width;
    }
}

}  // namespace

QByteArray sdfFile(const Cursor& rows)
{
    QByteArray out;
    for (const Record& row : rows) {
        for (const Field& field : rows.schema().fields()) {
            const QByteArray text = fieldText(row, field);
            const int width = widthOf(field);
            out += field.isNumber() ? text.rightJustified(width, ' ', true) : text.leftJustified(width, ' ', true);
        }
        out += "\r\n";
    }
    return out;
}

QByteArray delimitedFile(const Cursor& rows, QChar delimiter)
{
    QByteArray out;
    for (const Record& row : rows) {
        bool first = true;
        for (const Field& field : rows.schema().fields()) {
            if (!std::exchange(first, false)) out += static_cast<char>(delimiter.unicode());
            const QByteArray text = fieldText(row, field);
            out += field.isText() ? '"' + QByteArray(text).replace('"', "\"\"") + '"' : text;
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace talvo
