// The files that the program writes at names of its own choosing in the data and program folders: a link or a pipe
// that lies at such a name is replaced by the program's file, never written through, added to or waited on.
#include "books/payroll/federal_form_files.h"
#include "books/statements/statement_files.h"
#include "outside/zippy.h"
#include "support/files.h"
#include "support/test_books.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

class FilesInPlace : public BooksTest {
protected:
    /// What a writer writes at `path`, and what the file there must hold afterwards.
    struct Writer {
        const char* kind;
        QString path;
        std::function<void()> write;
        QByteArray written;
    };

    std::vector<Writer> writers()
    {
        const QString part = putFile(work_.filePath("part.TMP"), "<P>the run's pages</P>");
        const QString blank = putFile(QDir(programPath()).filePath("f941.pdf"), "%PDF-1.4 the blank form");
        putFile(work_.filePath("doi.dbf"), "the interests of the backup");
        Zippy(progress).zip({work_.filePath("doi.dbf")}, work_.filePath("backup.zip"));
        const QString restored = QDir(dataPath()).filePath("DOIBACK");
        QDir().mkpath(restored);
        return {
            {"a file written whole (a form's data)", QDir(dataPath()).filePath("F941_01_26_2.xfdf"),
             [this] { FormFolders(session).writeData("F941_01_26_2.xfdf", "<xfdf>the form</xfdf>"); },
             "<xfdf>the form</xfdf>"},
            {"a file added to (the pending run's pages)", QDir(dataPath()).filePath(StatementFiles::pendingPages),
             [this, part] { StatementFiles(dataPath()).append(StatementFiles::pendingPages, {part}); },
             "<P>the run's pages</P>"},
            {"a copy of a blank form", QDir(dataPath()).filePath("f941_01.pdf"),
             [this] { FormFolders(session).copyBlank("f941.pdf", "f941_01.pdf"); }, "%PDF-1.4 the blank form"},
            {"a kept copy of a blank form", QDir(dataPath()).filePath("f940_01.pdf"),
             [this] { FormFolders(session).copyBlank("f941.pdf", "f940_01.pdf", true); }, "%PDF-1.4 the blank form"},
            {"a member unpacked from an archive", QDir(restored).filePath("doi.dbf"),
             [this, restored] {
                 Zippy(progress).unzipx(work_.filePath("backup.zip"), restored, "doi.*", Zippy::Holds::Backup);
             },
             "the interests of the backup"},
        };
    }

    QTemporaryDir work_;
    QTemporaryDir user_;
};

TEST_F(FilesInPlace, ALinkOrAPipeAtTheNameIsReplacedAndTheUsersFileIsLeftAsItWas)
{
    const QString users = putFile(user_.filePath("letter.txt"), "the user's own letter\n");
    const struct {
        const char* laid;
        std::function<void(const QString& at)> lay;
    } laid[] = {
        {"a link to a file of the user's", [&](const QString& at) { ASSERT_TRUE(QFile::link(users, at)); }},
        {"a link that leads nowhere yet",
         [&](const QString& at) { ASSERT_TRUE(QFile::link(user_.filePath("new.txt"), at)); }},
        {"a pipe", [](const QString& at) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); }},
    };
    for (const Writer& writer : writers()) {
        for (const auto& l : laid) {
            SCOPED_TRACE(std::string(writer.kind) + ", " + l.laid);
            putFile(users, "the user's own letter\n");
            QFile::remove(user_.filePath("new.txt"));
            QFile::remove(writer.path);
            l.lay(writer.path);
            alarm(20);  // A pipe opened for writing would wait for a reader for good.
            writer.write();
            const QFileInfo at(writer.path);
            if (at.isFile() && !at.isSymLink())
                EXPECT_EQ(fileContent(writer.path), writer.written);
            else
                ADD_FAILURE() << "the program's file is not in place";
            EXPECT_EQ(fileContent(users), "the user's own letter\n");
            EXPECT_FALSE(QFileInfo::exists(user_.filePath("new.txt")));
            alarm(0);
        }
        QFile::remove(writer.path);
    }
    // Nothing written beside the names is left.
    for (const QString& folder : {dataPath(), QDir(dataPath()).filePath("DOIBACK")})
        EXPECT_EQ(QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList())
            << folder.toStdString();
}

}  // namespace
}  // namespace talvo
