// Keys typed into the menu bar, in the real window: a menu opened by its letter with the keys that walk it typed right
// behind, all in one burst, as a script or a fast typist sends them, with no window manager and under one. The keys
// that arrive as the menu opens are its own: the entry that they lead to opens, and no other. What opened is seen by
// the table that its form holds open, or by the title of the window that has the focus.
#include "real_window.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct Burst {
    const char* what;
    QStringList keys;
    const char* table = nullptr;  ///< Held open by the form of the main window that the entry opens.
    const char* title = nullptr;  ///< Or the title of the window that the entry opens in front.
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

constexpr int bursts = 20;
/// Milliseconds that a form may take to open once the keys have come.
constexpr int opening = 10'000;

class Menus : public testing::TestWithParam<Burst> {
protected:
    void TearDown() override { window_.reset(); }
    void typeEachBurst() const;

    static std::unique_ptr<RealWindow> atMainWindow(bool managed)
    {
        auto window = std::make_unique<RealWindow>(managed);
        // The start reads the books too: a form is known to be open once its table is open again.
        if (!eventually([&] { return !window->holdsOpen("VENDOR.DBF") && !window->holdsOpen("CUST.DBF"); }))
            throw std::runtime_error("the tables stay open before any form is");
        return window;
    }

    static inline std::unique_ptr<RealWindow> window_;
};

/// On an X server with no window manager, where the program alone moves the focus.
class MenusBare : public Menus {
protected:
    void SetUp() override { window_ = atMainWindow(false); }
};

/// Under a window manager, which moves the focus its own way as windows come and go.
class MenusManaged : public Menus {
protected:
    void SetUp() override { window_ = atMainWindow(true); }
};

void Menus::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    // A burst that failed leaves the program where no burst of the kind starts: the rest would tell nothing more.
    for (int sent = 1; sent <= bursts && !HasFailure(); ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        window.keys(burst.keys);
        if (burst.table) {
            EXPECT_TRUE(eventually([&] { return window.holdsOpen(burst.table); }, opening))
                << "The entry's form did not open";
            ASSERT_TRUE(window.settles());
            // Nothing typed is left over: no question, no menu, and the main window has the keys.
            EXPECT_FALSE(window.questionOpen());
            EXPECT_TRUE(window.focused().startsWith("Talvo 2021 "))
                << "The focus is on " << window.focused().toStdString();
        } else {
            EXPECT_TRUE(eventually([&] { return window.focused() == burst.title; }, opening))
                << "The focus is on " << window.focused().toStdString();
            ASSERT_TRUE(window.settles());
            EXPECT_FALSE(window.questionOpen());
        }
        // Back at the main window, for the next burst, whatever the burst opened.
        for (int tries = 0; tries < 3 && !window.focused().startsWith("Talvo 2021 "); ++tries) {
            window.keys({"Escape"});
            ASSERT_TRUE(window.settles());
        }
        if (burst.table) EXPECT_TRUE(window.closeForm(burst.table)) << "The form stays open";
        ASSERT_TRUE(window.settles());
        EXPECT_TRUE(window.focused().startsWith("Talvo 2021 ")) << "The focus is on " << window.focused().toStdString();
    }
}

TEST_P(MenusBare, openTheEntryThatTheKeysLeadTo)
{
    typeEachBurst();
}

TEST_P(MenusManaged, openTheEntryThatTheKeysLeadTo)
{
    typeEachBurst();
}

const auto kinds = testing::Values(
    Burst{"File Maintenance two down opens Vendor", {"alt+m", "Down", "Down", "Return"}, "VENDOR.DBF"},
    Burst{"File Maintenance three down opens Owner", {"alt+m", "Down", "Down", "Down", "Return"}, "CUST.DBF"},
    Burst{"A P up and right opens the first report",
          {"alt+p", "Up", "Right", "Return"},
          nullptr,
          "Print - A/P Posting Register"},
    Burst{"A P up right and down opens the second report",
          {"alt+p", "Up", "Right", "Down", "Return"},
          nullptr,
          "Print - A/P Inquiry Report *"},
    Burst{"Escape out of a report then File Maintenance two down opens Vendor",
          {"alt+p", "Up", "Right", "Return", "Escape", "alt+m", "Down", "Down", "Return"},
          "VENDOR.DBF"},
    Burst{"Escape behind A P then File Maintenance two down opens Vendor",
          {"alt+p", "Escape", "Escape", "alt+m", "Down", "Down", "Return"},
          "VENDOR.DBF"});

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, MenusBare, kinds, nameOf);
INSTANTIATE_TEST_SUITE_P(RealWindow, MenusManaged, kinds, nameOf);

}  // namespace
}  // namespace talvo
