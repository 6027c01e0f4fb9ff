/*
 * Saves a small file through saveMagneticMedia into the data folder of test books, and checks the
 * path it answers, the bytes on disk and the words shown. books() pictures the whole folder, so
 * that comparing it before and after a save reveals a change to any other file. SwappingDisk and
 * RacingDisk stand in for the disk while they live and alter the folder in the middle of a save,
 * between the judging of the name and the writing.
 */
#include "books/efile/magnetic_media.h"

#include "catalogue/tran.h"
#include "support/test_books.h"
#include "xbase/files/file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

#include <sys/stat.h>

namespace talvo {
namespace {

using testing::HasSubstr;

class MagneticMediaTest : public BooksTest {
protected:
    MagneticMediaTest()
    {
        // The tables are closed before the tests read, link to or move the files beneath them. The
        // pipe serves the last of the refused names.
        session.closeTables();
        EXPECT_EQ(::mkfifo(QFile::encodeName(QDir(dataPath()).filePath("PIPE.TXT")).constData(), 0600), 0);
    }

    /// Every entry under the data folder by its path there: a digest of a file's bytes, or where a link leads.
    std::map<QString, QString> books() const
    {
        std::map<QString, QString> entries;
        const QDir folder(dataPath());
        // System brings in pipes and links that lead nowhere, which a plain listing would pass
        // over.
        for (QDirIterator all(dataPath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDirIterator::Subdirectories);
             all.hasNext();) {
            const QFileInfo entry(all.next());
            QFile file(entry.filePath());
            // The order matters. A link is asked about first, because isDir and isFile answer for
            // its target. A pipe is told apart before the open, which would wait for a writer.
            entries[folder.relativeFilePath(entry.filePath())] =
                entry.isSymLink() ? "-> " + entry.symLinkTarget()
                : entry.isDir()   ? QString("folder")
                : !entry.isFile() ? QString("pipe")
                : file.open(QIODevice::ReadOnly)
                    ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(12)
                    : QString("unreadable");
        }
        return entries;
    }

    // Answers the path of the saved file, or nothing if it was refused or failed. The words shown
    // stay in `dialogs` until a test takes them.
    std::optional<QString> save(const QString& name)
    {
        return saveMagneticMedia(session, QString::fromLatin1(media.toBase64()),
                                 {.state = "OK", .form = "1099-MISC", .filename = name});
    }

    // The carriage return would reveal a write that alters line ends.
    const QByteArray media{"1099 OK 2021\r\npayees"};
};

TEST_F(MagneticMediaTest, ANameOfTheBooksOrWithAControlCharacterSavesNothingAndSaysWhy)
{
    // The names cover files of the books in either case, folders, control characters and marks
    // that change how a name is displayed. The null is added as a QChar because a literal would
    // end at it; a system call given that name would likewise stop at "TRAN.DBF".
    for (const QString& name :
         {QString("TRAN.DBF"), QString("tran.dbf"), QString("TALVO.LCK"), QString("PAYREST.RUN"), QString("Cust.cdx"),
          QString("bakdat.fxp"), QString("june.OPC"), QString("OK1099.TXT\n"), QString("OK\x1b.TXT"),
          QString("TRAN.DBF") + QChar::Null + ".TXT", QString("SCANS"), QString("notes"), QString(".."),
          QString("OUT/."), QString("TRAN.\u202EFBD."), QString("OK\u2028.TXT"), QString("\u2066OK.TXT"),
          QString("PIPE.TXT")}) {
        // The picture is taken anew for each name, so a change is reported against the name that
        // caused it.
        const auto before = books();
        EXPECT_EQ(save(name), std::nullopt) << name.toStdString();
        EXPECT_EQ(books(), before) << name.toStdString();
        // Taking the words on each pass keeps those of one name from answering for the next.
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), HasSubstr("Nothing has been saved"));
        // Any one of these reasons will do; which name gets which is not checked.
        EXPECT_THAT(shown.toStdString(),
                    testing::AnyOf(HasSubstr("is a file of the books and cannot be written over"),
                                   HasSubstr("holds a control character"), HasSubstr("is a folder, not a file"),
                                   HasSubstr("whose files the books keep"), HasSubstr("is not a plain file")));
        EXPECT_THAT(shown.toStdString(), testing::Not(HasSubstr("Magnetic Media has been saved")));
    }
    EXPECT_NO_THROW(session.select(tran::table)) << "the ledger still opens";
}

TEST_F(MagneticMediaTest, AnOrdinaryNameIsSavedAndALinkLeftWhereItIsStagedLeadsNowhere)
{
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const QString target = QDir(dataPath()).filePath("OK1099.TXT");
    const QString staged = QDir(dataPath()).filePath(stagingName("OK1099.TXT"));
    // Writing through this link would change the ledger, so its bytes are compared before and
    // after, and the link must be gone at the end.
    ASSERT_TRUE(QFile::link(ledger, staged));
    QFile read(ledger);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray before = read.readAll();
    read.close();

    EXPECT_EQ(save("OK1099.TXT"), target);
    EXPECT_EQ(dialogs.takeShown(), QStringList{"Magnetic Media has been saved to " + target +
                                               ".  You will need to copy it to floppy disk or CD before sending."});
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), media);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), before);
    // exists() follows a link and is false for one that leads nowhere, so the link itself is asked
    // about too.
    EXPECT_FALSE(QFileInfo(staged).exists() || QFileInfo(staged).isSymLink());
}

TEST_F(MagneticMediaTest, ALongNameIsSavedAndAFormatCharacterInItIsShown)
{
    // 251 letters and the ending make 255, the most that common Linux file systems take. The
    // staging name must fit in that as well, so it cannot simply be the name with something added.
    const QString longest = QString(251, 'A') + ".TXT";
    const QString staged = QDir(dataPath()).filePath(stagingName(longest));
    // What a save cut off before its rename left behind.
    QFile leftover(staged);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_EQ(save(longest), QDir(dataPath()).filePath(longest));
    EXPECT_FALSE(QFileInfo::exists(staged));
    // Drops the words of the first save, so that only the second is judged below.
    dialogs.takeShown();

    EXPECT_EQ(save("OK\u200B1099.TXT"), QDir(dataPath()).filePath("OK\u200B1099.TXT"));
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                HasSubstr("Magnetic Media has been saved to " + dataPath().toStdString() + "/OK\\u200B1099.TXT."));
}

/// Moves the data folder aside the moment the file is about to be staged, once the name was judged, and lays a link to
/// its automatic backups in its place, until the file has taken its name: as someone who may rename entries in the
/// folder above would, so that a write by the path would land among the backups.
class SwappingDisk : public Disk {
public:
    // The disk in use is this very object, so it must outlive the save and cannot be copied: a
    // copy's end would take it out of use.
    explicit SwappingDisk(QString books) : books_(std::move(books)) { use(this); }
    SwappingDisk(const SwappingDisk&) = delete;
    ~SwappingDisk() override
    {
        // The plain disk is back first, then the folder, in case no rename ever put it back.
        use(nullptr);
        putBack();
    }

    // Made by its path or in an open folder, renamed either way.
    int createNew(const QString& path) override { return swap(), Disk::createNew(path); }
    // The comma makes the swap happen before the file is created.
    int createNewAt(int folder, const QString& path) override { return swap(), Disk::createNewAt(folder, path); }
    // The rename is done while the link is still in place, and only then does the folder return.
    int rename(const QString& from, const QString& to) override { return putBackAfter(Disk::rename(from, to)); }
    int renameAt(int folder, const QString& from, const QString& to) override
    {
        return putBackAfter(Disk::renameAt(folder, from, to));
    }

    // Stays true after the folder is back, so there is one swap at most and the test can tell that
    // it took place.
    bool swapped_ = false;

private:
    QString aside() const { return books_ + ".aside"; }
    void swap()
    {
        if (!swapped_ && QDir().rename(books_, aside()) && QFile::link(aside() + "/AutoBack", books_)) swapped_ = true;
    }
    int putBackAfter(int done)
    {
        // putBack may change errno, and the caller needs the cause of a failed rename.
        const int cause = errno;
        putBack();
        errno = cause;
        return done;
    }
    void putBack()
    {
        // Only a link is removed, never a real folder, so a second call does nothing.
        if (QFileInfo(books_).isSymLink() && QFile::remove(books_)) QDir().rename(aside(), books_);
    }

    QString books_;
};

TEST_F(MagneticMediaTest, TheFileIsSavedInTheDataFolderThatWasJudgedThoughALinkTakesItsPlaceMeanwhile)
{
    const QString archived = QDir(dataPath()).filePath("AutoBack/OK1099.TXT");
    // The backup has the same name as the file to be saved, so a write that followed the link
    // would show as a changed digest or a new entry.
    ASSERT_TRUE(QDir(dataPath()).mkpath("AutoBack"));
    QFile backup(archived);
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("the automatic backup's own");
    backup.close();
    const auto before = books();
    {
        // The block ends the swapping before the folder is looked at again.
        SwappingDisk swapping(dataPath());
        EXPECT_EQ(save("OK1099.TXT"), QDir(dataPath()).filePath("OK1099.TXT"));
        EXPECT_TRUE(swapping.swapped_) << "the folder was swapped while the file was written";
    }
    ASSERT_FALSE(QFileInfo(dataPath()).isSymLink());
    QFile saved(QDir(dataPath()).filePath("OK1099.TXT"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), media);
    auto after = books();
    // Taking out the one new file must leave exactly the earlier picture.
    EXPECT_EQ(after.erase("OK1099.TXT"), 1u);
    EXPECT_EQ(after, before) << "the backups and every other file are as they were";
    EXPECT_NO_THROW(session.select(tran::table)) << "the ledger still opens";
}

/// Lays a link to the ledger at the name where the file is to be staged, the moment before it is made, as another
/// program racing the save would.
class RacingDisk : public Disk {
public:
    explicit RacingDisk(QString ledger) : ledger_(std::move(ledger)) { use(this); }
    RacingDisk(const RacingDisk&) = delete;
    ~RacingDisk() override { use(nullptr); }

    int createNewAt(int folder, const QString& path) override
    {
        // Only the start of the name is compared, so a staging name with something after it gets
        // its link too.
        if (path.section('/', -1).startsWith(stagingName("OK1099.TXT"))) QFile::link(ledger_, path);
        return Disk::createNewAt(folder, path);
    }

private:
    QString ledger_;
};

TEST_F(MagneticMediaTest, ALinkLaidWhereTheFileIsStagedIsNotWrittenThroughAndTheSaveFailsInWords)
{
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const auto before = books();
    {
        // The link is laid at each attempt to stage the file, so trying again under another such
        // name does not help, and the save has to give up.
        const RacingDisk racing(ledger);
        EXPECT_EQ(save("OK1099.TXT"), std::nullopt);
    }
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(), HasSubstr("OK1099.TXT could not be written, and is as it was"));
    EXPECT_THAT(shown.toStdString(), testing::Not(HasSubstr("has been saved")));
    // These links were laid by RacingDisk, so they are cleared before the comparison. Removing a
    // link leaves the ledger it leads to.
    for (const QString& link :
         QDir(dataPath()).entryList({stagingName("OK1099.TXT") + '*'}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(QDir(dataPath()).filePath(link));
    EXPECT_EQ(books(), before);
    EXPECT_NO_THROW(session.select(tran::table)) << "the ledger still opens";
}

}  // namespace
}  // namespace talvo
