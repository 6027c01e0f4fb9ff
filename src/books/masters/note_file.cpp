#include "books/masters/note_file.h"

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "xbase/errors.h"
#include "xbase/tables/directory.h"

#include <QRegularExpression>

#include <vector>

namespace talvo {
namespace {

constexpr qint64 mostNoteBytes = 16 << 20;
constexpr char newNote[] = "--Add Notes Here---";

/// A name that reads as a path out of the folder: from its root or a drive, or up through "..".
bool leadsOut(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.startsWith('/') || trimmed.startsWith('\\') || (trimmed.size() > 1 && trimmed[1] == ':')) return true;
    return trimmed.split(QRegularExpression(R"([/\\])")).contains("..");
}

/// The name of the file of notes of `name`, a plain name in the folder; empty when `name` cannot be one.
QString plainNameOf(const QString& name)
{
    if (leadsOut(name)) return {};
    // The name is made of typed codes, and a code may be "1/2".
    const QString plain = name.trimmed().replace('/', "%2F").replace('\\', "%5C").replace(':', "%3A");
    return isPlainFileName(plain) ? plain : QString();
}

QString checkedName(const QString& name)
{
    const QString plain = plainNameOf(name);
    if (plain.isEmpty())
        throw Error(QString(R"("%1" cannot be the name of a notes file: notes are kept in the folder NOTES of the )"
                            R"(books alone.)")
                        .arg(name.trimmed()));
    return plain;
}

}  // namespace

QString NoteFile::nameOf(const QString& name)
{
    return plainNameOf(name);
}

QString NoteFile::pathOf(const QString& dataDirectory, const QString& name)
{
    const QString plain = plainNameOf(name);
    return plain.isEmpty() ? QString() : pathIn(pathIn(dataDirectory, "NOTES"), plain);
}

HeldFolder NoteFile::folderOf(const QString& dataDirectory)
{
    const HeldFolder books = HeldFolder::reached(dataDirectory);
    return books.keptFolder(books.spelled("NOTES"));
}

std::optional<HeldFolder> NoteFile::existingFolderOf(const QString& dataDirectory)
{
    const HeldFolder books = HeldFolder::reached(dataDirectory);
    const QString name = books.spelled("NOTES");
    if (books.kindOf(name) == EntryKind::None) return std::nullopt;
    return books.keptFolder(name);
}

NoteFile::NoteFile(const QString& dataDirectory, const QString& name)
    : books_(dataDirectory), readOnly_(Directory(dataDirectory).mayOnlyRead()), folder_(folderOf(dataDirectory)),
      name_(folder_.spelled(checkedName(name)))
{
    if (!readOnly_ && folder_.kindOf(name_) == EntryKind::None) write(newNote);
}

QString NoteFile::read() const
{
    // Anyone may lay a file at a note's name; a pipe or a device there must not hold the program up, and a link
    // there is not followed. The words say what lies there, and what was done instead.
    constexpr char instead[] = "  The notes are not shown, and the file is left as it is.";
    std::optional<File> file;
    try {
        file = folder_.openPlain(name_);
    } catch (const TableError& refused) {
        throw Error(refused.message() + instead);
    }
    if (!file && readOnly_) return newNote;
    if (!file) throw Error(QString("%1 cannot be read: it is not there.").arg(folder_.filePath(name_)));
    const Offset size = file->version().size;
    if (size > mostNoteBytes)
        throw Error(QString("%1 is larger than %2, so it is not a plain file of notes.")
                        .arg(folder_.filePath(name_), sizeInWords(mostNoteBytes)) +
                    instead);
    std::vector<char> bytes(static_cast<size_t>(size));
    file->read(0, bytes);
    return fromCodePage(std::string(bytes.data(), bytes.size())).replace("\r\n", "\n");
}

void NoteFile::write(const QString& text) const
{
    if (readOnly_) throw TableError(TableFault::ReadOnly, readOnlyRefusal(books_));
    const std::string bytes = toCodePage(text).replace("\n", "\r\n").toStdString();
    replaceWhole(folder_, name_, bytes);
}

}  // namespace talvo
