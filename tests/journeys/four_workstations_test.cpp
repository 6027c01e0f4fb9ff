// Real processes share one set of books: four enter invoices, one of them is killed again and again, and a fifth
// reports.
#include "books/financials/trial_balance.h"
#include "catalogue/catalogue.h"
#include "support/child_checks.h"
#include "support/indexes.h"
#include "support/payables.h"
#include "support/test_books.h"

#include <QDeadlineTimer>

#include <atomic>
#include <csignal>
#include <map>
#include <set>
#include <thread>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace talvo {
namespace {

using namespace std::chrono_literals;

// Desk 0 is the one that gets killed and started again; desks 1 to 3 work on until closing time.
constexpr int desks = 4;
constexpr int kills = 40;
// Bounds the numbers that can be drawn, since each one indexes `saved`.
constexpr int mostInvoices = 100'000;
const Decimal amount = 12.34_d;

/// In memory that all the processes share.
struct Tally {
    // Counts invoices started, including those cut off by a kill, and hands out their numbers.
    std::atomic<int> begun;
    std::atomic<int> savedBy[desks];
    std::atomic<bool> saved[mostInvoices];  ///< By invoice number: its workstation was told so.
    std::atomic<int> reports;
    std::atomic<bool> closing;
};

class FourWorkstations : public BooksTest {
protected:
    ~FourWorkstations() override { munmap(&tally, sizeof tally); }

    /// Does `chore` over and over until closing time, and ends with 1 at its first failure.
    pid_t startWorkstation(std::chrono::milliseconds pause, const std::function<void(DataSession&)>& chore)
    {
        // The parent returns here with the child's id; what follows runs in the child alone.
        if (const pid_t child = forkChecked()) return child;
        // The kernel kills the child if its parent dies, so an aborted test leaves no process
        // writing to the books.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        try {
            // Opened after the fork, so each process has a session of its own.
            const auto own = otherWorkstation();
            while (!tally.closing && !failedSinceFork()) {
                chore(own->session);
                std::this_thread::sleep_for(pause);
            }
            EXPECT_THAT(own->dialogs.takeShown(), testing::IsEmpty());
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
        }
        // `_exit` flushes no streams, so failures printed by the child would be lost without this.
        // It also keeps the child from running the fixture's destructors and the rest of the test.
        std::fflush(stdout);
        _exit(failedSinceFork());
    }

    pid_t startEntering(int desk, std::chrono::milliseconds pause)
    {
        return startWorkstation(pause, [=, this](DataSession& own) {
            // Drawn atomically before the posting, so no two processes share a number and a killed
            // invoice leaves a gap at most.
            const int number = tally.begun++;
            InvoiceAP books(own);
            postInvoice(books, amount, {.docnum = QString::number(number)});
            // Set only once the posting has returned: from here on, the invoice must be found in
            // the books.
            tally.saved[number] = true;
            ++tally.savedBy[desk];
        });
    }

    pid_t startReporting()
    {
        return startWorkstation(20ms, [this](DataSession& own) {
            const Cursor ledger = getReport_GLDetail(own, tran::comp == "01");
            // Debit and credit cancel out, so a report that read just one side would be off by
            // 12.34.
            EXPECT_EQ(ledger.sum(tran::gltranamt), 0) << "It saw half an invoice.";
            ++tally.reports;
        });
    }

    // Waits for the count to change from what it was on entry, and answers false after 20 seconds
    // without that.
    static bool waitForMore(const std::atomic<int>& count)
    {
        const QDeadlineTimer patience(20s);
        for (const int before = count; count == before && !patience.hasExpired();) std::this_thread::sleep_for(1ms);
        return !patience.hasExpired();
    }

    // Answers the raw wait status: 0 means a normal exit with code 0, so a death by signal differs
    // from it too.
    static int statusOf(pid_t child)
    {
        int status = 0;
        waitChecked(child, &status);
        return status;
    }

    void work()
    {
        std::vector<pid_t> steady{startReporting()};
        for (int desk = 1; desk < desks; ++desk) steady.push_back(startEntering(desk, 20ms));
        for (int round = 0; round < kills && !HasFailure(); ++round) {
            const pid_t victim = startEntering(0, 0ms);  // Never idle, so it dies in mid-invoice.
            // At least one invoice is saved first, so the kill strikes a desk that is already at
            // work.
            EXPECT_TRUE(waitForMore(tally.savedBy[0]));
            // Shifts the kill a little further each round, from 0 to 39 * 200us = 7.8 ms, to
            // strike at different points of an invoice.
            std::this_thread::sleep_for(round * 200us);
            kill(victim, SIGKILL);
            // A desk that had ended by itself, after a failure, would not count as signaled.
            EXPECT_TRUE(WIFSIGNALED(statusOf(victim)));
        }
        // The surviving desks and the reports must still get on after the last kill, not wait for
        // something the dead left held.
        for (int desk = 1; desk < desks; ++desk) EXPECT_TRUE(waitForMore(tally.savedBy[desk]));
        EXPECT_TRUE(waitForMore(tally.reports));
        tally.closing = true;
        for (const pid_t child : steady) EXPECT_EQ(statusOf(child), 0);
    }

    // Mapped while the fixture is built, before any fork, so the children inherit the same memory
    // and not a copy.
    Tally& tally =
        *new (mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0)) Tally{};
};

TEST_F(FourWorkstations, NoInvoiceIsLostOrHalfWrittenAndNoKeyGivenTwice)
{
    addVendor("00042");
    // Closed before forking, so that no child starts with the parent's open tables.
    session.closeTables();
    work();

    std::map<int, QStringList> sides;
    std::set<int> postingKeys;
    std::set<int> invoiceKeys;
    for (const Record& row : rows(tran::table)) {
        sides[row[tran::docnum].toInt()] << row[tran::cd];
        EXPECT_EQ(row[tran::gltranamt], amount);
        EXPECT_TRUE(postingKeys.insert(row[tran::tran_id]).second) << row[tran::tran_id];
        invoiceKeys.insert(row[tran::inv_id]);
    }
    // An invoice that got into the books at all, killed desk or not, has exactly one debit and one
    // credit.
    for (const auto& [number, entered] : sides)
        EXPECT_THAT(entered, testing::UnorderedElementsAre(side::debit, side::credit)) << number;
    // Holds one way only: a desk killed between posting and marking leaves an invoice in the books
    // that is not marked as saved.
    for (int number = 0; number < tally.begun; ++number)
        EXPECT_TRUE(!tally.saved[number] || sides.contains(number)) << number;
    // As many invoice keys as document numbers; a key given to two invoices would make the first
    // count smaller.
    EXPECT_EQ(invoiceKeys.size(), sides.size());
    for (const TableDef* definition : allTables()) {
        if (session.dataDirectory().exists(definition->fileName())) expectTagsInOrder(session.table(*definition));
    }
}

}  // namespace
}  // namespace talvo
