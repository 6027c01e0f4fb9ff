// Whatever the menus offer opens on the sample books, and each report comes out. New entries are found by themselves,
// and so is an entry or a button that is disabled for the want of what it would open.
#include "catalogue/cust.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "shell/quick_menu_tree.h"
#include "tools/driver/sight.h"
#include "tools/history/sample_history.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/app/menu.h"
#include "ui/screen.h"
#include "xbase/tables/directory.h"

#include <QtWidgets>

#include <gtest/gtest-spi.h>

namespace talvo {
namespace {

/// The entries are dealt out to this many tests, to keep each one short.
constexpr int shares = 6;
constexpr int mostDialogs = 12;

QStringList pathsOf(const QList<QAction*>& entries, const QString& above = {})
{
    QStringList paths;
    for (const QAction* entry : entries) {
        if (entry->isSeparator()) continue;
        const QString path = above + sight::plain(entry->text());
        paths << (entry->menu() ? pathsOf(entry->menu()->actions(), path + " > ") : QStringList{path});
    }
    return paths;
}

/// Those of the nodes that can be used; `disabled` gets the others.
QStringList pathsOf(const menu::Entries& nodes, QStringList& disabled, const QString& above = {})
{
    QStringList paths;
    for (const MenuEntry& node : nodes) {
        const QString path = above + node.prompt;
        if (!node.isEnabled())
            disabled << path;
        else if (node.entries.empty())
            paths << path;
        else
            paths << pathsOf(node.entries, disabled, path + " > ");
    }
    return paths;
}

/// By the script that lays out a new installation, so that what a test would set up cannot hide what is missing.
void layOutAsANewcomerGetsIt(const QString& home)
{
    QProcess layOut;
    layOut.setProcessChannelMode(QProcess::ForwardedChannels);
    // The desktop entry goes beside it, not into the menu of whoever runs the tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home + "/.share");
    layOut.setProcessEnvironment(environment);
    layOut.start(TALVO_SOURCE_DIR "/scripts/lay-out", {"--no-books", home, TALVO_BUILD_DIR});
    ASSERT_TRUE(layOut.waitForFinished(120'000));
    ASSERT_EQ(layOut.exitCode(), 0);
}

/// The entries that the program disables where the walk finds them, with no form open and the Quick Menu showing.
const std::map<QString, QString> disabledThere{
    {"File > Quick Menu", "the Quick Menu is open"},
    {"File > Print", "no form is active"},
    {"Edit > Clear", "no text is selected"},
    {"Edit > Refresh", "no modeless form is open"},
};

/// Asked for, and missing in the standard program: a customer's build supplies it.
const QStringList customisations{"m_menus"};

/// What the walk expects of every entry and every screen.
class ScreenWalk : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    /// Only where the program means it to be.
    void expectEnabled(const QString& path)
    {
        if (!isMenuEnabled(path) && !disabledThere.contains(path))
            ADD_FAILURE() << path.toStdString() << " is disabled";
    }

    /// No entry or button asked for a form or a command that the program lacks, since `before`.
    void expectNothingMissing(const QStringList& before)
    {
        for (const QString& name : namesAskedForInVain()) {
            if (!before.contains(name) && !customisations.contains(name, Qt::CaseInsensitive))
                ADD_FAILURE() << name.toStdString() << " is asked for, and is not part of the program";
        }
    }
};

class EveryScreen : public ScreenWalk, public testing::WithParamInterface<int> {
protected:
    EveryScreen() : ScreenWalk(Kind::None)
    {
        layOutAsANewcomerGetsIt(programPath());
        makeSampleBooks(dataPath(), today);
    }

    void SetUp() override
    {
        start();
        closeAll();
    }

    void visit(const QStringList& paths, const std::function<void(const QString&)>& open)
    {
        ASSERT_GT(paths.size(), shares);
        for (qsizetype at = GetParam(); at < paths.size(); at += shares) {
            SCOPED_TRACE(paths[at].toStdString());
            try {
                shown_ = QString(paths[at]).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
                const QStringList missing = namesAskedForInVain();
                open(paths[at]);
                shot(shown_);
                expectNothingClipped();
                expectNothingMissing(missing);
                expectEscapeToClose();
                closeAll();
            } catch (const DriverError& stuck) {
                ADD_FAILURE() << stuck.what();
                stop();
                SetUp();
            }
        }
        EXPECT_EQ(Directory{programPath()}.open("ERRORS").count(), 0);
    }

    /// Says no where that can be said. An error form throws.
    void declineMessages()
    {
        for (int seen = 0; !message().isNull() && seen < mostDialogs; ++seen) {
            const auto offers = [](const char* button) { return !sight::named(*sight::frontWindow(), button).empty(); };
            expectMessage({}, offers("No") ? No : offers("Cancel") ? Cancel : Ok);
        }
    }

    void closeDownTo(const QPointer<QWidget>& form)
    {
        for (int closed = 0; form; ++closed) {
            declineMessages();
            if (!form || sight::frontWindow() == form) return;
            if (closed == mostDialogs) throw DriverError("This will not close: " + screenText().toStdString());
            const QPointer<QWidget> front = sight::frontWindow();
            closeWindow();
            for (const char* button : {"Cancel", "Close", "OK"}) {  // For a dialog without a close box.
                if (sight::frontWindow() == front && canUse(button)) press(button);
            }
        }
    }
    void closeAll() { closeDownTo(&oApp().mainWindow()); }

    bool canUse(const QString& label) { return isShown(label) && isEnabled(label); }

    /// Escape leaves the window in front as its Close does, with nothing being edited in it: at once, or after a
    /// question such as whether to go on without printing.
    void expectEscapeToClose()
    {
        declineMessages();
        const QPointer<QWidget> front = sight::frontWindow();
        if (!front || front == &oApp().mainWindow()) return;
        const QString title = front->windowTitle();
        key("Esc");
        const bool asked = !message().isNull();
        declineMessages();
        EXPECT_TRUE(asked || !front || !front->isVisible()) << "Escape leaves " << title.toStdString() << " open";
    }

    /// At 1366 by 768, in the window in front.
    void expectNothingClipped()
    {
        QWidget* front = sight::frontWindow();
        if (!front) return;
        const QStringList clipped = sight::clipped(*front);
        EXPECT_TRUE(clipped.isEmpty()) << front->windowTitle().toStdString() << ": "
                                       << clipped.join(", ").toStdString();
    }

    void fillIn()
    {
        const bool runsStatements = isShown("OPERATING MONTH to show on Statements");  // Only June is still to run.
        const std::pair<QString, QString> answers[] = {{"Company", "01"},
                                                       {"Beginning Date", runsStatements ? "06/01/2021" : "01/01/2021"},
                                                       {"Ending Date", "06/30/2021"},
                                                       {"Master Unit", "TOLL-1"},
                                                       {"Owner, for Revenue", "10001"}};
        for (const auto& [label, answer] : answers) {
            if (canUse(label) && widget(label).inherits("QLineEdit")) type(label, answer);
            declineMessages();
        }
    }

    /// Once as the form opens, and once more for each of its other options.
    void viewReports()
    {
        const QPointer<QWidget> form = sight::frontWindow();
        const auto view = [&] {
            press("View");
            declineMessages();
            if (sight::frontWindow() != form && canUse("OK")) press("OK");  // The conditions, or the pages to show.
            declineMessages();
            if (caption() == "Print Preview") shot(shown_ + "-preview" + QString::number(++previews_));
            closeDownTo(form);
        };
        QList<QPointer<QRadioButton>> options;
        for (QRadioButton* option : form->findChildren<QRadioButton*>()) {
            if (!option->isChecked()) options << option;
        }
        fillIn();
        view();
        for (const auto& option : options) {
            if (!option || !option->isVisible() || !option->isEnabled()) continue;
            run([option] { option->click(); });
            declineMessages();
            if (canUse("View")) view();
        }
    }

    void tryOut()
    {
        declineMessages();
        if (canUse("Get Data")) {
            fillIn();
            press("Get Data");
            declineMessages();
        }
        if (canUse("View")) viewReports();
    }

    int previews_ = 0;
    QString shown_;  // The name of the pictures of the screen being tried.
};

TEST_P(EveryScreen, OfTheMenuBarOpensAndShowsItsReports)
{
    QStringList paths = pathsOf(oApp().mainWindow().menuBar()->actions());
    ASSERT_TRUE(paths.removeOne("File > Exit"));
    visit(paths, [this](const QString& path) {
        expectEnabled(path);
        if (!isMenuEnabled(path)) return;
        menu(path);
        tryOut();
    });
    EXPECT_GT(previews_, 0);
}

TEST_P(EveryScreen, OfTheQuickMenuOpens)
{
    QStringList disabled;
    const QStringList paths = pathsOf(quickMenuTree(), disabled);
    EXPECT_THAT(disabled, testing::IsEmpty());
    visit(paths, [this](const QString& path) { quickMenu(path); });
}

INSTANTIATE_TEST_SUITE_P(Share, EveryScreen, testing::Range(0, shares));

/// A screen with a button for a form that was never built.
class half_built : public frm {
public:
    half_built() : frm({.caption = "Half Built"})
    {
        addButton("Unbuilt", [] { oTaskManager().loadForm("no_such_report", FormType::Modal); }).enabledWhen([] {
            return isFormRegistered("no_such_report");
        });
        addCloseButton();
    }
};
const FormClass<half_built> halfBuilt{"half_built"};

class TheWalk : public ScreenWalk {
protected:
    /// The failures that `check` reports.
    static std::vector<std::string> failuresOf(const std::function<void()>& check)
    {
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            check();
        }
        std::vector<std::string> messages;
        for (int at = 0; at < failures.size(); ++at) messages.emplace_back(failures.GetTestPartResult(at).message());
        return messages;
    }
};

TEST_F(TheWalk, FailsOnADisabledEntryOrButtonThatNothingDisablesOnPurpose)
{
    start();
    run([] {
        QMenu& pad = *oApp().mainWindow().menuBar()->addMenu("Test");
        fillMenu(pad, {menu::modal("Unbuilt", "no_such_form"), menu::modal("Trial Balance", "fin_trialbalance")});
    });
    EXPECT_THAT(failuresOf([this] { expectEnabled("Test > Unbuilt"); }),
                testing::ElementsAre(testing::HasSubstr("Test > Unbuilt is disabled")));
    EXPECT_THAT(failuresOf([this] { expectEnabled("Test > Trial Balance"); }), testing::IsEmpty());
    EXPECT_THAT(failuresOf([this] { expectEnabled("File > Quick Menu"); }), testing::IsEmpty());

    const QStringList before = namesAskedForInVain();
    run([] { oTaskManager().loadForm("half_built", FormType::Modeless); });
    EXPECT_FALSE(isEnabled("Unbuilt"));
    EXPECT_THAT(failuresOf([&] { expectNothingMissing(before); }),
                testing::ElementsAre(testing::HasSubstr("no_such_report is asked for")));
    press("Close");
}

/// A newcomer's first entries, in the program directory as it was laid out.
class Newcomer : public ScreenTest {
protected:
    Newcomer() : ScreenTest(Kind::None)
    {
        layOutAsANewcomerGetsIt(programPath());
        makeSampleBooks(dataPath(), today);
    }
};

TEST_F(Newcomer, AddsAnOwnerAndAVendor)
{
    menu("File Maintenance > Owner/Customer File");
    page("View/Edit");
    press("New");
    type("*Company", "01");
    type("*Number", "a0009");
    type("Name", "Ada Reyes");
    press("Save");
    EXPECT_TRUE(session.locate(cust::table, cust::number == "A0009").has_value());
    press("Close");

    menu("File Maintenance > Vendor");
    page("View/Edit");
    press("New");
    type("*Company", "01");
    type("*Vendor Number", "mesa1");
    type("Vendor Name", "Mesa Pumping");
    press("Save");
    EXPECT_TRUE(session.locate(vendor::table, vendor::number == "MESA1").has_value());
    EXPECT_EQ(Directory{programPath()}.open("ERRORS").count(), 0);
}

}  // namespace
}  // namespace talvo
