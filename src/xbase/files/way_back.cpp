#include "xbase/files/way_back.h"

#include "base/paths.h"
#include "base/way_rights.h"
#include "xbase/bytes.h"
#include "xbase/files/file_calls.h"
#include "xbase/files/journal.h"
#include "xbase/files/link_walk.h"

#include <QFile>

#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::way_back {
namespace {

/// Why a way back whose checksum is right cannot be taken.
struct Unusable {
    QString reason;
};

/// The way back is read from the lock file a piece at a time, never whole: the file is one that anyone who can write
/// in the folder may lay, of any size.
constexpr Offset pieceSize = 1 << 20;
/// Longer than any name of a file.
constexpr qint64 longestName = 4096;
/// What is read at once of the steps' own parts: a few bytes each, between runs whose bytes are skipped.
constexpr Offset headerPiece = 4096;

}  // namespace

EntryKind kindAt(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return EntryKind::None;
    if (S_ISREG(status.st_mode)) return EntryKind::Plain;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(status.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

void copyBytes(const File& from, Offset offset, Offset length, File& to, Offset at)
{
    std::string piece;
    for (Offset done = 0; done < length;) {
        piece.resize(std::min(pieceSize, length - done));
        from.read(offset + done, piece);
        to.write(at + done, piece);
        done += std::ssize(piece);
    }
}

/// Words for a way back that cannot be taken, which Tools, Index sets aside.
TableError unusable(const File& journal, const QString& reason)
{
    return TableError(TableFault::Damaged,
                      QString("The way back of an unfinished commit in '%1' cannot be taken: %2. No file was changed "
                              "by it, so the books are as that commit left them, possibly half written. Restore the "
                              "books from the backup made before it to have them as they were; or use Tools, Index, "
                              "which sets the journal aside as %3 and rebuilds every index.")
                          .arg(journal.path(), reason, QString(Journal::setAsideName)));
}

namespace {

/// Whether `length` bytes of `journal` at `from` are those of `file` at `at`.
bool sameBytes(const File& journal, Offset from, Offset length, const File& file, Offset at)
{
    std::string ours;
    std::string theirs;
    for (Offset done = 0; done < length; done += std::ssize(ours)) {
        ours.resize(std::min(pieceSize, length - done));
        theirs.resize(ours.size());
        journal.read(from + done, ours);
        file.read(at + done, theirs);
        if (ours != theirs) return false;
    }
    return true;
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    ~Descriptor()
    {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

FileIdentity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

/// The plain file that a link of the books leads to, held by the folder that it lies in, so that what is read is
/// what was judged, whatever becomes of the names on the way.
struct LinkedFile {
    QString target;  ///< Where the link leads, for messages.
    Descriptor folder;
    QString name;  ///< In that folder.
    struct stat status {};
};

/// A way back never reads or writes through a link that leads out of the books folder, nor through one that another
/// laid to a file that he may not read and write himself: a journal laid in the folder could name a link to any file
/// of the user's, and the file put back would hold its bytes.
LinkedFile linkedFile(const QString& path, const FileIdentity& journal)
{
    const QString link = path.section('/', -1);
    const Unusable noFile{
        QString("it names %1, a link that leads to no plain file (to %2)").arg(link, QFile::symLinkTarget(path))};
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) throw noFile;
    const Descriptor folder(
        ::open(QFile::encodeName(path.section('/', 0, -2)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) throw noFile;
    std::optional<file_calls::Reached> reached;
    try {
        reached = file_calls::reach(folder.get(), link, path, file_calls::Reach::WithinBooks);
    } catch (const file_calls::LinkRefused& refused) {
        using Why = file_calls::LinkRefused::Why;
        if (refused.why() == Why::Out)
            throw Unusable{
                QString("it names %1, a link that leads out of the folder, to %2").arg(link, refused.leadsTo())};
        if (refused.why() == Why::NotHis || refused.why() == Why::Unjudged)
            throw Unusable{QString("it names %1, through a link that another user laid, which the program does not "
                                   "follow (%2)")
                               .arg(link, refused.message())};
        throw noFile;
    }
    if (!reached || !S_ISREG(reached->status.st_mode)) throw noFile;
    LinkedFile found{reached->target.isEmpty() ? path : reached->target};
    found.folder = Descriptor(std::exchange(reached->folder, -1));
    found.name = reached->name;
    found.status = reached->status;
    if (identityOf(found.status) == journal) throw Unusable{QString("it names %1, a link to the journal").arg(link)};
    return found;
}

/// What a step that puts a file back finds at its name.
struct Target {
    QString path;
    EntryKind kind = EntryKind::None;  ///< Plain, Link (to a plain file of the books) or None.
    Offset size = 0;                   ///< Now, of the file that a link leads to for a link.
};

/// Takes the body apart, as it lies in the journal from `at` to `end`.
struct Steps {
    const File& journal;
    Offset at;
    Offset end;
    const QString& folder;
    std::string buffer = {};
    Offset buffered = 0;  // Where the buffer begins in the journal.

    bool done() const { return at >= end; }
    /// Where `length` bytes begin in the journal.
    Offset take(qint64 length)
    {
        if (length < 0 || length > end - at) throw Unusable{"it is cut short"};
        const Offset taken = at;
        at += length;
        return taken;
    }
    /// A few bytes, through a buffer, since a way back is mostly small parts between runs.
    std::string read(qint64 length)
    {
        const Offset from = take(length);
        if (from < buffered || from + length > buffered + std::ssize(buffer)) {
            buffered = from;
            buffer.resize(std::max<Offset>(length, std::min(headerPiece, end - from)));
            journal.read(buffered, buffer);
        }
        return buffer.substr(from - buffered, length);
    }
    qint64 number() { return qFromLittleEndian<qint64>(read(sizeof(qint64)).data()); }
    /// Where the bytes of a run lie in the journal, and how many they are.
    std::pair<Offset, qint64> bytes()
    {
        const qint64 length = number();
        return {take(length), length};
    }
    QString path()
    {
        const qint64 length = number();
        if (length < 0 || length > end - at) throw Unusable{"it is cut short"};
        if (length > longestName) throw Unusable{"it holds a name longer than any file's"};
        const QString name = QString::fromUtf8(read(length));
        if (!isPlainFileName(name)) throw Unusable{QString("it names a file outside the folder (%1)").arg(name)};
        struct stat status {};
        if (::lstat(QFile::encodeName(folder + '/' + name).constData(), &status) == 0 &&
            identityOf(status) == journal.identity())
            throw Unusable{QString("it names %1, the journal itself").arg(name)};
        return folder + '/' + name;
    }
    /// A file whose bytes the way back puts back: a plain file of the folder, a link to one of the books, or none. A
    /// pipe or a device is none of the folder's files. A link, as a user may lay one to a file of the books, is
    /// replaced by the file put back, as a commit that replaces a table replaces it: writing through it would change
    /// another file.
    Target file()
    {
        Target found{path()};
        struct stat status {};
        found.kind = kindAt(found.path);
        if (found.kind == EntryKind::Link) {
            found.size = linkedFile(found.path, journal.identity()).status.st_size;
        } else if (found.kind == EntryKind::Plain && ::lstat(QFile::encodeName(found.path).constData(), &status) == 0) {
            found.size = status.st_size;
        } else if (found.kind != EntryKind::None) {
            throw Unusable{QString("it names %1, which is no plain file").arg(found.path.section('/', -1))};
        }
        return found;
    }
    Step step()
    {
        const auto step = static_cast<Step>(read(1).front());
        if (step != Step::RestoreFile && step != Step::RenameBack) throw Unusable{"it holds a step that is not known"};
        return step;
    }
    /// The size that a step puts its file back at, and its runs, which lie within it.
    template <typename Run>
    Offset sizeAndRuns(const Target& target, const Run& run)
    {
        const QString name = target.path.section('/', -1);
        const qint64 size = number();
        // A commit writes its pages into a file without making it shorter, so its way back never makes one longer.
        if (size < 0 || (target.kind != EntryKind::None && size > target.size))
            throw Unusable{QString("it would make %1 %2 bytes long, while it holds %3: a commit never makes a file "
                                   "shorter, so its way back never makes one longer")
                               .arg(name)
                               .arg(size)
                               .arg(target.size)};
        for (qint64 runs = number(); runs > 0; --runs) {
            const qint64 offset = number();
            const auto [from, length] = bytes();
            if (offset < 0 || offset > size || length > size - offset)
                throw Unusable{QString("it writes %1 bytes at byte %2 of %3, past the %4 bytes that it leaves there")
                                   .arg(length)
                                   .arg(offset)
                                   .arg(name)
                                   .arg(size)};
            run(offset, from, length);
        }
        return size;
    }
};

TableError unusable(const File& journal, const Unusable& found)
{
    return way_back::unusable(journal, found.reason);
}

/// Reads the way back through without touching a file, so that one which cannot be taken whole is not begun: each
/// step within what a commit of this engine writes. A commit either renames files or writes into them, and names
/// each file once.
void checkSteps(const File& journal, Offset from, Offset length, const QString& folder)
{
    try {
        Steps steps{journal, from, from + length, folder};
        bool renames = false;
        QStringList named;
        while (!steps.done()) {
            if (steps.step() == Step::RenameBack) {
                renames = true;
                steps.path();
                steps.path();
            } else {
                const Target target = steps.file();
                if (named.contains(target.path))
                    throw Unusable{QString("it puts %1 back twice").arg(target.path.section('/', -1))};
                named << target.path;
                steps.sizeAndRuns(target, [](Offset, Offset, qint64) {});
            }
            if (renames && !named.isEmpty()) throw Unusable{"it both renames files and writes into them"};
        }
    } catch (const Unusable& found) {
        throw unusable(journal, found);
    }
}

constexpr char role[] = "a file that a commit wrote must be a file of the folder";

/// A way back that this user may not take, since a file that it must write or read is not open to him: it stays
/// for a user who may, and is never set aside.
[[noreturn]] void refuseUnpermitted(const QString& folder, const QString& path, const char* doing, int cause)
{
    throw TableError(TableFault::InputOutput,
                     QString("The last change to the books in '%1' was cut off, and cannot be taken back by this "
                             "user, since file '%2' cannot be %3: %4. It is kept for a user who may: once the "
                             "program is started by one, the books are as before that change.")
                         .arg(folder, path, doing, QString::fromLocal8Bit(std::strerror(cause))));
}

/// Why `path` cannot be written by this user, as the system says it.
int whyUnwritable(const QString& path)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return EACCES;
}

/// What a link leads to, open for reading only, never for writing through it.
class ReadThrough {
public:
    ReadThrough(const QString& folder, const LinkedFile& linked) : path_(linked.target)
    {
        // Without waiting, should a pipe have been laid at the name since.
        descriptor_ = ::openat(linked.folder.get(), QFile::encodeName(linked.name).constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor_ < 0 && (errno == EACCES || errno == EPERM)) refuseUnpermitted(folder, path_, "read", errno);
        if (descriptor_ < 0 || ::fstat(descriptor_, &status_) != 0 || !S_ISREG(status_.st_mode) ||
            identityOf(status_) != identityOf(linked.status))
            throw TableError(
                TableFault::InputOutput,
                QString("File '%1' is a link that leads to no plain file that can be read, and %2.").arg(path_, role));
    }
    ReadThrough(const ReadThrough&) = delete;
    ~ReadThrough() { ::close(descriptor_); }

    const struct stat& status() const { return status_; }
    /// Each stretch of its first `length` bytes that it holds on the disk: a copy leaves its holes as holes.
    template <typename Stretch>
    void forEachHeld(Offset length, const Stretch& stretch) const
    {
        for (Offset at = 0; at < length;) {
            const auto [from, to] = file_calls::heldFrom(path_, descriptor_, at, length);
            if (from < to) stretch(from, to - from);
            at = to;
        }
    }
    void copyTo(File& to, Offset length) const
    {
        std::string piece;
        forEachHeld(length, [&](Offset from, Offset stretch) {
            for (Offset done = from; done < from + stretch;) {
                piece.resize(std::min(pieceSize, from + stretch - done));
                const qint64 got = ::pread(descriptor_, piece.data(), piece.size(), done);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) fail(TableFault::InputOutput, path_);
                if (got == 0) return;
                to.write(done, std::string_view(piece).substr(0, got));
                done += got;
            }
        });
    }

private:
    QString path_;
    int descriptor_ = -1;
    struct stat status_ {};
};

/// A file put back from the one that a link leads to is no more open to others than that one was by the way to it
/// (`Way`), its folders too: its group and the group's rights are that file's, or it has none.
void giveRightsOf(File& file, const struct stat& source, const QString& folder, const QString& link)
{
    unsigned mode = source.st_mode & 0777;
    if (!file.setGroup(source.st_gid)) mode &= ~070u;
    if (const int held = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC); held >= 0) {
        if (const std::optional<Way> way = wayTo(held, link))
            mode &= 0700 | ((way->gives(Someone{std::nullopt, {source.st_gid}}) & 4) != 0 ? 070 : 0) |
                    ((way->gives(Someone{}) & 4) != 0 ? 07 : 0);
        ::close(held);
    }
    file.setMode(mode);
}

/// Room on the disk for what a step writes into a file, asked for a stretch at a time as the runs come, those that
/// touch taken together: a file with holes is given room for the bytes written, never for the holes between them.
class Reservation {
public:
    explicit Reservation(File& file) : file_(file) {}
    Reservation(const Reservation&) = delete;

    void add(Offset offset, Offset length)
    {
        if (length > 0 && offset >= from_ && offset <= to_) {
            to_ = std::max(to_, offset + length);
            return;
        }
        finish();
        from_ = offset;
        to_ = offset + std::max<Offset>(length, 0);
    }
    /// For the stretch that the last runs make.
    void finish()
    {
        if (from_ < to_) file_.reserve(from_, to_ - from_);
        from_ = to_ = 0;
    }

private:
    File& file_;
    Offset from_ = 0;
    Offset to_ = 0;
};

/// One file's step of the way back, made ready before any file is changed: a file that this user cannot write, or a
/// disk too full for what the step writes, is found while all is as it was.
struct ReadyFile {
    Target target;
    Offset size = 0;
    std::optional<File> file;              ///< None where it holds already what the step puts back, or is not there.
    std::unique_ptr<ReadThrough> through;  ///< For a link: the file it leads to.
    QString staged;                        ///< For a link: the file put back beside it, renamed into its place.
};

/// The steps that put files back, each made ready; what was staged for them goes with it unless it was put in place.
class Readiness {
public:
    Readiness(const File& journal, Offset from, Offset length, const QString& folder)
    {
        try {
            Steps steps{journal, from, from + length, folder};
            while (!steps.done()) {
                if (steps.step() == Step::RenameBack) return;
                ReadyFile& ready = files_.emplace_back();
                ready.target = steps.file();
                if (ready.target.kind == EntryKind::Link)
                    prepareLink(steps, ready);
                else
                    preparePlain(steps, ready);
            }
        } catch (...) {
            removeStaged();
            throw;
        }
    }
    Readiness(const Readiness&) = delete;
    ~Readiness() { removeStaged(); }

    std::vector<ReadyFile>& files() { return files_; }

private:
    void removeStaged() noexcept
    {
        for (const ReadyFile& ready : files_) {
            if (ready.staged.isEmpty()) continue;
            try {
                removeFile(ready.staged);
            } catch (const TableError&) {
                // The next replacement clears it.
            }
        }
    }
    static void preparePlain(Steps& steps, ReadyFile& ready)
    {
        if (ready.target.kind == EntryKind::None) {
            ready.size = steps.sizeAndRuns(ready.target, [](Offset, Offset, qint64) {});
            return;
        }
        const QByteArray systemPath = QFile::encodeName(ready.target.path);
        if (::faccessat(AT_FDCWD, systemPath.constData(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
            (errno == EACCES || errno == EPERM))
            refuseUnpermitted(steps.folder, ready.target.path, "read", errno);
        // Never through a link laid at the name since the way back was checked.
        ready.file = File::openPlain(ready.target.path, role);
        // The bound is what the file holds now, as it is open.
        if (ready.file) ready.target.size = ready.file->version().size;
        bool needed = false;
        Steps runs = steps;
        ready.size = steps.sizeAndRuns(ready.target, [&](Offset offset, Offset from, qint64 length) {
            needed = needed || (ready.file && !sameBytes(steps.journal, from, length, *ready.file, offset));
        });
        needed = needed || (ready.file && ready.file->version().size != ready.size);
        // A commit that could not write a file, as a user who may not, left it as it was: nothing is to be done.
        if (!ready.file || !needed) return ready.file.reset();
        if (!ready.file->isWritable())
            refuseUnpermitted(steps.folder, ready.target.path, "written", whyUnwritable(ready.target.path));
        // Room for every run, within the file, at once.
        Reservation room(*ready.file);
        runs.sizeAndRuns(ready.target, [&](Offset offset, Offset, qint64 length) { room.add(offset, length); });
        room.finish();
    }
    static void prepareLink(Steps& steps, ReadyFile& ready)
    {
        const LinkedFile linked = linkedFile(ready.target.path, steps.journal.identity());
        ready.through = std::make_unique<ReadThrough>(steps.folder, linked);
        Steps runs = steps;
        ready.size = steps.sizeAndRuns(ready.target, [](Offset, Offset, qint64) {});
        ready.staged =
            steps.folder + '/' + commitsOwnName(steps.folder, ready.target.path.section('/', -1), ".talvo-new");
        removeFile(ready.staged);
        ready.file = File::createNew(ready.staged);
        // Before a byte is copied.
        giveRightsOf(*ready.file, ready.through->status(), steps.folder, ready.target.path);
        // Room for what is copied and for the runs.
        Reservation room(*ready.file);
        ready.through->forEachHeld(std::min<Offset>(ready.size, ready.through->status().st_size),
                                   [&](Offset from, Offset length) { room.add(from, length); });
        runs.sizeAndRuns(ready.target, [&](Offset offset, Offset, qint64 length) { room.add(offset, length); });
        room.finish();
    }

    std::vector<ReadyFile> files_;
};

/// Puts a file back as `ready` has it made ready; the journal's steps are read once more, and must be those checked.
void restoreFile(Steps& steps, ReadyFile& ready)
{
    const Target target{steps.path()};
    const qint64 size = steps.number();
    if (target.path != ready.target.path || size != ready.size)
        throw Unusable{"it was changed while it was taken back"};
    if (ready.file && !ready.through && ready.file->version().size > size) {
        // Shortening comes first: it frees the room that a full disk may need for the rest.
        ready.file->truncate(size);
    } else if (ready.through) {
        ready.through->copyTo(*ready.file, std::min<Offset>(size, ready.through->status().st_size));
        ready.file->truncate(size);
    }
    for (qint64 runs = steps.number(); runs > 0; --runs) {
        const qint64 offset = steps.number();
        const auto [from, length] = steps.bytes();
        if (offset < 0 || offset > size || length > size - offset)
            throw Unusable{"it was changed while it was taken back"};
        if (ready.file) copyBytes(steps.journal, from, length, *ready.file, offset);
    }
    if (!ready.file) return;
    ready.file->sync();
    if (!ready.through) return;
    // The link itself is replaced, as a commit that replaces a table replaces it, and the file that it led to keeps
    // what the cut-off commit wrote into it.
    renameFile(ready.staged, target.path);
    ready.staged.clear();
    syncFolder(steps.folder);
}

void renameBack(Steps& steps)
{
    const QString from = steps.path();
    const QString to = steps.path();
    // A link is renamed as it stands, whether or not it leads to a file, as the commit renamed it.
    if (kindAt(from) != EntryKind::None || kindAt(to) == EntryKind::None) return;
    renameFile(to, from);
    syncFolder(steps.folder);
}
}  // namespace

void check(const File& journal, Offset from, Offset length, const QString& folder)
{
    checkSteps(journal, from, length, folder);
}

void take(const File& journal, Offset from, Offset length, const QString& folder)
{
    checkSteps(journal, from, length, folder);
    std::optional<Readiness> ready;
    try {
        ready.emplace(journal, from, length, folder);
    } catch (const Unusable& found) {
        throw unusable(journal, found);
    } catch (const TableError& failure) {
        if (failure.fault() != TableFault::DiskFull) throw;
        throw TableError(TableFault::DiskFull,
                         QString("There is not enough disk space to take back the last change to the books in '%1', "
                                 "which was cut off (%2). No file was changed: make room on the disk, and open the "
                                 "books again.")
                             .arg(folder, failure.message()));
    }
    try {
        auto readyFile = ready->files().begin();
        for (Steps steps{journal, from, from + length, folder}; !steps.done();) {
            if (steps.step() == Step::RenameBack)
                renameBack(steps);
            else if (readyFile != ready->files().end())
                restoreFile(steps, *readyFile++);
            else
                throw Unusable{"it was changed while it was taken back"};
        }
    } catch (const Unusable& found) {
        throw unusable(journal, found);
    }
}

}  // namespace talvo::way_back
