#include "books/mods/m_scanned.h"
#include "catalogue/scanned.h"
#include "support/desks.h"
#include "support/full_disk.h"
#include "support/test_books.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace talvo {
namespace {

using testing::IsEmpty;

class ScannedTest : public BooksTest {
protected:
    // The members at the end of the class are initialised before this body runs, so the path in
    // source is ready. The file is closed, and its text written out, when pdf goes out of scope.
    ScannedTest()
    {
        QFile pdf(source);
        pdf.open(QIODevice::WriteOnly);
        pdf.write("%PDF-1.4 an invoice");
    }

    Record upload(Scanned& scans, const QString& typ, const QString& docnum, QDate trandt = today)
    {
        return scans.uploadDocument({"01", "V0001", typ, trandt, docnum}, source);
    }

    // Gives an empty list for a folder that does not exist as well, so a test for no files also
    // holds when the folder was not made.
    QStringList filesIn(const QString& folder) const
    {
        return QDir(dataPath() + "/" + folder).entryList(QDir::Files, QDir::Name);
    }

    const QString source = dataPath() + "/../invoice.pdf";
    Scanned scans{session};
};

TEST_F(ScannedTest, ANumberIsFoundWithOrWithoutItsLetter)
{
    // The letters R and S, in either case, come off the end of the number searched, not of the
    // number stored: "1234rs" finds "1234", but "1234" does not find "1234R". Another letter such
    // as A has to match, and blanks around the number are ignored.
    const struct {
        QString stored, searched;
        bool found;
    } cases[] = {
        {"1234", "1234", true},   {"1234", "1234R", true},  {"1234", "1234S", true},  {"1234", "1234rs", true},
        {"1234R", "1234R", true}, {"1234S", "1234S", true}, {"1234R", "1234", false}, {"1234", "1234A", false},
        {"1234A", "1234A", true}, {"", "RS", true},         {"1234", " 1234 ", true},
    };
    for (const auto& row : cases) {
        const Record filed = upload(scans, scanned::kind::vendor, row.stored);
        EXPECT_EQ(scans.findScan("01", "V0001", today, row.searched, "V") == filed[scanned::docname], row.found)
            << row.stored.toStdString() << " / " << row.searched.toStdString();
        // Taken away before the next case, or a "1234" left over could answer a search meant for
        // another number.
        scans.deleteDocument(filed[scanned::docname]);
    }
}

TEST_F(ScannedTest, AFindKeepsToItsCompanyKindAndDayAndAnEmptyReferenceFindsAny)
{
    const QString name = upload(scans, scanned::kind::owner, "77")[scanned::docname];
    EXPECT_EQ(scans.findScan("01", "", today, "77", "O"), name);
    EXPECT_EQ(scans.findScan("01", "V0001", today, "77", "O"), name);
    // From here on, one argument at a time differs from the filed document, so each empty answer
    // shows that this argument is compared.
    EXPECT_EQ(scans.findScan("01", "V0002", today, "77", "O"), "");
    EXPECT_EQ(scans.findScan("02", "V0001", today, "77", "O"), "");
    EXPECT_EQ(scans.findScan("01", "V0001", today, "77", "U"), "");
    EXPECT_EQ(scans.findScan("01", "V0001", today.addDays(1), "77", "O"), "");
}

TEST_F(ScannedTest, AnUploadIsACopyWithItsRowAndDeleteRemovesBoth)
{
    const Record filed = upload(scans, scanned::kind::vendor, "1234");
    const QString name = filed[scanned::docname];
    // "SCAN_" and ".pdf" take 9 of the 18 characters, which leaves 9 to tell documents apart.
    EXPECT_TRUE(name.startsWith("SCAN_") && name.endsWith(".pdf") && name.size() == 18) << name.toStdString();
    // A vendor's document gets no notes name, unlike an owner's.
    EXPECT_EQ(filed[scanned::notes], "");
    QFile copy(scans.pathOf(name));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "%PDF-1.4 an invoice");
    copy.close();

    scans.deleteDocument(name);
    EXPECT_FALSE(QFile::exists(scans.pathOf(name)));
    EXPECT_EQ(scans.findScan("01", "V0001", today, "1234", "V"), "");
    EXPECT_TRUE(scans.getViewDetailX(scanned::typ == "V").empty());
    EXPECT_NO_THROW(scans.deleteDocument(name));  // Gone already.
}

TEST_F(ScannedTest, TwoWorkstationsFilingInTheSameMomentGetTwoFilesAndTwoNotes)
{
    // Both workstations have the same books open, so a name chosen by one has to be seen as taken
    // by the other.
    auto other = otherWorkstation();
    Scanned theirs{other->session};
    for (const QString& typ : {scanned::kind::vendor, scanned::kind::owner}) {
        const Record mine = upload(scans, typ, "1");
        const Record their = upload(theirs, typ, "2");
        EXPECT_NE(mine[scanned::docname], their[scanned::docname]);
        // Both documents share company, reference, day and kind; the number alone leads to the
        // right file.
        EXPECT_EQ(scans.findScan("01", "V0001", today, "1", typ), mine[scanned::docname].trimmed());
        EXPECT_EQ(scans.findScan("01", "V0001", today, "2", typ), their[scanned::docname].trimmed());
        if (typ == scanned::kind::owner) EXPECT_NE(mine[scanned::notes], their[scanned::notes]);
    }
    EXPECT_EQ(filesIn("SCANS").size(), 4);
    // Four uploads leave two notes, as the vendor documents have none. The two names differ in
    // their last digit.
    EXPECT_EQ(filesIn("NOTES"), (QStringList{"OWN_NOTE03600000.txt", "OWN_NOTE03600001.txt"}));
}

TEST_F(ScannedTest, AFailedCommitLeavesNoFileBehind)
{
    {
        // The disk is full for the row's table alone, so the failure comes from saving the row.
        // The inner block ends the fault before the folders and the table are looked at.
        FullDisk full("scanned.dbf");
        EXPECT_THROW(upload(scans, scanned::kind::unit, "9"), Error);
    }
    EXPECT_TRUE(filesIn("SCANS").isEmpty());
    EXPECT_TRUE(filesIn("NOTES").isEmpty());
    EXPECT_TRUE(rows(scanned::table).empty());
}

TEST_F(ScannedTest, ARowsChangeTakesOnlyWhatItCarriesAndKeepsTheName)
{
    const Record filed = upload(scans, scanned::kind::employee, "5");
    // The schema holds three columns, so reference and notes are not carried and have to keep
    // their values. The docname is carried but not taken over, or the row could no longer be found
    // by its file.
    Record change(Schema{scanned::comp, scanned::docnum, scanned::docname});
    change.set(scanned::comp, "02").set(scanned::docnum, "6").set(scanned::docname, "ELSE.pdf");
    EXPECT_TRUE(scans.saveDocRecord(filed[scanned::docname], change));
    const Record row = *scans.getDocRecord(filed[scanned::docname]);
    EXPECT_EQ(row[scanned::comp], "02");
    EXPECT_EQ(row[scanned::docnum], "6");
    EXPECT_EQ(row[scanned::reference], "V0001");
    EXPECT_EQ(row[scanned::notes], filed[scanned::notes]);
    // An empty or unknown name changes no row and is answered with false, not with an Error.
    EXPECT_FALSE(scans.saveDocRecord("", change));
    EXPECT_FALSE(scans.saveDocRecord("NONE.pdf", change));
}

TEST_F(ScannedTest, NamesFromARowStayInsideTheirFolder)
{
    // Both separators are tried, as well as an absolute path and a bare "..". The answer is an
    // empty path, which is also what an empty name gives.
    for (const QString& name : {"../scanned.dbf", "..", "/etc/passwd", "SCANS\\..\\x.pdf", ""}) {
        EXPECT_EQ(scans.pathOf(name), "") << name.toStdString();
        EXPECT_EQ(scans.notesPathOf(name), "") << name.toStdString();
    }
    QFile keep(dataPath() + "/keep.pdf");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // Written straight into the table, because an upload makes up its own name and could not
    // produce this one.
    session.table(scanned::table).append(session.table(scanned::table).blank().set(scanned::docname, "../keep.pdf"));
    EXPECT_THAT([&] { scans.deleteDocument("../keep.pdf"); },
                testing::ThrowsMessage<Error>(testing::HasSubstr(
                    R"(The record was deleted, but no file was removed: "../keep.pdf" names no file in SCANS.)")));
    // The row goes although the file is refused, so a bad name does not leave a row that cannot be
    // deleted.
    EXPECT_TRUE(keep.exists());
    EXPECT_TRUE(scans.getViewDetailX(scanned::docname == "../keep.pdf").empty());
}

/// A colleague who may write in the books lays links there to a folder of the user's own, which he cannot read.
class ScansOfAColleague : public ScannedTest {
protected:
    void SetUp() override
    {
        if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
        ASSERT_TRUE(desks::letWrite(dataPath()));
    }

    // Hidden and System are included so that dot files, pipes and broken links would show up too
    // if something had put them there.
    QStringList privateFiles() const { return QDir(mine).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // An empty result means that the act went through. An exception of another type than Error is
    // not caught and fails the test.
    QString shown(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const Error& refusal) {
            return refusal.message();
        }
        return {};
    }

    const QString mine = desks::privateFolder(programPath() + "/mine", "contract.pdf", "%PDF-1.4 the lease");
};

TEST_F(ScansOfAColleague, HisLinkInPlaceOfScansOrNotesLeadsNoFilingOrDeleteOutOfTheBooks)
{
    const Record filed = upload(scans, scanned::kind::owner, "1");
    const QString docname = filed[scanned::docname], notes = filed[scanned::notes];
    // He puts links in place of both folders, to the user's own, where files lie at the row's names.
    for (const char* folder : {"SCANS", "NOTES"}) {
        // Renaming keeps the filed document and its notes while freeing the folder names for the
        // links.
        ASSERT_TRUE(QDir(dataPath()).rename(folder, QString(folder) + ".old"));
        ASSERT_EQ(desks::linkAs(desks::deskB, mine, dataPath() + '/' + folder), "");
    }
    // Lures: a delete that followed the links would remove these copies, and the list taken
    // afterwards would show it.
    ASSERT_TRUE(QFile::copy(mine + "/contract.pdf", mine + '/' + docname));
    ASSERT_TRUE(QFile::copy(mine + "/contract.pdf", mine + '/' + notes));
    const QStringList before = privateFiles();

    const QString deleting = shown([&] { scans.deleteDocument(docname); });
    EXPECT_THAT(deleting.toStdString(), testing::HasSubstr("SCANS"));
    EXPECT_THAT(deleting.toStdString(), testing::HasSubstr("user 65534"));
    EXPECT_THAT(shown([&] { scans.deleteNotes(notes); }).toStdString(), testing::HasSubstr("NOTES"));
    EXPECT_THAT(shown([&] { upload(scans, scanned::kind::owner, "2"); }).toStdString(),
                testing::HasSubstr("is not followed"));
    EXPECT_EQ(privateFiles(), before);
    // The upload failed before a row was left behind, so document "2" cannot be found.
    EXPECT_TRUE(scans.getViewDetailX(scanned::docnum == "2").empty());

    // A link of the user's own is his to follow.
    for (const char* folder : {"SCANS", "NOTES"}) ::unlink(QFile::encodeName(dataPath() + '/' + folder).constData());
    // SCANS alone is linked again, which is enough for a vendor's document because it has no notes
    // to write.
    ASSERT_TRUE(QFile::link(mine, dataPath() + "/SCANS"));
    const Record own = upload(scans, scanned::kind::vendor, "3");
    EXPECT_TRUE(QFile::exists(mine + '/' + own[scanned::docname].trimmed()));
}

TEST_F(ScansOfAColleague, HisLinkAtARowsFileIsNeitherRemovedNorFollowed)
{
    const Record filed = upload(scans, scanned::kind::owner, "1");
    const QString docname = filed[scanned::docname], notes = filed[scanned::notes];
    // The other user needs to write in the folders themselves to put a link at a file's name
    // there.
    for (const char* folder : {"SCANS", "NOTES"}) ASSERT_TRUE(desks::letWrite(dataPath() + '/' + folder));
    for (const QString& laid : {"SCANS/" + docname, "NOTES/" + notes}) {
        QFile::remove(dataPath() + '/' + laid);
        ASSERT_EQ(desks::linkAs(desks::deskB, mine + "/contract.pdf", dataPath() + '/' + laid), "");
    }
    EXPECT_THAT(shown([&] { scans.pathOf(docname); }).toStdString(),
                testing::HasSubstr(QString("SCANS/%1 is not opened: it is a link").arg(docname).toStdString()));
    // The refusal concerns the file. The row is deleted all the same, as the last check of this
    // test shows, and the link stays where it was laid.
    EXPECT_THAT(shown([&] { scans.deleteDocument(docname); }).toStdString(),
                testing::HasSubstr(QString("SCANS/%1 was not removed: it is a link").arg(docname).toStdString()));
    EXPECT_THAT(shown([&] { scans.deleteNotes(notes); }).toStdString(),
                testing::HasSubstr(QString("NOTES/%1 was not removed: it is a link").arg(notes).toStdString()));
    // Exactly the one file is left: the target was not removed through either link, and nothing
    // was added beside it.
    EXPECT_EQ(privateFiles(), QStringList{"contract.pdf"});
    EXPECT_TRUE(scans.getViewDetailX(scanned::docnum == "1").empty());
}

// Viewing hands the file to the desktop, which opens it with whatever program its kind has: a row of his naming a
// program, a launcher or a script that he laid in SCANS is refused, however its name is written.
TEST_F(ScansOfAColleague, HisRowNamingAFileThatIsNoScannedDocumentIsNotOpened)
{
    const Record filed = upload(scans, scanned::kind::owner, "1");
    ASSERT_TRUE(desks::letWrite(dataPath() + "/SCANS"));
    EXPECT_EQ(scans.pathOf(filed[scanned::docname]), dataPath() + "/SCANS/" + filed[scanned::docname].trimmed());
    // What follows the last dot decides, so "RUN.PDF.desktop" is refused although it contains
    // ".PDF", and a name without a dot is refused as well.
    for (const char* name : {"run.desktop", "tool.jar", "setup.sh", "RUN.PDF.desktop", "noname"}) {
        ASSERT_EQ(
            desks::asDesk(desks::deskB, [&] { return desks::layFile(dataPath() + "/SCANS/" + name, "#!/bin/sh"); }),
            "");
        EXPECT_THAT(shown([&] { scans.pathOf(name); }).toStdString(),
                    testing::HasSubstr(
                        QString("SCANS/%1 is not opened: a scanned document is a PDF file").arg(name).toStdString()));
    }
    ASSERT_EQ(desks::asDesk(desks::deskB, [&] { return desks::layFile(dataPath() + "/SCANS/OLD.Pdf", "%PDF-1.4"); }),
              "");
    // Capitals in the ending make no difference, and neither does it matter that the other user
    // laid the file: here the kind of file is judged, not its owner.
    EXPECT_EQ(scans.pathOf("OLD.Pdf"), dataPath() + "/SCANS/OLD.Pdf");
}

TEST_F(ScannedTest, OnlyDocumentsThatRowsNameMoveIntoTheirFolder)
{
    auto loose = [&](const QString& name) {
        QFile file(dataPath() + "/" + name);
        file.open(QIODevice::WriteOnly);
    };
    session.table(scanned::table)
        .append(
            session.table(scanned::table).blank().set(scanned::docname, "SCAN_OLD000001.pdf").set(scanned::typ, "V"));
    loose("SCAN_OLD000001.pdf");
    // Begins like a scanned document's name, but no row names it, so it has to stay in the data
    // folder.
    loose("SCANNED REPORT.pdf");
    scans.moveLooseDocuments("SCAN_OLD000001.pdf");
    EXPECT_EQ(filesIn("SCANS"), QStringList{"SCAN_OLD000001.pdf"});
    EXPECT_TRUE(QFile::exists(dataPath() + "/SCANNED REPORT.pdf"));
}

TEST_F(ScannedTest, DocumentsMoveOnlyWithTheViewedOneAndAnotherOnesClashIsNamedAndLeft)
{
    // Returns nothing because ASSERT_TRUE leaves the function with a bare return. It stops this
    // lambda and not the test that calls it.
    const auto put = [&](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // A missing file reads as "(none)", which keeps it apart from an empty one.
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    const QString data = dataPath(), folder = dataPath() + "/SCANS";
    Table index = session.table(scanned::table);
    for (const char* name : {"SCAN_A.pdf", "SCAN_B.pdf", "SCAN_C.pdf", "SCAN_D.pdf", "SCAN_E.pdf", "SCAN_F.pdf"})
        index.append(index.blank().set(scanned::docname, name).set(scanned::typ, "V"));
    // Each file holds its own name as text, so a later read tells the moved file from one that was
    // in SCANS before.
    for (const char* name : {"SCAN_A.pdf", "SCAN_B.pdf", "SCAN_C.pdf"}) put(data + "/" + name, name);
    put(folder + "/SCAN_B.pdf", "stale");
    put(folder + "/SCAN_D.pdf", "filed");

    // A document already filed moves nothing.
    scans.moveLooseDocuments("SCAN_D.pdf");
    EXPECT_EQ(filesIn("SCANS"), (QStringList{"SCAN_B.pdf", "SCAN_D.pdf"}));
    EXPECT_THAT(dialogs.takeShown(), IsEmpty());

    // The viewed one moves, the others with it, but for the one whose name SCANS holds, which is named and left.
    scans.moveLooseDocuments(" SCAN_C.pdf ");
    // A moved along with C, while B stayed: SCANS keeps its "stale" B and the data folder keeps
    // the other. The blanks around the name passed in are ignored.
    EXPECT_EQ(filesIn("SCANS"), (QStringList{"SCAN_A.pdf", "SCAN_B.pdf", "SCAN_C.pdf", "SCAN_D.pdf"}));
    EXPECT_EQ(read(folder + "/SCAN_C.pdf"), "SCAN_C.pdf");
    EXPECT_EQ(read(folder + "/SCAN_A.pdf"), "SCAN_A.pdf");
    EXPECT_EQ(read(folder + "/SCAN_B.pdf"), "stale");
    EXPECT_EQ(read(data + "/SCAN_B.pdf"), "SCAN_B.pdf");
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(),
                testing::HasSubstr("SCAN_B.pdf cannot be moved into SCANS, which already holds a file of that name."));
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("It is left in the data folder"));
    EXPECT_THAT(shown.toStdString(), testing::Not(testing::HasSubstr("SCAN_A")));

    // The viewed document's own clash stops it, and nothing moves.
    put(data + "/SCAN_E.pdf", "SCAN_E.pdf");
    put(data + "/SCAN_F.pdf", "SCAN_F.pdf");
    put(folder + "/SCAN_E.pdf", "older");
    try {
        scans.moveLooseDocuments("SCAN_E.pdf");
        ADD_FAILURE() << "moved";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "SCAN_E.pdf cannot be moved into SCANS, which already holds a file of that name.");
    }
    EXPECT_EQ(read(folder + "/SCAN_E.pdf"), "older");
    EXPECT_EQ(read(data + "/SCAN_F.pdf"), "SCAN_F.pdf");
    EXPECT_FALSE(QFileInfo::exists(folder + "/SCAN_F.pdf"));
    // B still lies loose with a clash of its own, so the lack of a message shows that the other
    // documents were not even tried.
    EXPECT_THAT(dialogs.takeShown(), IsEmpty());
}

/// Lays a link to `secret` at the name of a loose document just as it is moved into SCANS, after it was judged, as a
/// colleague who may write the books may.
class SwappedAtTheMove : public Disk {
public:
    // Puts itself in the place of the disk for as long as it lives; the destructor takes it out
    // again. A copy would take it out too early, hence no copying.
    explicit SwappedAtTheMove(QString secret) : secret_(std::move(secret)) { use(this); }
    SwappedAtTheMove(const SwappedAtTheMove&) = delete;
    ~SwappedAtTheMove() override { use(nullptr); }

    int moveAt(int folder, const QString& from, int into, const QString& to) override
    {
        const QByteArray name = QFile::encodeName(from.section('/', -1));
        // symlinkat fails if the name is taken, so the link is made under a spare name and then
        // renamed over the document, which replaces it in one step. The real move that follows
        // picks up the link.
        swapped = ::symlinkat(QFile::encodeName(secret_).constData(), folder, "laid.lnk") == 0 &&
                  ::renameat(folder, "laid.lnk", folder, name.constData()) == 0;
        return Disk::moveAt(folder, from, into, to);
    }
    // Without this, the test could pass when the swap had failed and no link was ever moved.
    bool swapped = false;

private:
    QString secret_;
};

TEST_F(ScannedTest, ADocumentSwappedForALinkAsItIsMovedIsTakenOutOfScansAgain)
{
    Table index = session.table(scanned::table);
    index.append(index.blank().set(scanned::docname, "SCAN_G.pdf").set(scanned::typ, "V"));
    const QTemporaryDir elsewhere;
    const QString secret = elsewhere.filePath("private.pdf");
    for (const QString& path : {dataPath() + "/SCAN_G.pdf", secret}) {
        // The text holds the file's own path, so the check at the end can tell that the private
        // file still has its own contents.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 " + path.toUtf8()) > 0);
    }
    {
        // Lives in a block of its own, so the ordinary disk is back before the folders are
        // checked.
        SwappedAtTheMove colleague(secret);
        try {
            scans.moveLooseDocuments("SCAN_G.pdf");
            ADD_FAILURE() << "moved";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "SCAN_G.pdf cannot be moved into SCANS.");
        }
        EXPECT_TRUE(colleague.swapped);
    }
    // exists() looks at what a link points to and would also say no for a broken link, so the link
    // itself is asked about separately.
    EXPECT_FALSE(QFileInfo(dataPath() + "/SCANS/SCAN_G.pdf").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dataPath() + "/SCANS/SCAN_G.pdf"));
    QFile kept(secret);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "%PDF-1.4 " + secret.toUtf8());
}

TEST_F(ScannedTest, ARowNamingAFileOfTheBooksOrALinkLeavesItInPlaceThroughViewAndDelete)
{
    const QDir books(dataPath());
    // Ends in .pdf like a document, but leads to a table of the books.
    ASSERT_TRUE(QFile::link(books.filePath("TRAN.DBF"), books.filePath("LINKED.pdf")));
    QFile older(books.filePath("OLD_SCAN.PDF"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    const QStringList kept{"TRAN.DBF", "TRAN.CDX", "CUST.DBF", "TALVO.LCK", "LINKED.pdf"};
    Table index = session.table(scanned::table);
    for (const QString& name : kept + QStringList{"OLD_SCAN.PDF"})
        index.append(index.blank().set(scanned::docname, name).set(scanned::typ, "O"));
    std::map<QString, QByteArray> contents;
    for (const QString& name : kept) {
        QFile file(books.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        contents[name] = file.readAll();
    }

    // Viewing a row that names one of them moves nothing, not even the loose document of another row.
    for (const QString& name : kept) scans.moveLooseDocuments(name);
    // OLD_SCAN.PDF lies loose and has a row, yet it stays until it is viewed itself.
    EXPECT_TRUE(filesIn("SCANS").isEmpty());
    scans.moveLooseDocuments("OLD_SCAN.PDF");
    EXPECT_EQ(filesIn("SCANS"), QStringList{"OLD_SCAN.PDF"});
    for (const QString& name : kept) scans.deleteDocument(name);
    for (const QString& name : kept) {
        QFile file(books.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The lock file has to remain and be readable, but its bytes are not compared.
        if (name != "TALVO.LCK") EXPECT_EQ(file.readAll(), contents[name]) << name.toStdString();
    }
    // Reading through the link gives the table's contents, which a plain copy would give as well,
    // so the link is checked as such.
    EXPECT_TRUE(QFileInfo(books.filePath("LINKED.pdf")).isSymLink());
    scans.deleteDocument("OLD_SCAN.PDF");
    EXPECT_TRUE(filesIn("SCANS").isEmpty());

    // In SCANS, a pipe or a folder at a row's name is not handed to the reader, nor removed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath() + "/SCANS/PIPE.pdf").constData(), 0644), 0);
    ASSERT_TRUE(QDir(dataPath() + "/SCANS").mkdir("FOLDER.pdf"));
    for (const auto& [name, kind] : {std::pair{"PIPE.pdf", "a pipe or a device"}, {"FOLDER.pdf", "a folder"}}) {
        SCOPED_TRACE(name);
        try {
            // Opening a pipe for reading normally waits for a writer, so the kind has to be known
            // before any such open, or the test would hang here.
            scans.pathOf(name);
            ADD_FAILURE() << "opened";
        } catch (const Error& refusal) {
            EXPECT_THAT(refusal.message().toStdString(),
                        testing::HasSubstr(std::string("is not opened: it is ") + kind + ", not a scanned document."));
        }
        EXPECT_THROW(scans.deleteDocument(name), Error);
    }
    // System is needed for the pipe to be listed at all. Both entries are still there after the
    // refused deletes.
    EXPECT_EQ(QDir(dataPath() + "/SCANS").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"FOLDER.pdf", "PIPE.pdf"}));
}

}  // namespace
}  // namespace talvo
