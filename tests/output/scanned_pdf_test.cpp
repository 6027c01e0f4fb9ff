/*
 * Scans with the SANE test device and writes the pages as a PDF. A Scanner is opened by name, its
 * options are set, and allPages reads until the feeder is empty or the one page on the glass is
 * done, calling back with page numbers as it goes. writeScannedPdf then turns the pages into a
 * document, and imageOf turns one into a picture to compare. Faults of the device and of a page's
 * description come out as ScannerError.
 */
#include "output/scans/scanned_pdf.h"
#include "support/pdf.h"
#include "support/test_scanner.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

class ScannedPdf : public testing::Test {
protected:
    // Runs before each test, so that test:0 and test:1 lead to the test device when a Scanner is
    // opened.
    void SetUp() override { useTestScanner(); }
};

TEST_F(ScannedPdf, TheFeederGivesTenPagesInOneDocument)
{
    ASSERT_TRUE(scannerNames().contains("test:0"));
    Scanner scanner("test:0");
    ASSERT_TRUE(scanner.useFeeder());
    scanner.setOption("test-picture", "Grid");
    scanner.straightenPages();  // The test device cannot straighten, which is no fault.
    std::vector<int> announced;
    const std::vector<ScannedPage> pages = scanner.allPages([&](int page) { announced.push_back(page); });
    ASSERT_EQ(pages.size(), 10u);
    EXPECT_EQ(announced.front(), 1);
    EXPECT_EQ(pages.front().device, "test:0");
    EXPECT_EQ(pages.front().dpi, 50);

    QTemporaryDir folder;
    const QString path = folder.filePath("ten.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    writeScannedPdf(pages, file);
    file.close();
    EXPECT_EQ(pdfPages(path).size(), 10);
    // 80 by 100 millimetres at 50 dots an inch.
    EXPECT_NEAR(pdfPageSize(path).width(), 80 / 25.4 * 72, 2);
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // DCTDecode is the PDF name for JPEG data, so there is one JPEG picture for each page.
    EXPECT_EQ(back.readAll().count("/DCTDecode"), 10);
}

TEST_F(ScannedPdf, TheGlassGivesOnePage)
{
    Scanner scanner("test:0");
    scanner.setOption("mode", "Color");
    scanner.setOption("test-picture", "Solid black");
    const std::vector<ScannedPage> pages = scanner.allPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].colour);
    EXPECT_EQ(imageOf(pages[0]).pixelColor(5, 5), QColor(Qt::black));
}

TEST_F(ScannedPdf, AFailureOnTheFourthPageGivesTheDevicesWordsAndNoPages)
{
    const struct {
        const char* status;
        const char* words;
    } failures[] = {
        {"SANE_STATUS_JAMMED", "jammed"},
        {"SANE_STATUS_COVER_OPEN", "cover"},
        {"SANE_STATUS_IO_ERROR", "I/O"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.status);
        // The device keeps its settings from one opening to the next.
        Scanner scanner("test:1");
        scanner.setOption("read-return-value", "Default");
        scanner.useFeeder();
        try {
            // The callback for page 4 sets the fault while the scan is under way, after three
            // pages. Those are lost with the exception: the caller gets the whole list or nothing.
            scanner.allPages([&](int page) {
                if (page == 4) scanner.setOption("read-return-value", failure.status);
            });
            ADD_FAILURE() << failure.status << " was not reported";
        } catch (const ScannerError& error) {
            EXPECT_TRUE(error.message().contains(failure.words, Qt::CaseInsensitive)) << error.message().toStdString();
        }
    }
}

TEST_F(ScannedPdf, ThreePassesPaddedLinesAndAHandScannerGiveTheirPictures)
{
    const auto scan = [](const QString& order, const QString& lost, const QString& hand) {
        // The device keeps its settings from one opening to the next, so each is set every time.
        Scanner scanner("test:1");
        scanner.setOption("read-return-value", "Default");
        scanner.setOption("source", "Flatbed");
        scanner.setOption("mode", "Color");
        scanner.setOption("test-picture", "Color pattern");
        scanner.setOption("hand-scanner", hand);
        scanner.setOption("three-pass", order.isEmpty() ? "no" : "yes");
        if (!order.isEmpty()) scanner.setOption("three-pass-order", order);
        scanner.setOption("ppl-loss", lost);
        const std::vector<ScannedPage> pages = scanner.allPages();
        EXPECT_EQ(pages.size(), 1u);
        return imageOf(pages.front());
    };
    const QImage once = scan({}, "0", "no");
    ASSERT_GT(once.width(), 100);
    for (const char* order : {"RGB", "GBR", "BRG"}) {
        SCOPED_TRACE(order);
        // Three passes bring one colour each, in the given order. Put together they must equal the
        // picture of a single pass.
        EXPECT_EQ(scan(order, "0", "no"), once);
    }
    const QImage padded = scan({}, "7", "no");
    // Seven pixels at the end of each line are padding. Were they taken for picture, each line
    // would start further along than the one before, and the corners compared below would differ.
    EXPECT_EQ(padded.width(), once.width() - 7);
    EXPECT_EQ(padded.copy(0, 0, 20, 20), once.copy(0, 0, 20, 20));
    // A hand scanner does not know its height beforehand, so the height has to come from the lines
    // that arrive.
    EXPECT_GT(scan({}, "0", "yes").height(), 0);
}

TEST_F(ScannedPdf, APageWhoseSamplesDoNotMakeItsPictureIsRefusedNotWritten)
{
    // Each as a device on the network might describe its page; none of it is to be read past its samples.
    ScannedPage huge{.width = 1 << 20, .height = 1 << 20, .bytesPerLine = 1 << 20, .device = "net:scanner"};
    // A colour line of 100 pixels takes 300 bytes, not 60. The 600 samples do agree with 10 lines
    // of 60, so the fault shows only when the width is compared with the line.
    ScannedPage shortLines{.width = 100, .height = 10, .bytesPerLine = 60, .colour = true, .device = "net:scanner"};
    shortLines.samples.resize(600);
    // Ten lines of 100 bytes need 1000 samples, and half of them are there.
    ScannedPage fewLines{.width = 100, .height = 10, .bytesPerLine = 100, .device = "net:scanner"};
    fewLines.samples.resize(500);
    for (const ScannedPage& page : {huge, shortLines, fewLines}) {
        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        try {
            writeScannedPdf({page}, out);
            ADD_FAILURE() << "the page was written";
        } catch (const ScannerError& error) {
            EXPECT_TRUE(error.message().contains("net:scanner")) << error.message().toStdString();
        }
    }
}

TEST_F(ScannedPdf, AnUnknownDeviceCannotBeOpened)
{
    EXPECT_THROW(Scanner("nothing:here"), ScannerError);
}

}  // namespace
}  // namespace talvo
