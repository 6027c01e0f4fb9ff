// Posting printed checks.
#include "books/payables/apupd.h"

#include "books/mods/m_ap_check.h"
#include "catalogue/vendor.h"
#include "support/child_checks.h"
#include "support/payables.h"
#include "support/test_books.h"
#include "xbase/files/file.h"

#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Ends the process in place of one of its writes.
class DyingDisk : public Disk {
public:
    // `writes` is how many writes go through before the end: 0 dies at the first, 2 at the third.
    explicit DyingDisk(int writes) : writesLeft_(writes) {}

    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        // _exit runs no destructors and flushes nothing, so the files stay as the last completed
        // write left them.
        if (writesLeft_-- == 0) _exit(1);
        return Disk::write(path, descriptor, offset, bytes);
    }

private:
    int writesLeft_;
};

class ApUpdate : public BooksTest {
protected:
    ApUpdate()
    {
        for (const char* number : {"00042", "00043", "00044"}) addVendor(number);
    }

    // Posts an invoice, selects it for payment of its full balance and gives it a check number as
    // if printed; an empty `chkno` leaves it unprinted. Returns the invoice's id.
    int prepare(const QString& vendor, const QString& docnum, const Decimal& amount, const QString& chkno)
    {
        const int invId = postInvoice(books, amount, {.reference = vendor, .docnum = docnum});
        checks.addPayFull(*books.findInvoice(invId), books.getInvoiceBal(invId), 0);
        change(apcheck::table, {{apcheck::chkno, chkno}}, apcheck::ck_fk_inv == invId);
        return invId;
    }

    /// False when it was killed.
    bool updateInAnotherProcess(int writes)
    {
        const pid_t child = forkChecked();
        if (child == 0) {
            const auto other = otherWorkstation();
            ApCheck own(other->session);
            DyingDisk disk(writes);
            // Put in place after the books are open, so only writes from here on count towards the
            // limit.
            Disk::use(&disk);
            apupd(own, update);
            // Leaves without returning into the test runner, which would otherwise go on in the
            // child as well.
            _exit(0);
        }
        int status = 0;
        waitChecked(child, &status);
        // The status is 0 only after the _exit(0) above; a death at a write exits with 1.
        return status == 0;
    }

    InvoiceAP books{session};
    ApCheck checks{session};
    const CheckUpdate update{"01", "10100", today};
};

TEST_F(ApUpdate, EachVendorGetsItsOwnBankRowAndUnprintedRowsStay)
{
    prepare("00042", "1R", 300, "DD00000000");
    prepare("00042", "2C", 50, "DD00000000");
    prepare("00043", "3", 70, "DD00000000");
    prepare("00044", "4", 10, "");
    checks.deletePay(prepare("00044", "5", 20, ""));

    ASSERT_TRUE(apupd(checks, update));
    EXPECT_THAT(applications(session), ElementsAre("1R 10100 C 300.00", "2C 10100 D 50.00", "3 10100 C 70.00"));
    // One row for each vendor: 300 less the credit of 50 makes 250 for 00042. Vendor 00044 has
    // none, as one of its payments is unprinted and the other was deleted.
    EXPECT_THAT(bankRegister(session),
                ElementsAre("CK#DD00000000 AP 00042 O 250.00", "CK#DD00000000 AP 00043 O 70.00"));
    EXPECT_EQ(rows(bank::table)[0][bank::chknum], "0000000000");
    // The yearly figure takes the full 300 paid on 1R, not the 250 of the bank row.
    EXPECT_EQ(rows(vendor::table)[0][vendor::ytd1099r], 300);
    ASSERT_EQ(rows(apcheck::table).size(), 1);
    EXPECT_EQ(rows(apcheck::table)[0][apcheck::ckinv], "4");
}

TEST_F(ApUpdate, AnInvoicePaidSinceItsCheckWasPrintedStopsTheWholeUpdate)
{
    prepare("00042", "1", 300, "1001");
    Record credit = books.newInvoiceJE(prepare("00043", "2", 70, "1002"), DocType::JED);
    // The credit lowers the second invoice to 69 after its check was made out for 70. Vendor
    // 00042's check, though still right, must not post either.
    books.addInvoiceJE(credit.set(tran::gltranamt, 1));

    EXPECT_FALSE(apupd(checks, update));
    EXPECT_THAT(applications(session), ElementsAre("2 76110 C 1.00"));
    EXPECT_THAT(bankRegister(session), IsEmpty());
}

TEST_F(ApUpdate, AnUpdateThatIsKilledAndRepeatedPostsOnce)
{
    bool finished = false;
    // Each round lets one more write through, until the child finishes; the limit of 200 keeps a
    // child that never does from looping forever.
    for (int writes = 0; !finished; ++writes) {
        SCOPED_TRACE(writes);
        ASSERT_LT(writes, 200);
        const int first = prepare("00042", "1", 300, "1001");
        const int second = prepare("00043", "2", 70, "1002");
        finished = updateInAnotherProcess(writes);
        // With no write allowed the child must die, or the update wrote nothing and the rounds
        // prove nothing.
        EXPECT_TRUE(writes > 0 || !finished);
        // Repeats the update after the kill; whatever the child had done, the totals below must
        // come out as if it ran once.
        apupd(checks, update);

        ASSERT_EQ(books.getInvoiceBal(first), 0);
        ASSERT_EQ(books.getInvoiceBal(second), 0);
        // The books are kept between rounds, so totals grow: after the round with `writes` 2 there
        // are 6 bank rows and a balance of -900.
        ASSERT_EQ(bankRegister(session).size(), 2 * (writes + 1));
        ASSERT_EQ(rows(vendor::table)[0][vendor::balance], -300 * (writes + 1));
        ASSERT_THAT(rows(apcheck::table), IsEmpty());
    }
}

}  // namespace
}  // namespace talvo
