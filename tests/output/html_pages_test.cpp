/*
 * Checks how HtmlPages turns HTML reports into sheets: how many pages they make, how large things
 * are set, which pictures are shown, and whether paint gives the same pixels as paintAsLaidOut.
 * The tests write their pages into temporary folders, mostly as head followed by statement blocks.
 * They then convert them to a PDF and look up its words, or paint them on images of 612 by 792
 * pixels, a letter sheet at one pixel to the point. Such images are either searched for dark or
 * blue pixels or compared whole.
 */
#include "output/html_pages.h"

#include "base/error.h"
#include "base/progress.h"
#include "output/drawing/page_drawing.h"
#include "output/picture_file.h"
#include "outside/books_programs.h"
#include "support/desks.h"
#include "support/files.h"
#include "support/pdf.h"
#include "support/printers.h"
#include "support/recording_printers.h"

#include <QPainter>

#include <sys/stat.h>

namespace talvo {
namespace {

// Leaves the body open, so a test appends its content and, where it wants them, the closing tags.
// The 12 of the table font is in pixels, which at three quarters gives the 9 points checked in the
// PDF.
const QByteArray head = R"(<HTML><STYLE TYPE="text/css">
body {font: 11 Courier}
  table {border-collapse: collapse; font:12 Arial}
  table.heading {text-align:center; width:100%}
  td.owntot_td {border:1px solid; text-align:right; padding-left:7px; padding-right:3px; width:50%}
  th {border:1px solid}
</STYLE><BODY>)";

// Builds one statement that begins with its own page mark. The owner is joined to the last word
// without a space, so that "ReceiveA" or "ReceiveB" can be found as a single word in the PDF. The
// number of rows decides whether the statement fits its sheet easily or must be fitted to it.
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
    // The first file has no closing tags and carries a loose word before its first page mark; the
    // second starts with a head of its own. Both must still join into one run of pages.
    const QStringList files{putFile(folder.filePath("Z.TMP"), head + "Filter" + statement("A", 3)),
                            putFile(folder.filePath("Z__1.TMP"), head + statement("B", 90) + "</BODY></HTML>")};
    SilentProgress progress;
    ASSERT_TRUE(runPdfConvert(files, "run", folder.path(), progress));
    // A file that is missing and a name that leads out of the folder must each be reported by the
    // result, not pass as a conversion.
    EXPECT_FALSE(runPdfConvert({files[0], folder.filePath("gone")}, "run.PDF", folder.path(), progress));
    EXPECT_FALSE(runPdfConvert(files, "../run", folder.path(), progress));

    const std::vector<PdfWord> words = pdfWords(folder.filePath("run.pdf"));
    // "Filter", statement A and statement B take one page each. Were the 90 rows of B to run over,
    // the last word would lie on a later page.
    EXPECT_EQ(words.back().page, 3);
    // The two total cells take 50% each and the first is set to the right, so its last word must
    // end near the middle of the sheet. The 6 points of play leave room for padding and border.
    EXPECT_NEAR(pdfWord(words, "ReceiveA").box.right(), letterPaper.width() / 2, 6);
    EXPECT_NEAR(pdfWord(words, "Sales").box.width(), 22.5, 1) << "Arial of 9 points";
    // Even with 90 rows the total must end above a bottom margin of half an inch.
    EXPECT_LE(pdfWord(words, "ReceiveB").box.bottom(), letterPaper.height() - pointsPerInch / 2);
}

// The pages go to the owners: a logo that lies at its name but cannot be read leaves its place empty as a missing one
// does, and only the operator is told why.
TEST(HtmlPages, ALogoThatCannotBeReadLeavesItsPlaceEmptyAndIsToldApart)
{
    const QTemporaryDir folder;
    // A named pipe exists at its name but holds no picture. Opening one to read normally waits
    // until something opens it to write, so code that simply opened the logo could hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
    // Paints a page that holds nothing but the picture, so every dark pixel would come from it.
    // The list of pictures left out is fetched only after painting, when the picture has been
    // asked for.
    const auto inked = [&](const char* logo, QStringList& leftOut) {
        const QString file = putFile(folder.filePath(QString(logo) + ".HTM"),
                                     head + "<IMG SRC=\"" + folder.filePath(logo).toUtf8() + "\"></BODY></HTML>");
        QImage page(612, 792, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill the count of dark ones would mean
        // nothing.
        page.fill(Qt::white);
        QPainter painter(&page);
        HtmlPages pages({file});
        pages.paint(0, painter);
        leftOut = pages.picturesLeftOut();
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) dark += page.pixelColor(x, y).lightness() < 128;
        return dark;
    };
    QStringList leftOut;
    EXPECT_EQ(inked("none.png", leftOut), 0);
    EXPECT_EQ(leftOut, QStringList());
    EXPECT_EQ(inked("pipe.png", leftOut), 0);
    ASSERT_EQ(leftOut.size(), 1);
    EXPECT_TRUE(leftOut[0].contains("pipe.png")) << leftOut[0].toStdString();
}

// Counts the dark pixels of the first page. It takes a reference so that the caller can ask the
// same object afterwards which pictures it left out.
int inkOf(HtmlPages& pages)
{
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    pages.paint(0, painter);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += page.pixelColor(x, y).lightness() < 128;
    return dark;
}

// Lets a test pass a temporary. Inside, the named parameter is an lvalue, so the call goes to the
// overload above and not back to this one.
int inkOf(HtmlPages&& pages)
{
    return inkOf(pages);
}

// The pages and their logo are the books' own, which a colleague may write: a picture that they name is shown from
// the books, or where this user chose it as the logo on this workstation, never from the user's private files. One
// left out leaves its place empty, and the operator is told why and how to choose it.
TEST(HtmlPages, APictureThatAColleagueNamesOutsideTheBooksIsLeftOutUnlessTheUserChoseIt)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QTemporaryDir root;
    const QString books = root.filePath("books");
    const QString program = root.filePath("program");
    ASSERT_TRUE(QDir().mkpath(books) && QDir().mkpath(program));
    ASSERT_TRUE(desks::letWrite(books));
    const QString mine = desks::privateFolder(root.filePath("mine"), "note.txt", "mine");
    QImage black(200, 200, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(mine + "/secret.png") && black.save(program + "/own.png"));
    // The picture's bytes are read here, before the switch to the other user, so that the code run
    // as deskA only has to write them.
    QByteArray png;
    {
        QFile file(mine + "/secret.png");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        png = file.readAll();
    }
    const QByteArray config = QFile::encodeName(root.filePath("config"));
    // The choices must land in the test's own folder and not among the settings of whoever runs
    // it. The old value is kept to be put back at the end.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config);

    const auto page = [&](const QString& picture) {
        return head + "<IMG SRC=\"" + picture.toUtf8() + "\" HEIGHT=110 WIDTH=115></BODY></HTML>";
    };
    // What the colleague lays: a logo of the books, a link out of them, and pages naming them and a private file.
    ASSERT_EQ(desks::asDesk(desks::deskA,
                            [&] {
                                // Each step runs only if the ones before it gave no fault, so the
                                // text returned names the first failure, and an empty one means
                                // that everything was laid.
                                std::string fault = desks::layFile(books + "/logo.png", png);
                                if (fault.empty())
                                    fault = desks::layFile(books + "/OWN.HTM", page(books + "/logo.png"));
                                if (fault.empty())
                                    fault = desks::layFile(books + "/MINE.HTM", page(mine + "/secret.png"));
                                if (fault.empty())
                                    fault = desks::layFile(books + "/LINK.HTM", page(books + "/link.png"));
                                if (fault.empty() && ::symlink(QFile::encodeName(mine + "/secret.png").constData(),
                                                               QFile::encodeName(books + "/link.png").constData()) != 0)
                                    fault = "no link";
                                return fault;
                            }),
              "");
    const QString stored = putFile(program + "/Z.TMP", page(books + "/logo.png"));
    const QString privately = putFile(program + "/Z__1.TMP", page(mine + "/secret.png"));
    const QString programs = putFile(program + "/Z__2.TMP", page(program + "/own.png"));

    // In full, 115 by 110 at three quarters each way is about 86 by 82, or some 7100 pixels. The
    // limit lies below that to allow for blurred edges, yet far above what a stray mark would
    // give.
    constexpr int logo = 6000;  // 115 by 110 dots of black, drawn at three quarters.
    EXPECT_GT(inkOf(HtmlPages({books + "/OWN.HTM"})), logo) << "a logo of the books";
    EXPECT_GT(inkOf(HtmlPages({stored}, "Statements", books)), logo) << "the books' logo on a page of the program's";
    EXPECT_GT(inkOf(HtmlPages({programs}, "Statements", books)), logo) << "a picture beside the page";
    // Three ways to the same private picture: a page in the books that names it, a page in the
    // books that names a link to it, and a page of the program's that names it. The report must
    // give the name as the page wrote it, so the link is reported as link.png.
    for (const auto& [file, named] : {std::pair{books + "/MINE.HTM", mine + "/secret.png"},
                                      {books + "/LINK.HTM", books + "/link.png"},
                                      {privately, mine + "/secret.png"}}) {
        HtmlPages pages({file}, "Statements", books);
        EXPECT_EQ(inkOf(pages), 0) << file.toStdString();
        const QStringList leftOut = pages.picturesLeftOut();
        ASSERT_EQ(leftOut.size(), 1) << file.toStdString();
        EXPECT_TRUE(leftOut[0].contains(named)) << leftOut[0].toStdString();
    }
    EXPECT_TRUE(HtmlPages({stored}, "Statements", books).picturesLeftOut().isEmpty());
    // True only where choosing would change something: for a picture now refused, but not for one
    // of the books, which is shown anyway. After the choice below it turns false for the private
    // picture too.
    EXPECT_TRUE(showsOnceChosen(mine + "/secret.png", books, ProgramChoices()));
    EXPECT_TRUE(showsOnceChosen(books + "/link.png", books, ProgramChoices()));
    EXPECT_FALSE(showsOnceChosen(books + "/logo.png", books, ProgramChoices()));
    QString refusal;
    EXPECT_TRUE(readPageFolderPicture(mine + "/secret.png", books, ProgramChoices(), &refusal).isNull());
    EXPECT_TRUE(refusal.contains("lies outside the folder of the books")) << refusal.toStdString();
    EXPECT_TRUE(readPageFolderPicture(books + "/link.png", books, ProgramChoices(), &refusal).isNull());
    EXPECT_TRUE(refusal.contains("link.png")) << refusal.toStdString();

    // The logo that this user chose on this workstation is shown from where it lies.
    ProgramChoices().agree(agreedLogo, QFileInfo(mine + "/secret.png").canonicalFilePath());
    // The choice was stored under the canonical path, and it holds for the picture whichever page
    // names it, one of the program's or one that the colleague wrote.
    EXPECT_GT(inkOf(HtmlPages({privately}, "Statements", books)), logo);
    EXPECT_GT(inkOf(HtmlPages({books + "/MINE.HTM"}, "Statements", books)), logo);
    EXPECT_FALSE(showsOnceChosen(mine + "/secret.png", books, ProgramChoices()));
    EXPECT_TRUE(QFile::exists(root.filePath("config/talvo/programs.conf")));
    // qgetenv gives an empty value both for an unset variable and for an empty one, so either is
    // put back as unset.
    if (before.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

// Gives the whole sheet for a pixel by pixel comparison. Called with a function that paints
// nothing, it gives the blank sheet.
QImage painted(const std::function<void(QPainter&)>& paint)
{
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    paint(painter);
    return page;
}

// A page is painted from its drawing, which a PDF is written from; one that a drawing cannot hold (here for its
// underlined words) is painted as it is laid out, and looks the same.
TEST(HtmlPages, APageIsPaintedFromItsDrawingOrElseAsItIsLaidOut)
{
    const QTemporaryDir folder;
    const QStringList files{
        putFile(folder.filePath("Z.TMP"), head + statement("A", 3) + "</BODY></HTML>"),
        putFile(folder.filePath("Z__1.TMP"), head + statement("B", 3) + "<U>Note</U></BODY></HTML>")};
    HtmlPages pages(files);
    PageDrawing drawing;
    ASSERT_TRUE(pages.draw(0, drawing));
    EXPECT_TRUE(std::ranges::any_of(drawing.items, [](const PageDrawing::Item& item) {
        const auto* glyphs = std::get_if<PageDrawing::Glyphs>(&item);
        return glyphs && !glyphs->run.glyphIndexes().isEmpty();
    }));
    // The drawing still holds the items of page 0 here, so this also shows that a refused page
    // empties it and leaves no half or foreign content.
    EXPECT_FALSE(pages.draw(1, drawing));
    EXPECT_TRUE(drawing.items.empty());
    for (const int page : {0, 1}) {
        const QImage laidOut = painted([&](QPainter& painter) { pages.paintAsLaidOut(page, painter); });
        EXPECT_EQ(painted([&](QPainter& painter) { pages.paint(page, painter); }), laidOut) << page;
        // Two blank sheets would be equal as well, so the layout must be shown to have painted
        // something.
        EXPECT_NE(laidOut, painted([](QPainter&) {}));
    }
}

// Columns of set widths narrower than their words, letters of more than one script, words that break at their
// punctuation, a table that pages share and a page too long for its sheet are each set as the rich text sets them.
TEST(HtmlPages, TablesOfSetWidthsAreSetAsTheRichTextSetsThem)
{
    // The words of the first column cannot fit in a tenth of the width, so they must break, at a
    // hyphen, a slash or a space. The é and the fixed space bring in characters outside ASCII.
    const QByteArray narrow = R"(<TABLE CELLPADDING="0" WIDTH="100%"><TR><TD WIDTH="10%">Well-Numbered 12/31/26</TD>
<TD WIDTH="15%" ALIGN=RIGHT>(1,234.56)</TD><TD WIDTH="75%">Café Omega $&nbsp;78.00 ROYALTY</TD></TR>
<TR><TD WIDTH="10%">$1,000-Net</TD><TD WIDTH="15%">NRI</TD><TD WIDTH="75%">Ok</TD></TR></TABLE>)";
    const QTemporaryDir folder;
    const QString file =
        putFile(folder.filePath("Z.TMP"), head + narrow + statement("A", 3) + narrow + statement("B", 90) + narrow +
                                              statement("C", 3) + "</BODY></HTML>");
    HtmlPages pages({file});
    int page = 0;
    for (; pages.hasPage(page); ++page) {
        const QImage laidOut = painted([&](QPainter& painter) { pages.paintAsLaidOut(page, painter); });
        EXPECT_EQ(painted([&](QPainter& painter) { pages.paint(page, painter); }), laidOut) << page;
    }
    // The first table stands before any page mark and makes a page of its own. Each of the three
    // statements then starts another, and the tables after A and B share theirs: 1 + 3 = 4.
    EXPECT_EQ(page, 4);
    // Without this the comparison could pass for the wrong reason: a page handed over to the rich
    // text would be compared with itself.
    EXPECT_EQ(pages.laidOutByRichText(), 0);
}

// A column given a width or a share of the width too narrow for its words is set as the rich text sets it, whatever its
// neighbours ask for.
TEST(HtmlPages, AColumnTooNarrowForItsWordsIsSetAsTheRichTextSetsIt)
{
    // The cases mix shares, plain widths and columns that ask for nothing, since what one column
    // gets depends on its neighbours.
    for (const QStringList& widths : {QStringList{"5%", "15%", "80%"},
                                      {"2%", "3%", "95%"},
                                      {"10%", "1%", "89%"},
                                      {"", "5%", ""},
                                      {"1%", "", ""},
                                      {"10", "20", ""},
                                      {"", "8", "50%"},
                                      {"30", "5%", "40"}}) {
        // An empty entry leaves the attribute out altogether, which is not the same as a width of
        // nothing.
        const auto width = [&](int i) { return widths[i].isEmpty() ? QString() : " WIDTH=" + widths[i]; };
        // The three values go in by one call of arg, which replaces every %1, %2 and %3 in a
        // single pass. The percent signs within the values are therefore not taken for further
        // places, and 100% stays as it is because no digit follows it.
        const QByteArray narrow = QString(R"(<TABLE CELLPADDING="0" WIDTH="100%"><TR><TD%1>Well-Numbered 12/31/26</TD>
<TD%2 ALIGN=RIGHT>(1,234,567.56)</TD><TD%3>Cafe Omega $&nbsp;78.00 ROYALTY</TD></TR>
<TR><TD%1>$1,000-Net</TD><TD%2>NRI</TD><TD%3>Ok</TD></TR></TABLE>)")
                                      .arg(width(0), width(1), width(2))
                                      .toUtf8();
        const QTemporaryDir folder;
        HtmlPages pages(
            {putFile(folder.filePath("Z.TMP"), head + narrow + statement("A", 3) + narrow + "</BODY></HTML>")});
        int page = 0;
        for (; pages.hasPage(page); ++page) {
            const QImage laidOut = painted([&](QPainter& painter) { pages.paintAsLaidOut(page, painter); });
            EXPECT_EQ(painted([&](QPainter& painter) { pages.paint(page, painter); }), laidOut)
                << widths.join(' ').toStdString() << ", page " << page;
        }
        EXPECT_EQ(page, 2);
    }
}

// A logo beside the company's address is set where the rich text sets it, and a PDF holds it once.
TEST(HtmlPages, ALogoIsSetBesideTheAddressAsTheRichTextSetsIt)
{
    const QTemporaryDir folder;
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(folder.filePath("logo.png")));
    QByteArray heading =
        R"(<TABLE ALIGN="CENTER" BORDER="0" CELLPADDING="0" CELLSPACING="0" WIDTH="100%"><TR>
<TD VALIGN="TOP"><TABLE ALIGN="LEFT" BORDER="0" CELLPADDING="0" CELLSPACING="0">
<TR><TD ALIGN="LEFT"><B>Mesquite Draw Operating Co.</B></TD></TR></TABLE></TD>
<TD VALIGN="TOP"><TABLE ALIGN="RIGHT" BORDER="0" CELLPADDING="0" CELLSPACING="0">
<TR><TD ROWSPAN=5><IMG SRC="LOGO" ALT="" HEIGHT=110 WIDTH=115> <!--^NO_E-->
</TD></TR> <!--^NO_E-->
</TABLE></TD></TR></TABLE>)";
    // The capitals occur once in the heading, as the source of the picture, and the replacement
    // heeds case. It must come before the heading is put into the file.
    heading.replace("LOGO", folder.filePath("logo.png").toUtf8());
    const QString file =
        putFile(folder.filePath("Z.TMP"), head + "<page>" + heading + "<page>" + heading + "</BODY></HTML>");
    HtmlPages pages({file});
    PageDrawing first, second;
    ASSERT_TRUE(pages.draw(0, first) && pages.draw(1, second));
    EXPECT_EQ(pages.laidOutByRichText(), 0);
    // Finds the first picture of a drawing. If there is none it returns a default one, so that the
    // checks below fail and nothing is read out of range.
    const auto picture = [](const PageDrawing& drawing) {
        for (const PageDrawing::Item& item : drawing.items)
            if (const auto* found = std::get_if<PageDrawing::Picture>(&item)) return *found;
        return PageDrawing::Picture{};
    };
    // The drawing keeps the size the page asks for, not the 40 by 30 of the image file. The scale
    // of three quarters comes in only when it is painted.
    EXPECT_EQ(picture(first).rect.size(), QSizeF(115, 110));
    EXPECT_EQ(picture(first).key, picture(second).key);
    const QImage laidOut = painted([&](QPainter& painter) { pages.paintAsLaidOut(0, painter); });
    EXPECT_EQ(painted([&](QPainter& painter) { pages.paint(0, painter); }), laidOut);
    // Dark blue has 128 of blue and no red, so it passes both limits, while white fails on red and
    // black on blue. At three quarters the logo covers about 7100 pixels, above the 6325 asked
    // for.
    int blue = 0;
    for (int y = 0; y < laidOut.height(); ++y)
        for (int x = 0; x < laidOut.width(); ++x)
            blue += laidOut.pixelColor(x, y).blue() > 100 && laidOut.pixelColor(x, y).red() < 50;
    EXPECT_GT(blue, 115 * 110 / 2) << "the logo at three quarters";
}

TEST(HtmlPages, ReadsOnlyAsFarAsAskedAndAsksForThePrinterOnce)
{
    const QTemporaryDir folder;
    const QString file = putFile(folder.filePath("Z.TMP"), head + statement("A", 1));
    // The second file does not exist, yet making the object and asking for page 0 must succeed.
    // The error comes only when page 1 needs that file.
    HtmlPages pages({file, folder.filePath("gone")});
    EXPECT_TRUE(pages.hasPage(0));
    EXPECT_THROW(pages.hasPage(1), Error);

    RecordingPrinters printers;
    // The inner call runs first and asks for the printer; its answer is handed to the outer call,
    // which prints without asking.
    printIt(printers, file, false, printIt(printers, file, true, noPrinter));
    printers.cancels = true;
    EXPECT_EQ(printIt(printers, file, true, noPrinter), noPrinter);
    // Two entries for the same printer show that both prints went where the one answer said, and
    // that the cancelled one used none.
    EXPECT_EQ(printers.printersUsed, (QList<int>{1, 1}));
}

}  // namespace
}  // namespace talvo
