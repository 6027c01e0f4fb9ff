// Reading the tables of the earlier edition: accounts that carry their company in their last two characters, dates
// kept as month/day/year text and numbers that may be left blank.
#pragma once

#include "xbase/records/record.h"

#include <QStringList>

namespace talvo::earlier {

/// The five-digit account of a combined account.
QString accountOf(const QString& combined);
/// The company of a combined account: its last two characters.
QString companyOf(const QString& combined);

/// A date stored as "MM/DD/YYYY" text, or a date column already; the empty date when it is blank or no date.
QDate dateOf(const Record& row, const QString& column);
QDate dateOf(const QString& text);
/// The text of a column, or empty when the table lacks it.
QString textOf(const Record& row, const QString& column);
/// The number of a column, 0 when it is blank or missing.
Decimal numberOf(const Record& row, const QString& column);
/// True when a numeric column holds no number at all.
bool isBlank(const Record& row, const QString& column);

/// A document number that reverses the sides: ending in "C", and for payables also "CR" or "CS".
bool isCreditInvoice(const QString& number, bool payables);

/// Whether a folder holds books of the earlier edition: a ledger without its numeric key.
bool isEarlierEdition(const QString& folder);

/// The tables that the conversion reads and cannot do without, and those that books may lack.
QStringList requiredTables();
QStringList optionalTables();

}  // namespace talvo::earlier
