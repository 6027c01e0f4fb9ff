#include "books/masters/note_file.h"

#include "base/error.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "base/text.h"
#include "output/whole_file.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

constexpr qint64 mostNoteBytes = 16 << 20;

}  // namespace

QString NoteFile::pathOf(const QString& dataDirectory, const QString& name)
{
    // The name is made of typed codes, and a code may be "1/2".
    const QString plain = name.trimmed().replace('/', "%2F").replace('\\', "%5C").replace(':', "%3A");
    return isPlainFileName(plain) ? pathIn(pathIn(dataDirectory, "NOTES"), plain) : QString();
}

NoteFile::NoteFile(const QString& dataDirectory, const QString& name) : path_(pathOf(dataDirectory, name))
{
    if (path_.isEmpty()) throw Error(QString(R"("%1" cannot be the name of a notes file.)").arg(name));
    const QString folder = pathIn(dataDirectory, "NOTES");
    if (!makeFolders(folder)) throw Error(QString("The folder %1 cannot be created.").arg(folder));
    if (!QFile::exists(path_)) write("--Add Notes Here---");
}

QString NoteFile::read() const
{
    // Anyone may lay a file at a note's name; a pipe or a device there must not hold the program up.
    QByteArray bytes;
    try {
        bytes = readPlainFile(path_, mostNoteBytes);
    } catch (const FileRefused& refused) {
        // The words say what lies there: a pipe, a folder, or a file past the bound.
        throw Error(refused.message() + "  The notes are not shown, and the file is left as it is.");
    }
    return fromCodePage(bytes.toStdString()).replace("\r\n", "\n");
}

void NoteFile::write(const QString& text) const
{
    writeWholeFile(path_, toCodePage(text).replace("\n", "\r\n"));
}

}  // namespace talvo
