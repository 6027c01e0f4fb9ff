/*
 * Tests the document scanner window with a test scanner in place of a device. Work on the scanner
 * can be held back, which lets the tests look at the window while it is still searching or
 * scanning. One test edits the scanned pages and makes the save fail; the other closes the window
 * in the middle of a scan.
 */
#include "screen_support/screen_test.h"
#include "support/pdf.h"
#include "support/test_scanner.h"
#include "ui/app/task_manager.h"

#include <QFile>

namespace talvo {
namespace {

class ScannerPreview : public ScreenTest {
protected:
    void SetUp() override
    {
        useTestScanner();
        ScreenTest::SetUp();
    }

    void open(const QString& path)
    {
        run([=] { oTaskManager().loadForm("scannerpreview", FormType::Modeless, {path}); });
    }
};

TEST_F(ScannerPreview, TheFedPagesAreLookedAtTrimmedAndKeptEvenWhenASaveFails)
{
    // Held from before the window opens, so that the search for scanners is still under way when
    // the disabled buttons are checked.
    auto held = std::make_unique<HeldScanner>();
    // The folder does not exist, which makes the later save fail.
    open(dataPath() + "/missing folder/deed.pdf");
    EXPECT_EQ(caption(), "Document Scanner");
    EXPECT_EQ(text("Image Source"), "Looking for scanners...");
    EXPECT_FALSE(isEnabled("Scan"));
    EXPECT_FALSE(isEnabled("Save & Close"));
    tick("Enable Multi-Scan Feed");
    held.reset();
    waitForScanner(*this, [this] { return isEnabled("Scan"); });
    EXPECT_EQ(text("Image Source"), "test:0");
    press("Scan");
    waitForScanner(*this);
    EXPECT_TRUE(screenText().contains("1 / Total Pages 10"));
    EXPECT_FALSE(isEnabled("Scan"));
    EXPECT_FALSE(isEnabled("<- Prev Page"));
    press("Next Page - >");
    press("Rotate");
    press("Delete Current Page");
    expectMessage("Are you sure you want to delete this page?", Answer::Yes);
    // Page 2 of 10 was deleted, which leaves nine and returns to page 1.
    EXPECT_TRUE(screenText().contains("1 / Total Pages 9"));
    shot("scannerpreview");

    press("Save & Close");
    expectMessage("Saving scanned document failed.");
    EXPECT_EQ(caption(), "Document Scanner");  // The pages are still there to be saved elsewhere.
    EXPECT_TRUE(screenText().contains("Total Pages 9"));
}

TEST_F(ScannerPreview, ClosedDuringAScanItIsToldNothing)
{
    open(dataPath() + "/deed.pdf");
    waitForScanner(*this, [this] { return isEnabled("Scan"); });
    HeldScanner held;
    press("Scan");
    EXPECT_FALSE(isEnabled("Scan"));
    press("Clear & Close");
    EXPECT_FALSE(isOpen("Document Scanner"));
    // The scan is released only after the window has gone, so its result arrives with nobody to
    // receive it; neither a message nor a file may follow.
    held.letGo();
    waitForScanner(*this);
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(QFile::exists(dataPath() + "/deed.pdf"));
}

}  // namespace
}  // namespace talvo
