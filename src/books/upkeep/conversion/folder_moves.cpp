#include "books/upkeep/conversion/folder_moves.h"

#include "base/error.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "books/upkeep/gate/places.h"
#include "xbase/files/opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr const char* replacingMark = replacingMarkName;

/// The path of `name` in the held folder, which leads there whatever becomes of the folder's own path.
QString at(const HeldFolder& folder, const QString& name)
{
    return folder.heldPath() + '/' + name;
}

/// Every entry of the folder, hidden ones too, none followed.
QStringList namesIn(const HeldFolder& folder)
{
    QStringList names;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(QFile::encodeName(folder.heldPath()).toStdString(), failure), end;
         !failure && entry != end; entry.increment(failure))
        names << QFile::decodeName(entry->path().filename().c_str());
    return names;
}

/// The folder at `name` in `parent`, held, where a folder lies there now and not a link.
std::optional<HeldFolder> folderAt(const HeldFolder& parent, const QString& name)
{
    if (parent.kindOf(name) != EntryKind::Folder) return std::nullopt;
    try {
        HeldFolder folder = HeldFolder::reached(at(parent, name));
        // What was opened is what lay there a moment before, not a link laid since.
        if (parent.identityOf(name) != folder.identity()) return std::nullopt;
        return folder;
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// What a mark of the conversion's says: the work folder that laid it, and the folder whose place those books take,
/// where there was one, with the token that the conversion kept in that folder before the move. A file at a mark's
/// name that says anything else (the user's, or one laid by another) is no mark.
struct Mark {
    FileIdentity work;
    std::optional<FileIdentity> replaced;
    QByteArray token;  ///< Empty in a mark of the earlier form, which proves nothing.
};

QByteArray named(const FileIdentity& folder)
{
    return QByteArray::number(folder.device) + ':' + QByteArray::number(folder.inode);
}

/// `talvo WORK`, and once the books are to take a place `talvo WORK REPLACED TOKEN`, `-` for a folder that was none.
QByteArray markText(const Mark& mark)
{
    QByteArray text = "talvo " + named(mark.work);
    if (!mark.token.isEmpty())
        text += ' ' + (mark.replaced ? named(*mark.replaced) : QByteArray("-")) + ' ' + mark.token;
    return text + '\n';
}

std::optional<FileIdentity> identityNamed(const QByteArray& text)
{
    const QList<QByteArray> numbers = text.split(':');
    bool device = false;
    bool inode = false;
    if (numbers.size() != 2) return std::nullopt;
    const FileIdentity found{numbers[0].toULongLong(&device), numbers[1].toULongLong(&inode)};
    return device && inode ? std::optional(found) : std::nullopt;
}

bool isToken(const QByteArray& text)
{
    static const QRegularExpression digits("^[0-9a-f]{32}$");
    return digits.match(QString::fromLatin1(text)).hasMatch();
}

/// The words of a small file of the program's own at `name`: none for anything but a plain file.
QList<QByteArray> wordsAt(const HeldFolder& folder, const QString& name)
{
    if (folder.kindOf(name) != EntryKind::Plain) return {};
    return readSmallBooksFile(at(folder, name), 256).value_or(QByteArray()).trimmed().split(' ');
}

/// The mark `name` of the folder, where it is one that the conversion laid in that very folder, of either form.
std::optional<Mark> markIn(const HeldFolder& folder, const QString& name)
{
    const QList<QByteArray> parts = wordsAt(folder, name);
    if (parts.size() < 2 || parts.size() > 4 || parts[0] != "talvo") return std::nullopt;
    const std::optional<FileIdentity> work = identityNamed(parts[1]);
    if (!work || *work != folder.identity()) return std::nullopt;
    Mark mark{*work, std::nullopt, {}};
    if (parts.size() == 4) {
        if (!isToken(parts[3])) return std::nullopt;
        mark.token = parts[3];
        if (parts[2] == "-") return mark;
    }
    if (parts.size() >= 3 && !(mark.replaced = identityNamed(parts[2]))) return std::nullopt;
    return mark;
}

/// The token that a conversion kept in `folder`, whose place its books take; it names that very folder.
std::optional<QByteArray> tokenIn(const HeldFolder& folder)
{
    const QList<QByteArray> parts = wordsAt(folder, replacedMarkName);
    if (parts.size() != 3 || parts[0] != "talvo" || identityNamed(parts[1]) != folder.identity() || !isToken(parts[2]))
        return std::nullopt;
    return parts[2];
}

/// Whether the mark is the conversion's own for the folder `old`: it names that folder, and its token is the one that
/// the conversion kept there, where only the one who may write that folder could lay it.
bool proves(const Mark& mark, const HeldFolder& old)
{
    return !mark.token.isEmpty() && mark.replaced == old.identity() && tokenIn(old) == mark.token;
}

QByteArray newToken()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

/// What the start says of a mark that proves nothing, and does.
QString unprovenWords(const QString& mark)
{
    return QString("%1 says that a conversion was putting its books in place there when it was cut off, but nothing "
                   "proves that the conversion laid it: it may be of an earlier release, or laid by another.  Nothing "
                   "was moved or removed for it.  Where a conversion into this folder was cut off, convert the "
                   "earlier edition's books again with Tools, Convert a Veldmarsh Orvantis Edition Data Directory; "
                   "otherwise remove the file.")
        .arg(QDir::toNativeSeparators(mark));
}

/// Gives each file of the books in `fresh` the group and rights that it takes in `old`, whose place they take
/// (`giveSharedRights`): those of the file of its name there, else those of the books there, else those of the folder,
/// with the entries that the folder's default access list gives a new file there. A file kept private stays so, and the
/// marks of the move are left as they are.
void giveFilesRightsIn(const HeldFolder& old, const HeldFolder& fresh)
{
    const int folder = ::open(QFile::encodeName(old.heldPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    for (const QString& name : namesIn(fresh)) {
        if (name == replacingMark || name == replacedMarkName || fresh.kindOf(name) != EntryKind::Plain) continue;
        const int made = ::open(QFile::encodeName(at(fresh, name)).constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat status {};
        // A file there that this user may not write lends none, and is replaced all the same, as the whole folder
        // is: the new one has the rights of new books there.
        if (made >= 0 && ::fstat(made, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 077) != 0 &&
            giveSharedRightsOfMoved(folder, old.spelled(name), made, old.filePath(name)))
            static_cast<void>(giveSharedRightsOfMoved(folder, QString(), made, old.filePath(name)));
        if (made >= 0) ::close(made);
    }
    ::close(folder);
}

/// Gives `fresh` the rights of `old`, whose place it is to take, and its files those that they take there: why it
/// cannot take that place, where the group would lose its rights.
std::optional<QString> takeRightsOf(const HeldFolder& old, const HeldFolder& fresh)
{
    giveFilesRightsIn(old, fresh);
    return takeFolderRightsOf(old.heldPath(), fresh.heldPath());
}

/// Through the file layer, so that a copy is written as the tables are.
std::optional<QString> copyFile(const QString& from, const QString& to)
{
    // Only a plain file is read: a pipe laid at the name since it was listed would never end, and wait for a writer.
    const int descriptor = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0)
        return QString("File '%1' cannot be read: %2.").arg(from, QString::fromLocal8Bit(strerror(errno)));
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return QString("File '%1' is not a plain file and cannot be copied.").arg(from);
    }
    QFile source;
    if (!source.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return source.errorString();
    }
    try {
        File copy = File::create(to);
        copy.truncate(0);
        Offset offset = 0;
        for (QByteArray chunk; !(chunk = source.read(1 << 20)).isEmpty(); offset += chunk.size())
            copy.write(offset, std::string_view(chunk.constData(), chunk.size()));
        if (source.error() != QFileDevice::NoError) return source.errorString();
    } catch (const Error& error) {
        return error.message();
    }
    // The copy has the rights of the folder's users (`giveSharedRights`); a private file stays private, and a program
    // carried over still starts for those who may read it. A file system that keeps no modes refuses to take one,
    // which costs the copy nothing.
    struct stat made {};
    if (::stat(QFile::encodeName(to).constData(), &made) == 0) {
        const mode_t origin = status.st_mode & 0777;
        mode_t mode = (origin & 077) == 0 ? origin : made.st_mode & 0777;
        mode |= origin & S_IXUSR;
        if (mode & S_IRGRP) mode |= origin & S_IXGRP;
        if (mode & S_IROTH) mode |= origin & S_IXOTH;
        ::chmod(QFile::encodeName(to).constData(), mode);
    }
    return std::nullopt;
}

QString asideName(const QString& name)
{
    return name + ".talvo-replaced";
}

/// An entry of the old folder that could not be moved into the new books, and why.
struct Unmoved {
    QString name;
    QString why;
};

/// Moves every entry of `old` that `fresh` does not replace into `fresh`, as it is, then removes the rest of `old`'s
/// files. A folder at a name of the new books stays in `old`, which then stays too. Where an entry cannot be moved (a
/// full disk has no room for the name), those moved go back and nothing is removed: the entry that stayed, and why.
std::optional<Unmoved> keepEntries(const HeldFolder& old, const HeldFolder& fresh, const QStringList& dropped)
{
    const QStringList replaced = namesIn(fresh) + dropped;
    QStringList gone;
    QStringList moved;
    for (const QString& name : namesIn(old)) {
        // The token goes last of all, with the folder, once nothing of it is left to finish.
        if (name == replacedMarkName) continue;
        if (replaced.contains(name, Qt::CaseInsensitive)) {
            gone << name;
        } else if (Disk::current().rename(at(old, name), at(fresh, name)) == 0) {
            moved << name;
        } else {
            const Unmoved unmoved{name, QString::fromLocal8Bit(strerror(errno))};
            for (const QString& back : moved) Disk::current().rename(at(fresh, back), at(old, back));
            return unmoved;
        }
    }
    // The old books go last, once all that is kept is in the new ones.
    for (const QString& name : gone)
        if (old.kindOf(name) != EntryKind::Folder) Disk::current().remove(at(old, name));
    return std::nullopt;
}

/// Whether the held folder and each of `names` in it, none of them followed, are this user's own.
bool ownedHere(const HeldFolder& folder, const QStringList& names)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder.heldPath()).constData(), &status) != 0 || status.st_uid != ::geteuid())
        return false;
    for (const QString& name : names)
        if (::lstat(QFile::encodeName(at(folder, name)).constData(), &status) != 0 || status.st_uid != ::geteuid())
            return false;
    return true;
}

/// Removes the emptied folder `name` of `parent` where it is still `folder`.
void removeEmptied(const HeldFolder& parent, const QString& name, const HeldFolder& folder)
{
    if (parent.identityOf(name) == folder.identity()) QDir(parent.heldPath()).rmdir(name);
}

/// Once all that the old folder `oldName` kept is in the new books: the mark goes, then the token, then the folder, so
/// that at any moment the token is there for as long as a mark names it.
void finishMove(const HeldFolder& parent, const QString& oldName, const HeldFolder& old, const HeldFolder& fresh)
{
    fresh.remove(replacingMarkName);
    old.remove(replacedMarkName);
    removeEmptied(parent, oldName, old);
}

/// A folder that a move cut off at its last steps left holding only its token, which names it.
bool holdsOnlyItsToken(const HeldFolder& folder)
{
    return namesIn(folder) == QStringList{replacedMarkName} && tokenIn(folder);
}

QString changedWords(const QString& folder)
{
    return QString("The folder %1 is no longer the folder that was chosen: it was moved, or another folder or a link "
                   "was put in its place, while the books were made.  Nothing was put there; choose the folder "
                   "again.")
        .arg(QDir::toNativeSeparators(folder));
}

}  // namespace

HeldTarget holdTarget(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(path));
    HeldTarget target{HeldFolder::open(info.path()), info.fileName(), std::nullopt};
    switch (target.parent.kindOf(target.name)) {
    case EntryKind::None: break;
    case EntryKind::Folder:
        target.folder = folderAt(target.parent, target.name);
        if (target.folder) break;
        [[fallthrough]];
    case EntryKind::Link: throw Error(changedWords(target.path()));
    default:
        throw Error(
            QString("%1 is a file, not a folder, and cannot be used.").arg(QDir::toNativeSeparators(target.path())));
    }
    return target;
}

QString changeOf(const HeldTarget& target)
{
    // The target's path must still lead to the held folders, or the books would be shown where they are not.
    try {
        if (HeldFolder::open(target.parent.path()).identity() != target.parent.identity())
            return changedWords(target.path());
    } catch (const Error&) {
        return changedWords(target.path());
    }
    const bool same = target.folder ? target.parent.kindOf(target.name) == EntryKind::Folder &&
                                          target.parent.identityOf(target.name) == target.folder->identity()
                                    : target.parent.kindOf(target.name) == EntryKind::None;
    return same ? QString() : changedWords(target.path());
}

std::optional<CopyFailure> copyPlainFiles(const QString& from, const QString& to,
                                          const std::function<void(const QString& name)>& copying)
{
    // Books kept private stay so, from the moment each copy is made.
    const RightsOfCopy rights(to, from);
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (copying) copying(file.fileName());
        if (const std::optional<QString> why = copyFile(file.filePath(), to + "/" + file.fileName()))
            return CopyFailure{file.fileName(), *why};
    }
    return std::nullopt;
}

QString folderBehind(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (!info.isSymLink()) return clean;
    // Read from the links themselves, so that it is found also while the folder is set aside and the link leads
    // nowhere.
    return QDir::cleanPath(landingOf(QDir(clean).absolutePath()).value_or(clean));
}

QString workNameFor(const QString& targetName)
{
    return targetName + "-converting";
}

void layWorkMark(const HeldFolder& work, const QString& mark)
{
    const QByteArray text = markText({work.identity(), std::nullopt, {}});
    work.createNew(mark).write(0, {text.constData(), size_t(text.size())});
}

bool holdsWorkMark(const QString& folder, const QString& mark)
{
    try {
        const HeldFolder held = HeldFolder::reached(folder);
        return markIn(held, mark) || markIn(held, replacingMark);
    } catch (const Error&) {
        return false;
    }
}

bool removeWorkFolder(const HeldFolder& parent, const QString& name, const QString& mark,
                      std::optional<FileIdentity> made)
{
    const std::optional<HeldFolder> work = folderAt(parent, name);
    if (!work || (made && work->identity() != *made)) return false;
    const QStringList names = namesIn(*work);
    // A folder that a kill left before it was marked holds nothing, or the mark that it was laying, still empty.
    const bool marked = markIn(*work, mark) || markIn(*work, replacingMark) ||
                        (names == QStringList{mark} && work->kindOf(mark) == EntryKind::Plain &&
                         QFileInfo(at(*work, mark)).size() == 0);
    if (!names.isEmpty() && !marked) return false;
    // The mark proves nothing that another could lay: the work folder and all in it are this user's own, as the
    // conversion made them, and plain files.
    if (!ownedHere(*work, names)) return false;
    for (const QString& entry : names)
        if (work->kindOf(entry) != EntryKind::Plain) return false;
    for (const QString& entry : names) Disk::current().remove(at(*work, entry));
    removeEmptied(parent, name, *work);
    return parent.kindOf(name) == EntryKind::None;
}

QString putInPlace(const HeldFolder& work, const QString& workName, const QString& mark, const HeldTarget& target,
                   const QStringList& dropped)
{
    const HeldFolder& parent = target.parent;
    const QString cannot =
        QString("The converted books could not be moved to %1.").arg(QDir::toNativeSeparators(target.path()));
    if (target.folder) {
        // A folder of the user's at a name of the new books would have to go with all that it holds.
        const QStringList fresh = namesIn(work) + dropped;
        for (const QString& name : namesIn(*target.folder))
            if (fresh.contains(name, Qt::CaseInsensitive) && target.folder->kindOf(name) == EntryKind::Folder)
                return QString("The folder %1 lies where the converted books need a file of that name.  It is kept; "
                               "move it aside or rename it, and convert again.")
                    .arg(QDir::toNativeSeparators(pathIn(target.path(), name)));
    }
    // A file of the user's at the name of one of those marks would be taken for it, and go.
    if (target.folder)
        for (const QString& name : namesIn(*target.folder))
            if (name.compare(replacingMark, Qt::CaseInsensitive) == 0 ||
                name.compare(replacedMarkName, Qt::CaseInsensitive) == 0)
                return QString("The file %1 lies where the converted books lay their mark while they take the "
                               "folder's place.  It is kept; move it aside or rename it, and convert again.")
                    .arg(QDir::toNativeSeparators(pathIn(target.path(), name)));
    // From here the new books say that they are taking the target's place, and whose, so that a start finishes the
    // move. What proves it lies in the target, as only its writer could lay it: a token that the mark holds as well.
    // It is written in the work folder and renamed into the target, so that the target holds all of it or none.
    const QByteArray token = newToken();
    try {
        const QByteArray text =
            markText({work.identity(), target.folder ? std::optional(target.folder->identity()) : std::nullopt, token});
        // Written over the mark's first words, which it begins with, so that it says one or the other at any moment.
        File marked = File::open(at(work, mark));
        marked.write(0, {text.constData(), size_t(text.size())});
        marked.sync();
        if (target.folder) {
            const QByteArray kept = "talvo " + named(target.folder->identity()) + ' ' + token + '\n';
            File laid = work.createNew(replacedMarkName);
            laid.write(0, {kept.constData(), size_t(kept.size())});
            laid.sync();
        }
    } catch (const Error&) {
        return cannot;
    }
    if (target.folder && Disk::current().rename(at(work, replacedMarkName), at(*target.folder, replacedMarkName)) != 0)
        return cannot;
    const auto failed = [&](const QString& why) {
        Disk::current().rename(at(work, replacingMark), at(work, mark));
        if (target.folder) Disk::current().remove(at(*target.folder, replacedMarkName));
        return why;
    };
    if (Disk::current().rename(at(work, mark), at(work, replacingMark)) != 0) return failed(cannot);
    // The folder keeps what it was to others: its group, its rights and its access lists go to the books that take
    // its place.
    if (target.folder)
        if (const std::optional<QString> refusal = takeRightsOf(*target.folder, work)) return failed(*refusal);
    if (const QString changed = changeOf(target); !changed.isEmpty()) return failed(changed);
    if (!target.folder) {
        if (Disk::current().rename(at(parent, workName), at(parent, target.name)) != 0) return failed(cannot);
        work.remove(replacingMark);
        return {};
    }
    const HeldFolder& old = *target.folder;
    QString oldName = workName;
    if (Disk::current().exchange(at(parent, workName), at(parent, target.name)) == 0) {
        if (parent.identityOf(workName) != old.identity()) {
            // Another folder took the target's name in the moment before: it gets its name back.
            Disk::current().exchange(at(parent, workName), at(parent, target.name));
            return failed(changedWords(target.path()));
        }
    } else {
        oldName = asideName(target.name);
        if (parent.kindOf(oldName) != EntryKind::None ||
            Disk::current().rename(at(parent, target.name), at(parent, oldName)) != 0)
            return failed(cannot);
        if (parent.identityOf(oldName) != old.identity()) {
            Disk::current().rename(at(parent, oldName), at(parent, target.name));
            return failed(changedWords(target.path()));
        }
        if (Disk::current().rename(at(parent, workName), at(parent, target.name)) != 0) {
            Disk::current().rename(at(parent, oldName), at(parent, target.name));
            return failed(cannot);
        }
    }
    if (const std::optional<Unmoved> unmoved = keepEntries(old, work, dropped)) {
        // The folder is put back as it was, its entries all in it, and the new books go.
        if (oldName == workName)
            Disk::current().exchange(at(parent, workName), at(parent, target.name));
        else if (Disk::current().rename(at(parent, target.name), at(parent, workName)) == 0)
            Disk::current().rename(at(parent, oldName), at(parent, target.name));
        return failed(QString("%1  %2 could not be moved into them: %3.  The folder is as it was.")
                          .arg(cannot, QDir::toNativeSeparators(pathIn(target.path(), unmoved->name)), unmoved->why));
    }
    finishMove(parent, oldName, old, work);
    return {};
}

QString finishReplacing(const QString& target)
{
    const QFileInfo info(folderBehind(target));
    const QString name = info.fileName();
    try {
        const HeldFolder parent = HeldFolder::reached(info.path());
        const QString workName = workNameFor(name);
        const QString setAside = asideName(name);
        // Only the conversion's own marks say what to finish: a folder or a file laid at their names by anyone else
        // is left as it is.
        if (parent.kindOf(name) == EntryKind::None) {
            // Set aside, and the new books never took its place: it goes back, and keeps its token until the work
            // folder's mark no longer names it.
            const std::optional<HeldFolder> old = folderAt(parent, setAside);
            const std::optional<HeldFolder> work = folderAt(parent, workName);
            const std::optional<Mark> mark = work ? markIn(*work, replacingMark) : std::nullopt;
            if (!old || !mark) return {};
            if (!proves(*mark, *old)) return unprovenWords(pathIn(parent.filePath(workName), replacingMark));
            if (Disk::current().rename(at(parent, setAside), at(parent, name)) != 0) return {};
        }
        const std::optional<HeldFolder> books = folderAt(parent, name);
        if (!books) return {};
        if (const std::optional<Mark> mark = markIn(*books, replacingMark)) {
            // The new books took the folder's place, which lies set aside or at the work folder's name.
            const QString shown = pathIn(parent.filePath(name), replacingMark);
            if (mark->token.isEmpty()) return unprovenWords(shown);
            if (!mark->replaced) {
                books->remove(replacingMark);
                return {};
            }
            for (const QString& oldName : {setAside, workName}) {
                const std::optional<HeldFolder> old = folderAt(parent, oldName);
                if (!old || !proves(*mark, *old)) continue;
                // What cannot be moved now is moved at the next start.
                if (!keepEntries(*old, *books, {})) finishMove(parent, oldName, *old, *books);
                return {};
            }
            return unprovenWords(shown);
        }
        if (const std::optional<QByteArray> token = tokenIn(*books)) {
            // The books never took the folder's place: the token goes once the work folder's mark names it.
            if (const std::optional<HeldFolder> work = folderAt(parent, workName))
                for (const char* markName : {convertingMarkName, replacingMarkName})
                    if (const std::optional<Mark> mark = markIn(*work, markName); mark && proves(*mark, *books)) {
                        books->remove(replacedMarkName);
                        break;
                    }
            return {};
        }
        // A move cut off as it ended: the old folder, emptied but for its token.
        for (const QString& oldName : {setAside, workName})
            if (const std::optional<HeldFolder> old = folderAt(parent, oldName); old && holdsOnlyItsToken(*old)) {
                old->remove(replacedMarkName);
                removeEmptied(parent, oldName, *old);
            }
    } catch (const Error&) {
        // What cannot be reached now is mended at the next start.
    }
    return {};
}

}  // namespace talvo
