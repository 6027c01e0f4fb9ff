#include "books/efile/magnetic_media.h"

#include "catalogue/tran.h"
#include "support/test_books.h"
#include "xbase/file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

namespace talvo {
namespace {

using testing::HasSubstr;

class MagneticMediaTest : public BooksTest {
protected:
    MagneticMediaTest() { session.closeTables(); }

    /// Every entry under the data folder by its path there: a digest of a file's bytes, or where a link leads.
    std::map<QString, QString> books() const
    {
        std::map<QString, QString> entries;
        const QDir folder(dataPath());
        for (QDirIterator all(dataPath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDirIterator::Subdirectories);
             all.hasNext();) {
            const QFileInfo entry(all.next());
            QFile file(entry.filePath());
            entries[folder.relativeFilePath(entry.filePath())] =
                entry.isSymLink() ? "-> " + entry.symLinkTarget()
                : entry.isDir()   ? QString("folder")
                : file.open(QIODevice::ReadOnly)
                    ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(12)
                    : QString("unreadable");
        }
        return entries;
    }

    std::optional<QString> save(const QString& name)
    {
        return saveMagneticMedia(session, QString::fromLatin1(media.toBase64()),
                                 {.state = "OK", .form = "1099-MISC", .filename = name});
    }

    const QByteArray media{"1099 OK 2021\r\npayees"};
};

TEST_F(MagneticMediaTest, ANameOfTheBooksOrWithAControlCharacterSavesNothingAndSaysWhy)
{
    for (const QString& name :
         {QString("TRAN.DBF"), QString("tran.dbf"), QString("TALVO.LCK"), QString("PAYREST.RUN"), QString("Cust.cdx"),
          QString("bakdat.fxp"), QString("june.OPC"), QString("OK1099.TXT\n"), QString("OK\x1b.TXT"),
          QString("TRAN.DBF") + QChar::Null + ".TXT", QString("SCANS"), QString("notes"), QString(".."),
          QString("OUT/.")}) {
        const auto before = books();
        EXPECT_EQ(save(name), std::nullopt) << name.toStdString();
        EXPECT_EQ(books(), before) << name.toStdString();
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), HasSubstr("Nothing has been saved"));
        EXPECT_THAT(shown.toStdString(),
                    testing::AnyOf(HasSubstr("is a file of the books and cannot be written over"),
                                   HasSubstr("holds a control character"), HasSubstr("is a folder, not a file"),
                                   HasSubstr("whose files the books keep")));
        EXPECT_THAT(shown.toStdString(), testing::Not(HasSubstr("Magnetic Media has been saved")));
    }
    EXPECT_NO_THROW(session.select(tran::table)) << "the ledger still opens";
}

TEST_F(MagneticMediaTest, AnOrdinaryNameIsSavedAndALinkLeftWhereItIsStagedLeadsNowhere)
{
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const QString target = QDir(dataPath()).filePath("OK1099.TXT");
    const QString staged = QDir(dataPath()).filePath(stagingName("OK1099.TXT"));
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
    EXPECT_FALSE(QFileInfo(staged).exists() || QFileInfo(staged).isSymLink());
}

/// Lays a link to the ledger at a name that is cleared for staging, the moment it is cleared, as another program
/// racing the save would.
class RacingDisk : public Disk {
public:
    explicit RacingDisk(QString ledger) : ledger_(std::move(ledger)) { use(this); }
    RacingDisk(const RacingDisk&) = delete;
    ~RacingDisk() override { use(nullptr); }

    int removeAt(int folder, const QString& path) override
    {
        const int done = Disk::removeAt(folder, path);
        const int cause = errno;
        if (path.endsWith(stagingName("OK1099.TXT"))) QFile::link(ledger_, path);
        errno = cause;
        return done;
    }

private:
    QString ledger_;
};

TEST_F(MagneticMediaTest, ALinkLaidWhereTheFileIsStagedIsNotWrittenThroughAndTheSaveFailsInWords)
{
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const auto before = books();
    {
        const RacingDisk racing(ledger);
        EXPECT_EQ(save("OK1099.TXT"), std::nullopt);
    }
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(), HasSubstr("OK1099.TXT could not be written, and is as it was"));
    EXPECT_THAT(shown.toStdString(), testing::Not(HasSubstr("has been saved")));
    QFile::remove(QDir(dataPath()).filePath(stagingName("OK1099.TXT")));
    EXPECT_EQ(books(), before);
    EXPECT_NO_THROW(session.select(tran::table)) << "the ledger still opens";
}

}  // namespace
}  // namespace talvo
