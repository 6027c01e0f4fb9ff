// Writes balanced documents straight into new, empty books, as the posting code would leave them but far faster.
// The tables that it fills have no index until `finish`.
#pragma once

#include "catalogue/tran.h"
#include "xbase/tables/directory.h"

namespace talvo::large {

class LedgerWriter {
public:
    /// Movements of cash before `reconciledUntil` have cleared the bank.
    LedgerWriter(const Directory& directory, QDate reconciledUntil);

    int count() const { return nextPosting_ - 1; }

    /// What all rows of a document share. Its `inv_id` is the key that the next row will get.
    Record newDocument(TranCode code, QDate date, const QString& typ, const QString& reference,
                       const QString& docnum) const;
    static Record line(Record heading, const QString& glnum, const QString& cd, const Decimal& amount,
                       const QString& description);

    /// Stores a row under the next key, with a row in the bank register if its account is cash.
    void post(Record row);
    /// Stores `lines` and, on the other side, the offset of their total. Answers the offset.
    Record postWithOffset(std::vector<Record> lines, const QString& glnum, const QString& description);
    void addHistory(const Record& row) { history_.append(row); }
    Record blankHistory() const { return history_.blank(); }

    /// Sets the key counters and builds the indexes. Outside any transaction.
    void finish();

private:
    void addBankRow(const Record& posting);

    Directory directory_;
    QDate reconciledUntil_;
    Table postings_;
    Table bank_;
    Table history_;
    int nextPosting_ = 1;
    int nextBankRow_ = 1;
};

}  // namespace talvo::large
