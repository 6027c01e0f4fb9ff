// Keys typed ahead on Add G/L Transaction, in the real window: the question on leaving an entry that has lines, and
// the calendar and the calculator that its date and amount fields open. Each burst goes in one piece, as keys typed
// while the program is busy arrive, on an X server of the test's own with no window manager and under one; what it
// did is read in the ledger and on the screen.
#include "catalogue/tran.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "real_window.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

/// A posting of the ledger as the test reads it.
struct Posting {
    QString glnum;
    QString cd;
    QString amount;
    QDate date;
    bool operator==(const Posting&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Posting& posting)
{
    return out << posting.glnum.toStdString() << ' ' << posting.cd.toStdString() << ' ' << posting.amount.toStdString()
               << ' ' << posting.date.toString("MM/dd/yyyy").toStdString();
}

/// Each kind of burst is sent this many times.
constexpr int bursts = 20;

class EntryAhead : public testing::Test {
protected:
    static std::unique_ptr<RealWindow> mainWindow(bool managed)
    {
        auto window = std::make_unique<RealWindow>(managed);
        // The start reads the ledger too: the form is known to be open once the ledger is open again.
        if (!window->settles() || window->holdsOpen("TRAN.DBF")) throw std::runtime_error("the start does not end");
        return window;
    }

    void TearDown() override { window_.reset(); }

    void noKeepsTheEntry() const;
    void yesThrowsItAway() const;
    void theCalculatorTakesItsKeys() const;
    void theCalendarTakesItsKeys() const;

private:
    /// The postings of the document numbered `docnum`, in the order saved.
    std::vector<Posting> postings(const QString& docnum) const
    {
        const Table ledger = Directory{window_->programPath() + "/TvData"}.open("TRAN");
        std::vector<Posting> found;
        ledger.scan([&](const Record& row) {
            if (!row.isDeleted() && row[tran::docnum].trimmed() == docnum)
                found.push_back(
                    {row[tran::glnum].trimmed(), row[tran::cd], row[tran::gltranamt].toString(2), row[tran::trandt]});
        });
        return found;
    }

    /// Until the document numbered `docnum` has been saved as `expected`.
    void expectSaved(const QString& docnum, const std::vector<Posting>& expected) const
    {
        std::vector<Posting> saved;
        EXPECT_TRUE(eventually([&] { return (saved = postings(docnum)) == expected; }, 5'000))
            << testing::PrintToString(saved);
    }

    /// Add G/L Transaction, opened by its key from the main window.
    void openEntry() const
    {
        window_->keys({"ctrl+t"});
        ASSERT_TRUE(eventually([&] { return window_->holdsOpen("TRAN.DBF"); })) << "The form did not open";
    }

    /// From a new entry with the focus in the Company: the entry numbered `docnum` for company 01, with two lines, a
    /// debit of 100.00 to Pumping and a credit to the cash account as much. The focus is left in the G/L Account, on
    /// the account of the last line.
    void enterLines(const QString& docnum) const
    {
        const QStringList tabs{"Tab", "Tab", "Tab", "Tab", "Tab"};
        window_->keys(QStringList{"0", "1", "Tab", "Tab"} + typing(docnum.toLower()) + tabs + typing("74100") +
                      tabs.mid(1) + typing("100") + QStringList{"alt+a"} + typing("10100") + QStringList{"Tab", "c"} +
                      tabs.mid(2) + typing("100") + QStringList{"alt+a"});
    }

    /// The form is still in front with nothing left open, and the focus is back in the main window.
    void expectTheFormInFront() const
    {
        EXPECT_FALSE(window_->questionOpen()) << "A question is left open";
        EXPECT_TRUE(window_->holdsOpen("TRAN.DBF")) << "The form closed";
        EXPECT_TRUE(window_->focused().startsWith("Talvo 2021 ")) << window_->focused().toStdString();
        if (window_->questionOpen()) window_->keys({"Escape"});
    }

    /// Leaves the form, whose entries saved leave the totals out of balance, which is asked about.
    void leaveOutOfBalance() const
    {
        window_->keys({"Escape"});
        ASSERT_TRUE(eventually([&] { return window_->questionOpen(); }, 5'000));
        window_->keys({"y"});
        ASSERT_TRUE(eventually([&] { return !window_->holdsOpen("TRAN.DBF"); }, 5'000)) << "The form stays open";
    }

protected:
    static inline std::unique_ptr<RealWindow> window_;
};

/// On an X server with no window manager, where the program alone moves the focus.
class EntryAheadBare : public EntryAhead {
protected:
    void SetUp() override { window_ = mainWindow(false); }
};

/// Under a window manager, which moves the focus its own way as windows come and go.
class EntryAheadManaged : public EntryAhead {
protected:
    void SetUp() override { window_ = mainWindow(true); }
};

// Escape with two lines unsaved asks whether to close; No keeps the entry, and the digits typed behind it go where the
// cursor was, the G/L Account, in order: the entry saved in the same burst has them as its third line.
void EntryAhead::noKeepsTheEntry() const
{
    openEntry();
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        const QString docnum = QString("KEPT%1").arg(sent);
        enterLines(docnum);
        window_->keys(QStringList{"Escape", "n"} + typing("76130") + QStringList{"alt+a", "alt+s"});
        const QDate today = QDate::currentDate();
        expectSaved(
            docnum,
            {{"74100", "D", "100.00", today}, {"10100", "C", "100.00", today}, {"76130", "D", "100.00", today}});
        expectTheFormInFront();
    }
    leaveOutOfBalance();
}

// Yes throws the entry away and the form closes; the keys typed behind it go to the Quick Menu, in front then, whose 7
// opens the Check Listing, and to that form in turn: its company and View. None of them answers a question.
void EntryAhead::yesThrowsItAway() const
{
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        const QString docnum = QString("GONE%1").arg(sent);
        openEntry();
        enterLines(docnum);
        window_->keys(QStringList{"Escape", "y", "7", "0", "1", "alt+v"});
        QString focused;
        EXPECT_TRUE(eventually([&] { return (focused = window_->focused()) == "Print Preview"; }, 10'000))
            << "The focus is on " << focused.toStdString();
        EXPECT_FALSE(window_->questionOpen()) << "A question is left open";
        EXPECT_TRUE(postings(docnum).empty());

        for (const char* form : {"Print Preview", "Print - Check Listing"}) {
            if (window_->questionOpen()) window_->keys({"Escape"});
            window_->keys({"Escape"});
            ASSERT_TRUE(eventually([&] { return window_->windows(QString("^%1$").arg(form)).isEmpty(); }, 5'000))
                << form << " stays open";
        }
        ASSERT_TRUE(eventually([&] { return !window_->holdsOpen("TRAN.DBF"); }, 5'000)) << "The entry stays open";
    }
}

// F4 on the amount opens the calculator: the sum typed behind it and the Enter that takes its result reach it, and the
// keys behind its close reach the form, which adds the line and saves the entry.
void EntryAhead::theCalculatorTakesItsKeys() const
{
    openEntry();
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        const QString docnum = QString("CALC%1").arg(sent);
        window_->keys(QStringList{"0", "1", "Tab", "Tab"} + typing(docnum.toLower()) + QStringList(5, "Tab") +
                      typing("74100") + QStringList(4, "Tab"));
        window_->keys(QStringList{"F4"} + typing(QString::number(10 + sent)) +
                      QStringList{"asterisk", "3", "equal", "Return", "alt+a", "alt+s"});
        expectSaved(docnum, {{"74100", "D", QString("%1.00").arg((10 + sent) * 3), QDate::currentDate()}});
        expectTheFormInFront();
    }
    leaveOutOfBalance();
}

// F4 on the date opens the calendar: the arrows typed behind it and the Enter that takes the day reach it, and the keys
// behind its close reach the form, the rest of the entry and its save among them.
void EntryAhead::theCalendarTakesItsKeys() const
{
    openEntry();
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        const QString docnum = QString("DAY%1").arg(sent);
        // M puts the first of the month in the date.
        window_->keys({"0", "1", "Tab", "m"});
        window_->keys(QStringList{"F4"} + QStringList(sent, "Right") + QStringList{"Return", "Tab"} +
                      typing(docnum.toLower()) + QStringList(5, "Tab") + typing("74100") + QStringList(4, "Tab") +
                      typing("100") + QStringList{"alt+a", "alt+s"});
        const QDate today = QDate::currentDate();
        expectSaved(docnum, {{"74100", "D", "100.00", QDate(today.year(), today.month(), 1 + sent)}});
        expectTheFormInFront();
    }
    leaveOutOfBalance();
}

TEST_F(EntryAheadBare, NoToLeavingKeepsTheEntryAndTheDigitsBehindGoToItsField)
{
    noKeepsTheEntry();
}

TEST_F(EntryAheadManaged, NoToLeavingKeepsTheEntryAndTheDigitsBehindGoToItsField)
{
    noKeepsTheEntry();
}

TEST_F(EntryAheadBare, YesToLeavingThrowsTheEntryAwayAndTheKeysBehindGoToWhatIsThenInFront)
{
    yesThrowsItAway();
}

TEST_F(EntryAheadManaged, YesToLeavingThrowsTheEntryAwayAndTheKeysBehindGoToWhatIsThenInFront)
{
    yesThrowsItAway();
}

TEST_F(EntryAheadBare, TheCalculatorOfTheAmountTakesTheKeysTypedAheadOfItAndTheFormThoseBehindIt)
{
    theCalculatorTakesItsKeys();
}

TEST_F(EntryAheadManaged, TheCalculatorOfTheAmountTakesTheKeysTypedAheadOfItAndTheFormThoseBehindIt)
{
    theCalculatorTakesItsKeys();
}

TEST_F(EntryAheadBare, TheCalendarOfTheDateTakesTheKeysTypedAheadOfItAndTheFormThoseBehindIt)
{
    theCalendarTakesItsKeys();
}

TEST_F(EntryAheadManaged, TheCalendarOfTheDateTakesTheKeysTypedAheadOfItAndTheFormThoseBehindIt)
{
    theCalendarTakesItsKeys();
}

}  // namespace
}  // namespace talvo
