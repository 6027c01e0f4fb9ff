// Posting rows that earlier releases wrote twice, without their unit, or under another code.
#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/unit.h"
#include "data/session.h"
#include "data/table_access.h"

#include <set>

namespace talvo {
namespace {

using namespace tran;

/// The rows with their record numbers, in `tran_id` order.
std::vector<Record> rowsInKeyOrder(DataSession& session, const std::function<bool(const Record&)>& keep = {})
{
    // Holds copies of the rows, the whole ledger when no `keep` is given. Callers that take the
    // first row of a group depend on the index order of this scan.
    std::vector<Record> rows;
    session.table(table).scan(tag::tran, {}, {}, [&](const Record& row) {
        if (!keep || keep(row)) rows.push_back(row);
    });
    return rows;
}

/// A row is withdrawn by negating its keys and its source, and marked with what withdrew it.
void withdraw(Record& row, SubCode mark, bool offsetToo)
{
    // Taking the absolute value first makes a repeat harmless: 512 becomes -512, and a second
    // withdrawal leaves it at -512. A positive `tran_id` therefore tells a row that still counts
    // from a withdrawn one.
    row.set(tran::tran_id, -std::abs(row[tran::tran_id])).set(inv_id, -std::abs(row[inv_id]));
    if (offsetToo) row.set(offset_id, -std::abs(row[offset_id]));
    // The negated code no longer equals the codes that the repairs look for, so their scans pass
    // over a withdrawn row. The former `tran_code1` is replaced by the mark and is not kept
    // elsewhere.
    row.set(tran_code, static_cast<TranCode>(-std::abs(static_cast<int>(row[tran_code])))).set(tran_code1, mark);
}

/// Applies `change` to the rows of `recnos`, in the open transaction.
std::function<void()> changeRows(DataSession& session, std::vector<int> recnos, std::function<void(Record&)> change)
{
    // Only builds the writes; nothing happens until the returned function is called inside a
    // transaction. The list and the change are moved into it because it outlives the caller's
    // variables, while the session is held by reference and must still exist then.
    return [&session, recnos = std::move(recnos), change = std::move(change)] {
        Table ledger = session.table(table);
        for (const int recno : recnos) {
            // Read afresh by record number, so that the change is made to the row as it now stands
            // and not to a copy from the earlier scan.
            Record row = ledger.read(recno);
            change(row);
            ledger.update(row);
        }
    };
}

// Shared by `Check_6465` and `FIX_6465`, so that the listing and the repair go by the same test.
// Offset rows and converted rows do not count, nor do withdrawn ones, whose `tran_code` is
// negative.
bool isNetOutWithoutUnit(const Record& row)
{
    const SubCode code = row[tran_code1];
    return row[tran_code] == TranCode::AR && (code == SubCode::None || code == SubCode::PaidFromRevenue) &&
           row[doctype] == DocType::Payment && !row[is_offset] && !row[isconvert] && row[lease].isEmpty();
}

}  // namespace

QString withTenDigitCheckNumber(const QString& description)
{
    if (!description.startsWith("CK")) return description;
    const qsizetype hash = description.indexOf('#');
    // Searched from the `#` onward, so that a blank between `CK` and `#` is not taken for the end
    // of the number. Without a `#`, or without a blank after it as in "CK#123456", the text is
    // returned as it came.
    const qsizetype blank = hash < 0 ? -1 : description.indexOf(' ', hash);
    if (blank < 0) return description;
    const QString number = description.mid(hash + 1, blank - hash - 1).trimmed();
    // Only the length is tested, not whether the characters are digits. A number that already has
    // ten is returned unchanged, so the function can be applied again without effect.
    if (number.size() != 6) return description;
    // In "CK#123456 AP 00123" the first ten characters are the prefix, the number and the blank,
    // so the rest is "AP 00123". Trimming leaves exactly one blank after the new number.
    return "CK#" + number.rightJustified(10, '0') + " " + description.mid(10).trimmed();
}

// Gathers invoice units and payments without a unit in one pass, and joins them afterwards,
// because a payment may come before its invoice in the ledger.
bool DataHelpers::FIX_6181()
{
    return flagged(install::fixed6181, [this]() -> std::optional<std::function<void()>> {
        std::map<std::pair<QString, int>, QString> invoiceUnits;
        std::vector<std::pair<int, std::pair<QString, int>>> payments;
        for (const Record& row : rowsInKeyOrder(session_)) {
            if (row[tran_code] != TranCode::AP) continue;
            const std::pair invoice{row[comp], row[inv_id]};
            const DocType type = row[doctype];
            // Lines without a unit are skipped, so the invoice's unit comes from its first line
            // that has one, in key order. An invoice with lines "", "A1" and "B2" gives its
            // payments A1.
            if (type == DocType::Invoice && !row[lease].isEmpty()) invoiceUnits.try_emplace(invoice, row[lease]);
            // Rows of tax withheld are treated as payments too, so they take the same unit as the
            // payment itself.
            const bool isPayment =
                type == DocType::Payment || type == DocType::FedTaxWithheld || type == DocType::StateTaxWithheld;
            if (isPayment && row[lease].isEmpty()) payments.emplace_back(row.recno(), invoice);
        }
        std::vector<int> recnos;
        std::map<int, QString> units;
        for (const auto& [recno, invoice] : payments) {
            const auto unit = invoiceUnits.find(invoice);
            // Payments whose invoice is not found, or has no unit on any line, stay without one.
            if (unit == invoiceUnits.end()) continue;
            recnos.push_back(recno);
            units[recno] = unit->second;
        }
        return changeRows(session_, recnos, [units](Record& row) { row.set(lease, units.at(row.recno())); });
    });
}

// Works in two passes over the ledger: the first finds the units to ask about, the second collects
// the rows of those that the user gives up. Answering no throughout still sets the flag, so the
// questions do not come again.
bool DataHelpers::FIX_6395()
{
    return flagged(install::fixed6395, [this]() -> std::optional<std::function<void()>> {
        // A set, so that a unit with many rows leads to one question, in order of company and
        // unit. An empty unit and "0" are not looked up.
        std::set<std::pair<QString, QString>> pairs;
        session_.table(table).scan([&](const Record& row) {
            const QString unit = row[lease];
            if (row[isconvert] && !unit.isEmpty() && unit.trimmed() != "0") pairs.emplace(row[comp], unit);
        });
        const Table units = session_.table(unit::table);
        std::set<std::pair<QString, QString>> withdrawn;
        bool told = false;
        for (const auto& [company, unit] : pairs) {
            if (units.find(unit::tag::unit, {company, unit})) continue;
            // The status display is closed first, so that it does not stand beside the question.
            session_.progress().closeStatus();
            if (!std::exchange(told, true)) {
                session_.dialogs().inform(
                    "Durning the conversion process, when gathering data from past years, transactions for deleted "
                    "Units were probably put back into your Transaction file.\r\n\r\nA check will now be done, to see "
                    "if you want to delete any of these transactions.");
            }
            if (session_.dialogs().ask("Company " + company.leftJustified(2) + " Unit " + unit.leftJustified(8) +
                                       " is not found in your current UNIT file.\r\n\r\nDo you want to delete these "
                                       "tranactions?"))
                withdrawn.emplace(company, unit);
        }
        std::vector<int> recnos;
        session_.table(table).scan([&](const Record& row) {
            // Rows that are withdrawn already are left alone, so they keep the mark of what
            // withdrew them.
            if (row[tran::tran_id] > 0 && row[tran_code1] != SubCode::UnitGone &&
                withdrawn.contains({row[comp], row[lease]}))
                recnos.push_back(row.recno());
        });
        // The one repair here that negates `offset_id` as well.
        return changeRows(session_, recnos, [](Record& row) { withdraw(row, SubCode::UnitGone, true); });
    });
}

// Lists and counts, but changes no ledger or owner row. The three tables are opened exclusively,
// and a refusal ends the listing before the count is raised.
std::optional<std::vector<Record>> DataHelpers::Check_6465()
{
    session_.closeTables();
    std::vector<Table> held;
    // The order fixes the indexes used below: 0 is TRAN, 1 is CUST and 2 is INSTALL.
    for (const char* name : {"TRAN", "CUST", "INSTALL"}) {
        try {
            held.push_back(session_.dataDirectory().open(name, Access::Exclusive));
        } catch (const Error& error) {
            session_.dialogs().show(
                {error.message(), Icon::Warning, Buttons::Ok, QString(programTitle) + " - " + name});
            helperErrorOpen("INSTALL");
            return std::nullopt;
        }
    }
    const StatusScope status(session_.progress(), "Status", "Working...");
    std::set<std::pair<QString, QString>> combined;
    held[1].scan([&](const Record& owner) {
        if (owner[cust::netout] == netting::combined) combined.emplace(owner[cust::comp], owner[cust::number]);
    });
    // A set of company, owner and document, so that several payments on one document give one
    // line, and the listing comes out sorted by these three.
    std::set<std::tuple<QString, QString, QString>> listed;
    held[0].scan([&](const Record& row) {
        if (isNetOutWithoutUnit(row) && combined.contains({row[comp], row[reference]}))
            listed.emplace(row[comp], row[reference], row[docnum]);
    });
    std::vector<Record> rows;
    const Schema schema{comp, reference, docnum};
    for (const auto& [company, owner, document] : listed) {
        Record row(schema);
        rows.push_back(row.set(comp, company).set(reference, owner).set(docnum, document));
    }

    Table& settings = held[2];
    // The counter's column is added before the transaction opens, as the write inside it needs the
    // column.
    if (!settings.schema().find(install::cnt6465))
        settings.restructure(settings.schema().with({Field(install::cnt6465)}));
    Transaction counting(session_);
    Record row = *settings.first();
    // Raised by one for each completed listing, even when it has no rows: after a third listing
    // the counter is 3 if it began at 0.
    settings.update(row.set(install::cnt6465, row[install::cnt6465] + 1));
    counting.commit();
    return rows;
}

// Makes two separate changes, which can fall on the same row: payments take the unit of their
// invoice, and payments with matching fields are withdrawn. Both are worked out from the copies
// first and written together at the end.
bool DataHelpers::FIX_6465()
{
    return unflagged([this]() -> std::optional<std::function<void()>> {
        const std::vector<Record> rows = rowsInKeyOrder(session_);
        // Points into `rows`, which is constant and lives until the selection is finished, so the
        // pointers stay valid.
        std::vector<const Record*> selected;
        std::map<int, QString> invoiceUnit;  // by inv_id: the unit of the invoice's first line
        for (const Record& row : rows) {
            if (isNetOutWithoutUnit(row)) selected.push_back(&row);
            if (row[doctype] == DocType::Invoice) invoiceUnit.try_emplace(row[inv_id], row[lease]);
        }
        std::map<int, QString> unitOf;  // by recno
        std::set<int> toWithdraw;
        for (const Record* payment : selected) {
            const auto unit = invoiceUnit.find((*payment)[inv_id]);
            if (unit != invoiceUnit.end() && !unit->second.isEmpty()) {
                // The unit goes to each payment row with this `inv_id`, not just to the selected
                // one.
                for (const Record& row : rows) {
                    if (row[inv_id] == (*payment)[inv_id] && row[doctype] == DocType::Payment)
                        unitOf[row.recno()] = unit->second;
                }
            }
            for (const Record& row : rows) {
                // Company, reference, type and amount must be equal; document numbers are compared
                // without outer blanks, so that padding does not hide a match. The test of
                // `tran_id` keeps withdrawn rows out of a later run.
                if (row[tran::tran_id] > 0 && row[tran_code1] == SubCode::PaidFromRevenue &&
                    row[comp] == (*payment)[comp] && row[reference] == (*payment)[reference] &&
                    row[docnum].trimmed() == (*payment)[docnum].trimmed() && row[doctype] == (*payment)[doctype] &&
                    row[gltranamt] == (*payment)[gltranamt])
                    toWithdraw.insert(row.recno());
            }
        }
        // Joins both sets so that a record number appears once. A row that needs both changes is
        // then read and written a single time.
        std::vector<int> recnos;
        for (const auto& [recno, unit] : unitOf) recnos.push_back(recno);
        for (const int recno : toWithdraw) {
            if (!unitOf.contains(recno)) recnos.push_back(recno);
        }
        return changeRows(session_, recnos, [unitOf, toWithdraw](Record& row) {
            if (unitOf.contains(row.recno())) row.set(lease, unitOf.at(row.recno()));
            // The unit is set before the withdrawal, so a withdrawn row shows it too. `offset_id`
            // keeps its value.
            if (toWithdraw.contains(row.recno())) withdraw(row.set(misc, 0), SubCode::DuplicateNetOut, false);
        });
    });
}

bool DataHelpers::FIX_NegRev()
{
    return unflagged([this]() -> std::optional<std::function<void()>> {
        std::vector<Record> selected;
        // Filled for the whole ledger in the same scan, because the offset of a selected payment
        // can lie before or after it.
        std::map<int, int> recnoOfKey;
        session_.table(table).scan([&](const Record& row) {
            recnoOfKey[row[tran::tran_id]] = row.recno();
            if (row[docnum].startsWith("NEG") && row[tran_code] == TranCode::AR &&
                row[tran_code1] == SubCode::PaidFromRevenue && !row[is_offset] && row[doctype] == DocType::Payment)
                selected.push_back(row);
        });
        // Brings repeats next to each other, as the loop below compares a row only with the one
        // before it. `tran_id` comes last, so among equals the lowest is met first and is the one
        // that stays.
        std::ranges::stable_sort(selected, [](const Record& a, const Record& b) {
            return std::tuple(a[reference], a[docnum], a[chknum], a[tran::tran_id]) <
                   std::tuple(b[reference], b[docnum], b[chknum], b[tran::tran_id]);
        });
        std::set<int> repeats;
        std::optional<std::pair<int, Decimal>> previous;
        for (const Record& row : selected) {
            const std::pair current{row[inv_id], row[gltranamt]};
            // With invoice 40 and amounts 25.00, 25.00, 25.00 and 30.00 in a row, the first is
            // kept, the second and third are repeats, and the fourth starts a new comparison.
            // `previous` is empty at first, so the first row is never a repeat.
            if (previous != current) {
                previous = current;
                continue;
            }
            repeats.insert(row.recno());
            // The offset goes with its payment, so that one side is not left standing alone. Where
            // `offset_id` leads to no row, only the payment is withdrawn.
            if (const auto offset = recnoOfKey.find(row[offset_id]); offset != recnoOfKey.end())
                repeats.insert(offset->second);
        }
        return [this, repeats] {
            // The trailing call runs the changes at once. They must come before the scan below,
            // which finds withdrawn rows by the mark set here.
            changeRows(session_, {repeats.begin(), repeats.end()},
                       [](Record& row) { withdraw(row.set(misc, 0), SubCode::DuplicateNegativeRevenue, false); })();
            std::set<int> withdrawnKeys;
            session_.table(table).scan([&](const Record& row) {
                if (row[tran_code1] == SubCode::DuplicateNegativeRevenue) withdrawnKeys.insert(row[tran::tran_id]);
            });
            Table register_ = session_.table(bank::table);
            register_.scan([&](const Record& row) {
                if (!withdrawnKeys.contains(row[bank::b_fk_tran]) || row[bank::tran_code1] == SubCode::RepairedBankRow)
                    return;
                // Only the bank row's `tran_code1` is changed; its other fields stay as they were.
                Record marked = row;
                register_.update(marked.set(bank::tran_code1, SubCode::RepairedBankRow));
            });
        };
    });
}

bool DataHelpers::FIX_6553()
{
    return flagged(install::fixed6553, [this]() -> std::optional<std::function<void()>> {
        std::vector<int> recnos;
        session_.table(table).scan([&](const Record& row) {
            const QString text = row[desc];
            // Both descriptions are compared whole. Once the code is changed to JIB, a row no
            // longer passes this test.
            if (row[tran_code] == TranCode::AR && row[tran_code1] == SubCode::StatementUpdate &&
                row[doctype] == DocType::FedTaxWithheld &&
                (text == "Positive Suspense Released" || text == "Negative Suspense Released"))
                recnos.push_back(row.recno());
        });
        return changeRows(session_, recnos, [](Record& row) { row.set(misc, 999990).set(tran_code, TranCode::JIB); });
    });
}

bool DataHelpers::FIX_6553a()
{
    return flagged(install::fixed6553a, [this]() -> std::optional<std::function<void()>> {
        std::vector<int> recnos;
        session_.table(table).scan([&](const Record& row) {
            // The amount must be exactly zero, so withdrawing these rows does not alter a sum of
            // `gltranamt`.
            if (row[tran_code] == TranCode::AR && row[tran_code1] == SubCode::PaidFromSuspense &&
                row[doctype] == DocType::Payment && row[gltranamt] == 0 && row[desc] == "Pay A/R from LTD in Susp.")
                recnos.push_back(row.recno());
        });
        return changeRows(session_, recnos, [](Record& row) { withdraw(row, SubCode::ZeroSuspense, false); });
    });
}

// Uses neither frame: it asks nothing, keeps no flag and opens its own transaction. It can run
// again, as a description that has been rewritten is no longer picked.
bool DataHelpers::TRAN_DESC_FIX()
{
    if (!mayChange(session_, session_.dataDirectory())) return false;
    session_.closeTables();
    // Serves only to keep others out until the method returns; the reading and writing go through
    // the session's own table.
    std::optional<Table> held;
    try {
        held = session_.dataDirectory().open(table.fileName(), Access::Exclusive);
    } catch (const Error& error) {
        // The rewrite goes on shared: it changes only what it reads, row by row.
        session_.dialogs().show({error.message(), Icon::Warning, Buttons::Ok, QString(programTitle) + " - TRAN"});
    }
    std::vector<int> recnos;
    session_.table(table).scan([&](const Record& row) {
        // The same function picks the rows and rewrites them, so the two cannot disagree, and rows
        // that would not change are not written.
        if (withTenDigitCheckNumber(row[desc]) != row[desc]) recnos.push_back(row.recno());
    });
    Transaction rewriting(session_);
    changeRows(session_, recnos, [](Record& row) { row.set(desc, withTenDigitCheckNumber(row[desc])); })();
    rewriting.commit();
    session_.progress().closeStatus();
    session_.dialogs().warn("Description Fixed in TRAN File for older checks with check number less than 10");
    return true;
}

}  // namespace talvo
