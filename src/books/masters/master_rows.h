// What the master files of units, owners and vendors have in common: each row is a company's, has a number that other
// tables refer to, and caches figures that are worked out elsewhere.
#pragma once

#include "data/session.h"
#include "data/table_access.h"

namespace talvo {

using Amounts = std::vector<Column<Decimal>>;

/// As much of a posting's `reference` as an owner's or vendor's number takes.
inline constexpr Column<QString> partyNumber{"reference", 5};

/// One answer for each row.
std::vector<bool> whichMeet(const Cursor& rows, const Condition& where);

Record& zeroAmounts(Record& row, const Amounts& columns);
void zeroStoredAmounts(DataSession& session, const TableDef& table, const Condition& where, const Amounts& columns);

/// "CUST_01_10001_NOTE.txt"
QString notesFileName(const TableDef& master, const QString& comp, const QString& number);

/// Copies one company's rows, with `zeroed` at zero and notes files of their own, less the numbers that the other
/// company has already. False when the first has no rows.
bool copyToCompany(DataSession& session, const TableDef& master, const QString& fromComp, const QString& toComp,
                   const Amounts& zeroed);

/// Marks the live rows that meet `rows` deleted, or the deleted ones live again, and answers how many it changed.
int markDeleted(DataSession& session, const TableDef& table, const Condition& rows, bool deleted);

/// A column that holds a master's number, and the rows in which it does.
struct NumberUse {
    const TableDef& table;
    Column<QString> comp;
    Column<QString> number;
    Condition where;
};

/// Copies of converted ledger rows, with the columns of TRAN; not every conversion leaves them.
extern const TableDef convertedPayables;
extern const TableDef convertedReceivables;

/// The rows of the earlier edition's registers that the conversion kept apart, in those books that have them.
std::vector<NumberUse> convertedRegisterUses(DataSession& session, Column<QString> number, const Condition& where = {});
/// The rows of the totals of the last statement update that hold an owner's or unit's number in `number`, in those
/// books that have had an update. Its trailer rows, which hold the run's filter, have no company and stay as they are.
std::vector<NumberUse> lastUpdateUses(DataSession& session, Column<QString> number);
/// The scanned documents of one kind of master: "O", "V", "U" or "E".
NumberUse scannedUse(const QString& typ);

/// Copies of tables that an update's backup keeps beside them under another extension, and its restore puts back whole.
class KeptCopies {
public:
    KeptCopies(const TableList& tables, const char* extension);
    /// The copy of `table`, where these books have one; none otherwise.
    const TableDef* of(DataSession& session, const TableDef& table) const;

private:
    std::vector<TableDef> copies_;
};

/// The copies of `table` that a restore of the last statement or payroll update puts back whole, in these books. What
/// the books must keep through such a restore, as a new number, is written there too.
std::vector<const TableDef*> restoredCopiesOf(DataSession& session, const TableDef& table);

/// A file beside the tables that repeats a master's number: as it is, and as it is with the new number.
struct FileChange {
    QString path;
    QByteArray before;
    QByteArray after;
};

/// Changes a number in `master`, whose tag of the file's name holds company and number, and in all its `uses`, in one
/// transaction, and tells the user. Shows `working` meanwhile. Throws when the new number is taken. The master's notes
/// take the name of the new number, and the `files` their new contents, as the transaction commits: where it does not,
/// they are as they were.
void renumber(DataSession& session, const NumberUse& master, const std::vector<NumberUse>& uses, const QString& comp,
              const QString& oldNo, const QString& newNo, const QString& working = "Working...",
              const std::vector<FileChange>& files = {});

/// A column of freshly calculated rows, and the name under which a listing shows it.
using ListedFigure = std::pair<Column<Decimal>, QString>;

/// A maintenance form's `rows` with `compname` and the `figures` of the same company and number in `fresh`.
Cursor withFreshFigures(DataSession& session, const Cursor& rows, const Cursor& fresh,
                        const std::vector<ListedFigure>& figures, const std::vector<SortKey>& order);

namespace view {
inline constexpr Column<QString> country1{"country1", 50};
inline constexpr Column<QString> country2{"country2", 50};
}  // namespace view

/// Owners or vendors with the countries of their addresses abroad.
Cursor withCountries(DataSession& session, Cursor parties);

}  // namespace talvo
