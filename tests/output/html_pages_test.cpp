#include "output/html_pages.h"

#include "base/error.h"
#include "base/progress.h"
#include "support/files.h"
#include "support/pdf.h"
#include "support/printers.h"
#include "support/recording_printers.h"

#include <QPainter>

#include <sys/stat.h>

namespace talvo {
namespace {

const QByteArray head = R"(<HTML><STYLE TYPE="text/css">
body {font: 11 Courier}
  table {border-collapse: collapse; font:12 Arial}
  table.heading {text-align:center; width:100%}
  td.owntot_td {border:1px solid; text-align:right; padding-left:7px; padding-right:3px; width:50%}
  th {border:1px solid}
</STYLE><BODY>)";

QByteArray statement(const QByteArray& owner, int rows)
{
    return "<BR><!--^NO_E--><page> <B CLASS=\"pagebreak\"></B><!--^OWNERID=" + owner +
           "^--><IMG SRC=\"http://127.0.0.1:9/logo.jpg\" HEIGHT=110 WIDTH=115>"
           "<TABLE CLASS=\"heading\"><TR><TH BGCOLOR=BLACK><FONT COLOR=WHITE>Statement " +
           owner + "</FONT></TH></TR></TABLE><TABLE CELLPADDING=\"0\" WIDTH=\"100%\">" +
           QByteArray("<TR><TD WIDTH=\"85%\">Oil Sales</TD><TD ALIGN=RIGHT WIDTH=\"15%\">1,200.00</TD></TR>")
               .repeated(rows) +
           "</TABLE><TABLE WIDTH=\"100%\"><TR><TD CLASS=\"owntot_td\">Total You Receive" + owner +
           "</TD><TD CLASS=\"owntot_td\">9.50</TD></TR></TABLE>";
}

TEST(HtmlPages, EachPageFitsOneSheetWithItsWidthsAndSizes)
{
    const QTemporaryDir folder;
    const QStringList files{putFile(folder.filePath("Z.TMP"), head + "Filter" + statement("A", 3)),
                            putFile(folder.filePath("Z__1.TMP"), head + statement("B", 90) + "</BODY></HTML>")};
    SilentProgress progress;
    ASSERT_TRUE(runPdfConvert(files, "run", folder.path(), progress));
    EXPECT_FALSE(runPdfConvert({files[0], folder.filePath("gone")}, "run.PDF", folder.path(), progress));
    EXPECT_FALSE(runPdfConvert(files, "../run", folder.path(), progress));

    const std::vector<PdfWord> words = pdfWords(folder.filePath("run.pdf"));
    EXPECT_EQ(words.back().page, 3);
    EXPECT_NEAR(pdfWord(words, "ReceiveA").box.right(), letterPaper.width() / 2, 6);
    EXPECT_NEAR(pdfWord(words, "Sales").box.width(), 22.5, 1) << "Arial of 9 points";
    EXPECT_LE(pdfWord(words, "ReceiveB").box.bottom(), letterPaper.height() - pointsPerInch / 2);
}

// A logo that lies at its name but cannot be read is told in its place; a missing one leaves the place empty.
TEST(HtmlPages, ALogoThatCannotBeReadIsToldInItsPlace)
{
    const QTemporaryDir folder;
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
    const auto inked = [&](const char* logo) {
        const QString file = putFile(folder.filePath(QString(logo) + ".HTM"),
                                     head + "<IMG SRC=\"" + folder.filePath(logo).toUtf8() + "\"></BODY></HTML>");
        QImage page(612, 792, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        HtmlPages({file}).paint(0, painter);
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) dark += page.pixelColor(x, y).lightness() < 128;
        return dark;
    };
    EXPECT_EQ(inked("none.png"), 0);
    EXPECT_GT(inked("pipe.png"), 100);
}

TEST(HtmlPages, ReadsOnlyAsFarAsAskedAndAsksForThePrinterOnce)
{
    const QTemporaryDir folder;
    const QString file = putFile(folder.filePath("Z.TMP"), head + statement("A", 1));
    HtmlPages pages({file, folder.filePath("gone")});
    EXPECT_TRUE(pages.hasPage(0));
    EXPECT_THROW(pages.hasPage(1), Error);

    RecordingPrinters printers;
    printIt(printers, file, false, printIt(printers, file, true, noPrinter));
    printers.cancels = true;
    EXPECT_EQ(printIt(printers, file, true, noPrinter), noPrinter);
    EXPECT_EQ(printers.printersUsed, (QList<int>{1, 1}));
}

}  // namespace
}  // namespace talvo
