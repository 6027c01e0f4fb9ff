/*
 * Appends postings, bank rows and history to tables without indexes and gives out the keys of
 * postings and bank rows from its own counters. A caller takes a heading from `newDocument`, turns
 * it into rows with `line`, and stores them through `post` or `postWithOffset`; a row on a cash
 * account brings its bank row along. `finish` ends the work by storing the counters and building
 * the indexes in one go.
 */
#include "tools/books/ledger_writer.h"

#include "base/codes.h"
#include "catalogue/accounts.h"
#include "catalogue/bank.h"
#include "catalogue/jibhist.h"
#include "catalogue/nextkey.h"
#include "tools/books/master_files.h"

namespace talvo::large {
namespace {

Table withoutIndex(const Directory& directory, const TableDef& definition)
{
    directory.create(definition.fileName(), definition.schema());
    return directory.open(definition.fileName(), Access::Exclusive);
}

}  // namespace

LedgerWriter::LedgerWriter(const Directory& directory, QDate reconciledUntil)
    : directory_(directory), reconciledUntil_(reconciledUntil), postings_(withoutIndex(directory, tran::table)),
      bank_(withoutIndex(directory, bank::table)), history_(withoutIndex(directory, jibhist::table))
{
}

// Does not advance the key, so a document's first row must be posted before another heading is
// made, or both share an `inv_id`. The entry time is nine o'clock on the document's date and not
// the clock's, which keeps the books repeatable.
Record LedgerWriter::newDocument(TranCode code, QDate date, const QString& typ, const QString& reference,
                                 const QString& docnum) const
{
    const QDateTime entered{date, {9, 0}};
    Record heading = postings_.blank();
    heading.set(tran::inv_id, nextPosting_).set(tran::comp, firstCompany).set(tran::tran_code, code);
    heading.set(tran::typ, typ).set(tran::reference, reference).set(tran::docnum, docnum);
    heading.set(tran::trandt, date).set(tran::inv_date, date).set(tran::due_date, date);
    heading.set(tran::u_id, 1).set(tran::ctime, entered).set(tran::mtime, entered);
    return heading;
}

Record LedgerWriter::line(Record heading, const QString& glnum, const QString& cd, const Decimal& amount,
                          const QString& description)
{
    heading.set(tran::glnum, glnum).set(tran::cd, cd).set(tran::gltranamt, amount).set(tran::desc, description);
    return heading;
}

void LedgerWriter::post(Record row)
{
    // The key is set on `row` itself, because the bank row refers to it.
    postings_.append(row.set(tran::tran_id, nextPosting_++));
    if (account::isCash(row[tran::glnum])) addBankRow(row);
}

// `lines` must not be empty and must all stand on the side of the first, since the amounts are
// summed without a look at `cd`.
Record LedgerWriter::postWithOffset(std::vector<Record> lines, const QString& glnum, const QString& description)
{
    // Keys are consecutive, so the offset's is known beforehand: if the next key is 41, three
    // lines get 41 to 43 and point to 44.
    const int offsetKey = nextPosting_ + static_cast<int>(lines.size());
    Decimal total;
    for (Record& row : lines) {
        total += row[tran::gltranamt];
        post(row.set(tran::offset_id, offsetKey));
    }

    Record offset = line(lines[0], glnum, side::opposite(lines[0][tran::cd]), total, description);
    // The loop has left `offsetKey` in `lines[0]`, from which this row is made; the offset itself
    // points to none.
    offset.set(tran::is_offset, true).set(tran::offset_id, 0);
    if (glnum == account::payable)  // What a vendor is owed belongs to no unit.
        setValues(offset, {{tran::lease, ""},
                           {tran::status, 0},
                           {tran::proddt, QDate{}},
                           {tran::opupd, 0},
                           {tran::co_amt, 0},
                           {tran::wi_amt, 0}});
    post(offset);
    return offset;
}

void LedgerWriter::addBankRow(const Record& posting)
{
    const QString& uncleared = posting[tran::cd] == side::credit ? checkState::outstanding : checkState::deposit;
    const bool revenueCheck = posting[tran::tran_code1] == SubCode::RevenueCheck;
    Record row = bank_.blank();
    row.assign(posting).set(bank::b_id, nextBankRow_++).set(bank::b_fk_tran, posting[tran::tran_id]);
    // A movement on `reconciledUntil_` itself has not cleared yet.
    row.set(bank::chktype, posting[tran::trandt] < reconciledUntil_ ? checkState::cleared : uncleared);
    const bool payroll = posting[tran::tran_code] == TranCode::Payroll;
    row.set(bank::tran_code, payroll ? TranCode::Payroll : TranCode::None)
        .set(bank::tran_code1, revenueCheck ? SubCode::StatementUpdate : SubCode::None);
    if (payroll) row.set(bank::chknum, padCheckNum(posting[tran::chknum]));
    bank_.append(row);
}

// The counters hold the next free key: after three postings 4 is stored. Rows posted later would
// make that stale, so this comes last, and once.
void LedgerWriter::finish()
{
    MasterFiles files{directory_};
    files.addRow(nextkey::table, {{nextkey::tablename, tran::table.name}, {nextkey::nextkey, nextPosting_}});
    files.addRow(nextkey::table, {{nextkey::tablename, bank::table.name}, {nextkey::nextkey, nextBankRow_}});
    postings_.reindex(tran::table.tags());
    bank_.reindex(bank::table.tags());
    history_.reindex(jibhist::table.tags());
}

}  // namespace talvo::large
