// Forms, menus and failures in the running program, with forms of a customer's build in place of the standard ones.
#include "catalogue/errors.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "ui/app/main_window.h"
#include "ui/app/msg_manager.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Leaves multiOpen at its default, so asking for it again brings the open one to the front. What
// is typed into Note tells a test that it has the same form back and not a new one.
struct invoice : frm {
    invoice() : frm({.caption = "Invoice"})
    {
        body().add<txt>("Note", 20);
        addButton("&Save", [this] { dialogs().inform("Saved."); });
        addCloseButton();
    }
};

struct listing : frm {
    listing() : frm({.caption = "Listing", .multiOpen = true}) { addCloseButton(); }
};

struct checks : frm_dialog {
    checks() : frm_dialog({.caption = "Checks"}) {}
    // The comma makes the assignment first and then yields true. Below, the question about
    // updating follows OK, while Cancel leaves the way free to open the dialog again.
    bool onOk() override { return vRetVal = true, true; }
};

struct update : frm_dialog {
    update() : frm_dialog({.caption = "Update"}) {}
};

// These are built before any test runs. The captions that the tests read show which menu entry
// each name answers: Add Invoice opens Invoice, Edit/Delete Invoice or Payment opens Listing.
const FormClass<invoice> invoiceClass{"AP_INV_ADD", Library::Mods};
const FormClass<listing> listingClass{"ap_inv_edit", Library::Mods};
const FormClass<checks> checksClass{"ap_checks_print", Library::Mods};
const FormClass<update> updateClass{"ap_checks_update", Library::Mods};

using Running = ScreenTest;

TEST_F(Running, AnOpenFormComesToTheFrontUnlessItAllowsSeveral)
{
    key("Ctrl+A");
    typeText("kept");
    menu("A/P > Edit/Delete Invoice or Payment");
    menu("A/P > Edit/Delete Invoice or Payment");
    menu("A/P > Add Invoice");
    // One Invoice and two Listings. Ctrl+A had opened the Invoice, so the last menu choice adds no
    // fourth form and finds the Note still filled.
    EXPECT_EQ(oTaskManager().forms().size(), 3);
    EXPECT_EQ(text("Note"), "kept");
    key("Alt+S");  // The form's own key, before the menu bar's Scan pad.
    expectMessage("Saved.");
    shot("desk");

    // The Invoice is in front and goes first; the two Listings behind it then take one Close each.
    closeWindow();
    EXPECT_EQ(caption(), "Listing");
    press("Close");
    press("Close");
    EXPECT_FALSE(oTaskManager().isFormOpen());
    EXPECT_EQ(focused(), "Quick Menu");
}

TEST_F(Running, TheQuickMenuIsWorkedByKeysAndClicksAndOffersTheUpdateAfterChecks)
{
    typeText("p4");
    // The letter and the first digit only lead down the menu; the second digit opens the form.
    EXPECT_FALSE(oTaskManager().isFormOpen());
    typeText("1");
    EXPECT_EQ(caption(), "Invoice");

    quickMenu("Accounts Payable > Computer Checks > Print Checks");
    press("Cancel");
    quickMenu("Accounts Payable > Computer Checks > Print Checks");
    press("OK");
    expectMessage("Do you want to UPDATE the A/P checks now?", Yes);
    EXPECT_EQ(caption(), "Update");
    EXPECT_FALSE(isMenuEnabled("A/P > Add Invoice"));
    key("Esc");

    // While it is open its menu entry is disabled, so it has to be closed before File > Quick Menu
    // can bring it back.
    run([] { oApp().mainWindow().quickMenu()->close(); });
    menu("File > Quick Menu");
    EXPECT_EQ(focused(), "Quick Menu");
}

TEST_F(Running, NoTwoPadsOrEntriesShareAKey)
{
    start();
    QStringList keys;
    // A pad's key is the mnemonic in its text, Alt and a letter; an entry's is its shortcut. Both
    // go into one list, so a clash between the two kinds is found as well.
    for (const QAction* pad : oApp().mainWindow().menuBar()->actions())
        keys << QKeySequence::mnemonic(pad->text()).toString();
    for (const QAction* entry : oApp().mainWindow().menuBar()->findChildren<QAction*>()) {
        if (!entry->shortcut().isEmpty()) keys << entry->shortcut().toString();
    }
    // removeDuplicates returns how many it took out, so 0 means that no key came twice. Entries
    // without a shortcut are left out above, since their empty texts would count as duplicates.
    EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(' ').toStdString();
}

TEST_F(Running, AFailureIsUndoneLoggedAndRetriedAndTheProgramLivesOn)
{
    int attempts = 0;
    menu("A/P > Add Invoice");
    run([&] {
        DataSession& books = oApp().session();
        Transaction adding{books};
        Table vendors = books.table(vendor::table);
        vendors.append(vendors.blank().set(vendor::number, "1"));
        // Attempts 1 and 2 throw after the append and before the commit, and attempt 3 commits.
        // One vendor at the end therefore shows that both earlier rows were undone; the log holds
        // the two failures.
        if (++attempts < 3) throw Error("The disk is full.", 108);
        adding.commit();
    });
    shot("error");
    expectError("Method: Invoice\nError:  The disk is full.", "Retry");
    EXPECT_TRUE(rows(vendor::table).empty());
    expectError("The disk is full.", "Retry");
    EXPECT_EQ(rows(vendor::table).size(), 1);

    const std::vector<Record> log = rows(errors::table);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0][errors::errornum], 108);
    EXPECT_EQ(log[0][errors::time], "10:00");

    // Thrown from the event loop after the call that set the timer, and not of the program's own
    // Error type; it is reported all the same and the form stays open.
    run([] { QTimer::singleShot(0, [] { throw std::runtime_error("Nobody caught this."); }); });
    expectError("Nobody caught this.");
    EXPECT_EQ(caption(), "Invoice");

    menu("A/P > Computer Checks > Print Checks");
    run([] { throw Error("Enough."); });
    expectError("Enough.", "Quit");
    EXPECT_FALSE(isRunning());
}

TEST_F(Running, EscapeHaltsLongWorkAndUndoesIt)
{
    run([] {
        Transaction adding{oApp().session()};
        Table vendors = oApp().session().table(vendor::table);
        vendors.append(vendors.blank());
        // A posted event waits in the queue, which owns it, until the work lets events through.
        // The halt thus comes during the steps, and commit is not reached.
        QCoreApplication::postEvent(&oApp().mainWindow(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        ProgressScope progress(oApp().progress(), "Posting", 10);
        for (int step = 0; step < 10; ++step) progress.step();
        adding.commit();
    });
    expectMessage("Execution has been halted in a Safe Manner.");
    EXPECT_TRUE(rows(vendor::table).empty());
    EXPECT_TRUE(rows(errors::table).empty());
}

TEST_F(Running, AMessageReachesItsWorkstationOnceAndNoTextShutsItDown)
{
    QStringList received;
    run([&] {
        MsgManager messages([&](const QString& text, const QString& sender) { received << sender + ": " + text; });
        // The first argument is the receiver and the second the sender. This program is DESK1, so
        // this message must not turn up below.
        messages.send("DESK2", "DESK1", "Not mine");
        for (const char* text : {"Lunch?", "CRW_QEFBCDJV", "Too late"}) messages.send("DESK1", "DESK2", text);
        messages.check();
        // The second check must bring nothing again: three texts are expected, not six.
        messages.check();
    });
    EXPECT_EQ(received, QStringList({"DESK2: Lunch?", "DESK2: CRW_QEFBCDJV", "DESK2: Too late"}));
    EXPECT_TRUE(isAppRunning());
}

TEST_F(Running, TheDriverRefusesWhatAPersonCouldNotDoAndSaysWhatItSaw)
{
    using testing::HasSubstr;
    using testing::ThrowsMessage;
    menu("A/P > Add Invoice");
    // The form has no Vendor box, and the refusal lists what is there instead, such as the Save
    // button.
    EXPECT_THAT([&] { type("Vendor", "1"); }, ThrowsMessage<DriverError>(HasSubstr("[Save]")));
    EXPECT_THROW(expectMessage("Saved."), DriverError);
    press("Save");
    // The message from Save is still unanswered and stands before the form, so the driver presses
    // nothing behind it.
    EXPECT_THAT([&] { press("Close"); }, ThrowsMessage<DriverError>(HasSubstr("not expected: Saved.")));
    EXPECT_THROW(expectMessage("Lost."), DriverError);
    stop();
    EXPECT_FALSE(isAppRunning());
}

}  // namespace
}  // namespace talvo
