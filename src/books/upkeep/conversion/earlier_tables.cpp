/*
 * Reads single values of the earlier tables by column name and tells whether a folder holds such
 * books. A missing column, a blank or unreadable text yields an empty or zero value instead of an
 * error, so callers need not check the layout first.
 */
#include "books/upkeep/conversion/earlier_tables.h"

#include "base/paths.h"
#include "xbase/tables/directory.h"

namespace talvo::earlier {

// "2100001" gives account "21000" here and company "01" in companyOf; a bare "21000" has no
// company.
QString accountOf(const QString& combined)
{
    return combined.trimmed().left(5);
}

QString companyOf(const QString& combined)
{
    const QString trimmed = combined.trimmed();
    return trimmed.size() > 5 ? trimmed.right(2) : QString();
}

QDate dateOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    QDate date = QDate::fromString(trimmed, "MM/dd/yyyy");
    // Takes dates without leading zeros, such as "3/7/1998"; an impossible one like "02/30/1998"
    // ends as the empty date.
    if (!date.isValid()) date = QDate::fromString(trimmed, "M/d/yyyy");
    return date.isValid() ? date : QDate();
}

QDate dateOf(const Record& row, const QString& column)
{
    const Field* field = row.schema().find(column);
    if (!field) return {};
    // A column already retyped to a date is read directly, so callers need not know which form the
    // table has.
    if (field->type == FieldType::Date) return row.date(*field);
    return dateOf(row.text(*field));
}

QString textOf(const Record& row, const QString& column)
{
    const Field* field = row.schema().find(column);
    return field ? row.value(*field).text() : QString();
}

// Text that does not parse also gives 0; a caller that must tell blank from zero asks isBlank, as
// carry does.
Decimal numberOf(const Record& row, const QString& column)
{
    const Field* field = row.schema().find(column);
    if (!field || isBlank(row, column)) return {};
    if (field->isNumber()) return row.number(*field);
    return Decimal::parse(row.text(*field).trimmed().toStdString()).value_or(Decimal());
}

bool isBlank(const Record& row, const QString& column)
{
    const Field* field = row.schema().find(column);
    if (!field) return true;
    // Looks at the stored bytes, since a written "0" is a number and only spaces mean none.
    const std::string_view bytes = row.bytes(*field);
    return bytes.find_first_not_of(' ') == std::string_view::npos;
}

// "1047c" counts on both sides, "1047CR" for payables only; case and outer spaces do not matter.
bool isCreditInvoice(const QString& number, bool payables)
{
    const QString trimmed = number.trimmed().toUpper();
    if (trimmed.endsWith('C')) return true;
    return payables && (trimmed.endsWith("CR") || trimmed.endsWith("CS"));
}

bool isEarlierEdition(const QString& folder)
{
    if (!existsIn(folder, "TRAN.DBF")) return false;
    // Held: the column found lives in it.
    const Schema ledger = Directory(folder).open("TRAN.DBF").schema();
    const Field* key = ledger.find("tran_id");
    // A tran_id column that is not numeric counts the same as none.
    return !key || !key->isNumber();
}

// Bare names: the extension is added where a file is opened, as in readAll.
QStringList requiredTables()
{
    return {"TRAN",  "YTDTRAN", "BANK", "GLMHED", "INSTALL", "CUST", "APREG",  "YTDAPREG", "ARREG",   "YTDARREG",
            "APDET", "ARDET",   "DOI",  "GL",     "AFE",     "UNIT", "VENDOR", "EMP",      "PAYTRAN", "QTRYTD"};
}

QStringList optionalTables()
{
    return {"TRAN_LTD", "ARINVREG", "TRANP", "APRTRAN", "APCHECK", "LAND", "ACTION", "WHDINFO"};
}

}  // namespace talvo::earlier
