// Every kind of file the program reads by path, given what may lie at a name of the books, of the program or of the
// user's where a plain file is meant: each answers in words at once, and none waits on a pipe or reads a device
// without end.
#include "books/efile/batch_file.h"
#include "books/efile/batch_summary.h"
#include "books/mailing/mail.h"
#include "books/masters/note_file.h"
#include "books/mods/m_scanned.h"
#include "books/payroll/federal_form_files.h"
#include "books/statements/jib_emailer.h"
#include "books/statements/opstmt_convert.h"
#include "books/statements/statement_files.h"
#include "output/html_pages.h"
#include "output/picture_file.h"
#include "output/report/layout_file.h"
#include "outside/installation.h"
#include "outside/mail.h"
#include "outside/zippy.h"
#include "support/desks.h"
#include "support/hostile_files.h"
#include "support/mailing_list.h"
#include "support/test_books.h"
#include "xbase/tables/directory.h"

namespace talvo {
namespace {

/// What a reader said, thrown or answered.
QString saidBy(const std::function<void()>& read, const QString& answered = "read")
{
    try {
        read();
        return answered;
    } catch (const Error& failure) {
        return failure.message();
    }
}

struct Reader {
    const char* what;
    QString name;  ///< In the data directory, unless the reader says otherwise.
    qint64 most;   ///< What the reader takes; 0 where it reads by parts and has no bound of its own.
    std::function<QString(BooksTest& books, const QString& path)> read;
    /// Its own words for a file that is not there to be read; the plain file's refusal where empty.
    std::function<QString(Hostile)> expected = refusalOf;
    bool inProgramDirectory = false;
    const char* instead = "";  ///< What it says it did instead, where it goes on.
    /// It reads a name of the books, which others may write, and never a file that a link there leads to out of them.
    bool ofTheBooks = false;
};

/// The words of a reader that opens a file of the books as their tables are, a link taken only to a file in the books
/// folder itself, and says what it does `instead`.
std::function<QString(Hostile)> asATableOfTheBooks(const QString& instead)
{
    return [instead](Hostile kind) -> QString {
        switch (kind) {
        case Hostile::Pipe: return "is no plain file but a pipe or a device. " + instead;
        case Hostile::DeviceLink: return "is a link to /dev/zero, out of the folder";
        case Hostile::Folder: return "is a folder, not a file. " + instead;
        case Hostile::Oversize: return refusalOf(kind);
        }
        return {};
    };
}
const auto batchRefusal = asATableOfTheBooks("It is not read as an e-file batch.");

/// The words of a reader of a name of the books given a colleague's link out of them, to `target`.
QString aLinkOutTo(const QString& target)
{
    return "is a link to " + target + ", out of the folder";
}

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> all{
        {"a saved e-file batch, backed up before it is changed", "BATCH1.1099", mostBatchBytes,
         [](BooksTest&, const QString& path) { return saidBy([&] { makeBackup(path); }); }, batchRefusal, false, "",
         true},
        {"a saved e-file batch, loaded", "BATCH2.1099", mostBatchBytes,
         [](BooksTest&, const QString& path) {
             pugi::xml_document document;
             const QString refusal = loadXml(document, path);
             return refusal.isEmpty() ? QString("loaded") : refusal;
         },
         batchRefusal, false, "", true},
        {"a saved e-file batch, summed up for its review", "BATCH3.W2", mostBatchBytes,
         [](BooksTest&, const QString& path) {
             QString refusal;
             return summariseBatch(path, true, &refusal) ? QString("summed up") : refusal;
         },
         batchRefusal, false, "", true},
        {"a vendor's notes", "NOTES/V0001", qint64(16) << 20,
         [](BooksTest& books, const QString&) { return saidBy([&] { NoteFile(books.dataPath(), "V0001").read(); }); },
         // NOTES is a folder that others write in: a link there is not followed at all.
         [](Hostile kind) {
             switch (kind) {
             case Hostile::Pipe: return QString("is no plain file but a pipe or a device.");
             case Hostile::DeviceLink: return QString("is a link, which is not followed here.");
             case Hostile::Folder: return QString("is a folder, not a file.");
             case Hostile::Oversize: return refusalOf(kind);
             }
             return QString();
         },
         false, "The notes are not shown, and the file is left as it is.", true},
        {"the installation's settings", "talvo.conf", qint64(1) << 20,
         [](BooksTest& books, const QString&) { return Installation(books.programPath()).refusal(); }, refusalOf, true,
         "Every setting of talvo.conf reads as empty until it is mended."},
        {"a page of the statement run, joined to the run's pages", "PAGE1.HTM", qint64(1) << 30,
         [](BooksTest& books, const QString& path) {
             return saidBy([&] { StatementFiles(books.dataPath()).append("PAGES.HTM", {path}); });
         }},
        {"the run's pages, stored as a statement", StatementFiles::pendingPages, qint64(1) << 30,
         [](BooksTest& books, const QString&) {
             return saidBy([&] { StatementFiles(books.dataPath()).createStoredStatement("OP2021-07-15", true); });
         },
         asATableOfTheBooks("The run's pages are not stored as a statement."), false, "", true},
        {"the pages of a run, laid out", "PAGE2.HTM", qint64(1) << 30,
         [](BooksTest&, const QString& path) { return saidBy([&] { HtmlPages({path}).hasPage(0); }); }},
        {"a statement file's lines", "OP2021-06-30.OPS", qint64(1) << 30,
         [](BooksTest&, const QString& path) { return saidBy([&] { readLines(path, 80); }); }, refusalOf, false, "",
         true},
        {"an e-mailed run, loaded", "file1.jib", 0,
         [](BooksTest& books, const QString& path) {
             return saidBy([&] { JIB_Emailer(books.session).email_LoadData(path); });
         },
         refusalOf, false, "", true},
        // The note of an update that was cut off is read as none.
        {"the note of an update cut off", StatementFiles::pendingUpdate, 0,
         [](BooksTest& books, const QString&) {
             return StatementFiles(books.dataPath()).readLines(StatementFiles::pendingUpdate).join('\n');
         },
         [](Hostile) { return QString(); }, false, "", true},
        {"a report layout", "HOSTILE.FRX", qint64(16) << 20,
         [](BooksTest&, const QString& path) { return saidBy([&] { readLayoutFile(path); }); }},
        // A picture that cannot be read leaves its place empty, as a missing one does, and says so there.
        {"a logo on a page", "LOGO.PNG", mostPictureBytes,
         [](BooksTest&, const QString& path) {
             QString refusal;
             return readPicture(path, &refusal).isNull() ? refusal : QString("a picture");
         },
         refusalOf, false, "Its place is left empty."},
        {"an attachment the user names", "STATEMENT.PDF", qint64(64) << 20,
         [](BooksTest&, const QString& path) {
             return saidBy([&] {
                 sendMail({.host = "127.0.0.1", .port = 9},
                          {.from = "a@example.com", .to = "b@example.com", .attachments = {path}});
             });
         }},
        {"a bought mailing list", "PI.TXT", qint64(256) << 20,
         [](BooksTest& books, const QString& path) {
             return saidBy([&] { b_Mail(books.session).convertPiData(path); });
         }},
        {"a document uploaded to the scans", "INVOICE.PDF", qint64(256) << 20,
         [](BooksTest& books, const QString& path) {
             return saidBy([&] {
                 Scanned(books.session).uploadDocument({"01", "V0001", "V", books.today, "7"}, path);
             });
         }},
        {"a blank IRS form, copied for filling", "F941.PDF", qint64(256) << 20,
         [](BooksTest& books, const QString&) {
             return saidBy([&] { FormFolders(books.session).copyBlank("F941.PDF", "x_F941.PDF", false); });
         },
         refusalOf, true},
        {"an archive, listed", "BACKUP.ZIP", 0,
         [](BooksTest&, const QString& path) { return saidBy([&] { Zippy::members(path); }); }},
        {"a table of the books", "HOSTILE.DBF", 0,
         [](BooksTest& books, const QString&) { return saidBy([&] { Directory(books.dataPath()).open("HOSTILE"); }); },
         [](Hostile kind) {
             return QString(kind == Hostile::Folder ? "Is a directory" : "is no plain file but a pipe or a device");
         },
         false, "", true},
    };
    return all;
}

class FilesRead : public BooksTest {
protected:
    FilesRead()
    {
        addMailingList(*this);
        QDir(dataPath()).mkpath("NOTES");
    }
};

TEST_F(FilesRead, EachReaderAnswersAPipeADeviceAFolderOrAnOversizeFileInWordsAtOnce)
{
    for (const Reader& reader : readers()) {
        for (const Hostile kind : {Hostile::Pipe, Hostile::DeviceLink, Hostile::Folder, Hostile::Oversize}) {
            if (kind == Hostile::Oversize && reader.most == 0) continue;
            SCOPED_TRACE(QString("%1, given %2").arg(reader.what, nameOf(kind)).toStdString());
            const QString path = (reader.inProgramDirectory ? programPath() : dataPath()) + '/' + reader.name;
            layHostile(path, kind, reader.most);
            const QString said = answerOf([&] { return reader.read(*this, path); });
            EXPECT_THAT(said.toStdString(), testing::HasSubstr(reader.expected(kind).toStdString()));
            EXPECT_THAT(said.toStdString(), testing::HasSubstr(reader.instead));
            EXPECT_THAT(said.toStdString(), testing::Not(testing::HasSubstr(".."))) << "a sentence ends once";
            for (const QString& left : {path, dataPath() + "/OP2021-07-15.OPS", dataPath() + "/OP2021-07-15.OPC"})
                removeHostile(left);
        }
    }
}

// Whoever may write the books may lay a link at any of their names to a file of the user's elsewhere, which he cannot
// read himself: each reader of a name of the books refuses it in words that say where it leads, and reads nothing of
// that file.
TEST_F(FilesRead, EachReaderOfTheBooksRefusesAColleaguesLinkOutOfThemInWords)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()) && desks::letWrite(dataPath() + "/NOTES"));
    const QString secret =
        desks::privateFolder(programPath() + "/mine", "private.txt", "secret words\n") + "/private.txt";
    QFile kept(secret);
    for (const Reader& reader : readers()) {
        if (!reader.ofTheBooks) continue;
        SCOPED_TRACE(reader.what);
        const QString path = dataPath() + '/' + reader.name;
        removeHostile(path);
        ASSERT_EQ(desks::linkAs(desks::deskB, secret, path), "");
        // A reader that takes no link at all, or reads what it refuses as nothing, says so in its own words.
        const QString own = reader.expected(Hostile::DeviceLink);
        const bool followsWithin = own.contains("/dev/zero") || own.contains("pipe or a device");
        const QString said = answerOf([&] { return reader.read(*this, path); });
        EXPECT_THAT(said.toStdString(), testing::HasSubstr((followsWithin ? aLinkOutTo(secret) : own).toStdString()));
        EXPECT_THAT(said.toStdString(), testing::Not(testing::HasSubstr("secret words")));
        for (const QString& left : {path, dataPath() + "/OP2021-07-15.OPS", dataPath() + "/OP2021-07-15.OPC"})
            removeHostile(left);
    }
    EXPECT_EQ(kept.size(), 13);
}

}  // namespace
}  // namespace talvo
