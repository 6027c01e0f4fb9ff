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
            scanner.allPages([&](int page) {
                if (page == 4) scanner.setOption("read-return-value", failure.status);
            });
            ADD_FAILURE() << failure.status << " was not reported";
        } catch (const ScannerError& error) {
            EXPECT_TRUE(error.message().contains(failure.words, Qt::CaseInsensitive)) << error.message().toStdString();
        }
    }
}

TEST_F(ScannedPdf, AnUnknownDeviceCannotBeOpened)
{
    EXPECT_THROW(Scanner("nothing:here"), ScannerError);
}

}  // namespace
}  // namespace talvo
