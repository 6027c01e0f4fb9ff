// The fixture for the update by itself: runs are written straight into the work tables, so any case can be had.
#pragma once

#include "base/dates.h"
#include "books/ledger/posting.h"
#include "books/statements/opupd.h"
#include "books/statements/update_backup.h"
#include "catalogue/revstub.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <map>

namespace talvo {

class UpdateTest : public BooksTest {
public:
    using Balances = std::map<QString, Decimal>;

    UpdateTest()
    {
        addUnit("A");
        addUnit("B");
    }

    /// With interests in both units.
    void addPartner(const QString& owner, const QString& netout);

    void unitRow(const QString& owner, const QString& unit, const QString& nettedOut, const Values& values);
    void ownerRow(const QString& owner, const QString& nettedOut, const Values& values);
    void heldStub(const QString& owner, const QString& unit, const QString& kind, const Decimal& amount);
    void endRun(const QString& type = statementType::both);
    /// Three owners of unit A share revenue of 1,000.20, tax of 70.18 and an expense of 300.01.
    void storeMarchRun();

    bool update(bool backup = true);
    /// Ends the run and posts it, and moves on to the next month.
    void post(const QString& type = statementType::both);
    bool restore();

    /// Debits less credits.
    Decimal balanceOf(const QString& glnum);
    /// By number, the invoices and credits that are not settled.
    Balances openAR();
    int livePostings() { return session.count(tran::table, isLive()); }

    QDate monthEnd{2021, 3, 31};
    RecordingPrinters printers;
};

}  // namespace talvo
