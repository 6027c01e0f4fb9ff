// The postings of a statement update.
#include "books/ledger/invoice.h"

#include "books/financials/unit_shares.h"
#include "books/ledger/update_register.h"
#include "catalogue/jibrec.h"

namespace talvo {

// Fills in the two codes only where the caller left them at None, then posts the row. An offset
// counts as the last row of its document, so startDocument() follows it and the next row goes into
// a new one.
Record b_Invoice::addTransferedSuspense(Record row)
{
    if (row[tran::tran_code] == TranCode::None) row.set(tran::tran_code, TranCode::JIB);
    if (row[tran::tran_code1] == SubCode::None) row.set(tran::tran_code1, SubCode::StatementUpdate);
    const bool endsDocument = row[tran::is_offset];
    Record stored = postRow(std::move(row), endsDocument ? RowRole::Offset : RowRole::Plain);
    if (endsDocument) startDocument();
    return stored;
}

Record b_Invoice::addJIB(const Record& row)
{
    return curJIBRegister_.append(addTransferedSuspense(row));
}

Record b_Invoice::addJIB_RevCheck(Record row)
{
    // Must be read before the flag is cleared below. With the flag off, addTransferedSuspense()
    // posts a plain row and starts no new document, so that step falls to this method.
    const bool endsDocument = row[tran::is_offset];
    row.set(tran::tran_code, TranCode::JIB).set(tran::tran_code1, SubCode::RevenueCheck).set(tran::is_offset, false);
    Record stored = addJIB(row);
    if (endsDocument) startDocument();
    return stored;
}

void b_Invoice::closeJIBRegister(bool save)
{
    // Without `save` the collected rows are just dropped. With it they all get the same `now`, so
    // that one register bears one time.
    if (save) {
        const QDateTime now = session().clock().now();
        for (Record& row : curJIBRegister_) row.set(tran::ctime, now);
        keepUpdateRegister(session(), tran::table, curJIBRegister_);
    }
    curJIBRegister_.clear();
}

// A posting that jibrec lists twice is counted twice: it is looked up anew each time, so opupd
// goes from 0 to 1 to 2. An entry whose posting is not found is skipped.
void b_Invoice::updateRecordsUsedForThisJIB()
{
    Transaction marking{session()};
    const UnitShares units(session());
    Table ledger = table();
    session().scan(jibrec::table, {}, [&](const Record& used) {
        std::optional<Record> posting = findRow(used[tran::tran_id]);
        if (!posting) return;
        units.fixShares(*posting);
        ledger.update(posting->set(tran::opupd, (*posting)[tran::opupd] + 1));
    });
    marking.commit();
}

}  // namespace talvo
