#include "xbase/journal.h"

#include "base/paths.h"
#include "xbase/bytes.h"

#include <QFile>
#include <QRandomGenerator>

#include <ranges>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr Offset headerSize = 24;
constexpr Offset bodyStart = 512;  // A sector apart, so that a torn write of one cannot harm the other.
constexpr Offset keptSize = 256 * 1024;

enum class Step : char { RestoreFile = 'F', RenameBack = 'R' };

void appendName(std::string& body, const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    appendLittleEndian<qint64>(body, bytes.size());
    body += viewOf(bytes);
}

std::string wayBackFrom(const std::vector<PagedFile*>& files, const std::vector<Rename>& renames)
{
    std::string body;
    for (const Rename& rename : renames | std::views::reverse) {
        body += static_cast<char>(Step::RenameBack);
        appendName(body, rename.from);
        appendName(body, rename.to);
    }
    for (const PagedFile* file : files) {
        std::vector<PagedFile::Run> runs = file->runs();
        std::erase_if(runs, [file](const PagedFile::Run& run) { return run.offset >= file->sizeOnDisk(); });
        body += static_cast<char>(Step::RestoreFile);
        appendName(body, file->file().name());
        appendLittleEndian<qint64>(body, file->sizeOnDisk());
        appendLittleEndian<qint64>(body, std::ssize(runs));
        for (const PagedFile::Run& run : runs) {
            const Offset length = std::min(run.length, file->sizeOnDisk() - run.offset);
            appendLittleEndian<qint64>(body, run.offset);
            appendLittleEndian<qint64>(body, length);
            body.resize(body.size() + length);
            file->file().read(run.offset, std::span(body).last(length));
        }
    }
    return body;
}

/// What lies at `path`, a link there not followed.
EntryKind kindAt(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return EntryKind::None;
    if (S_ISREG(status.st_mode)) return EntryKind::Plain;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(status.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

/// Why a way back whose checksum is right cannot be taken.
struct Unusable {
    QString reason;
};

/// The way back is read from the lock file a piece at a time, never whole: the file is one that anyone who can write
/// in the folder may lay, of any size.
constexpr Offset pieceSize = 1 << 20;
/// Longer than any name of a file.
constexpr qint64 longestName = 4096;

/// The checksum of `length` bytes of `file` from `from` on.
quint64 checksumIn(const File& file, Offset from, Offset length)
{
    quint64 sum = checksumOf({});
    std::string piece;
    for (Offset done = 0; done < length;) {
        piece.resize(std::min(pieceSize, length - done));
        file.read(from + done, piece);
        sum = checksumOf(piece, sum);
        done += std::ssize(piece);
    }
    return sum;
}

/// Copies `length` bytes of `from` at `offset` into `to` at `at`.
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
    /// A few bytes, through a buffer, since a way back is mostly small parts.
    std::string read(qint64 length)
    {
        const Offset from = take(length);
        if (from < buffered || from + length > buffered + std::ssize(buffer)) {
            buffered = from;
            buffer.resize(std::max<Offset>(length, std::min(pieceSize, end - from)));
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
        return folder + '/' + name;
    }
    /// A file whose bytes the way back puts back: a plain file of the folder, a link, or none. A pipe or a device is
    /// none of the folder's files. A link, as a user may lay one to a share, is replaced by the file put back, as a
    /// commit that replaces a table replaces it: writing through it would change a file elsewhere.
    QString file()
    {
        const QString found = path();
        const EntryKind kind = kindAt(found);
        if (kind == EntryKind::Link) {
            struct stat status {};
            if (::stat(QFile::encodeName(found).constData(), &status) != 0 || !S_ISREG(status.st_mode))
                throw Unusable{QString("it names %1, a link that leads to no plain file").arg(found.section('/', -1))};
        } else if (kind != EntryKind::Plain && kind != EntryKind::None) {
            throw Unusable{QString("it names %1, which is no plain file").arg(found.section('/', -1))};
        }
        return found;
    }
    Step step()
    {
        const auto step = static_cast<Step>(read(1).front());
        if (step != Step::RestoreFile && step != Step::RenameBack) throw Unusable{"it holds a step that is not known"};
        return step;
    }
};

/// Reads the way back through without touching a file, so that one which cannot be taken whole is not begun.
void check(const File& journal, Offset length, const QString& folder)
{
    try {
        for (Steps steps{journal, bodyStart, bodyStart + length, folder}; !steps.done();) {
            if (steps.step() == Step::RenameBack) {
                steps.path();
                steps.path();
            } else {
                steps.file();
                steps.number();
                for (qint64 runs = steps.number(); runs > 0; --runs) steps.number(), steps.bytes();
            }
        }
    } catch (const Unusable& unusable) {
        throw TableError(TableFault::Damaged,
                         QString("The way back of an unfinished commit in '%1' cannot be taken: %2. No file was "
                                 "changed by it, so the books are as that commit left them, possibly half written. "
                                 "Restore the books from the backup made before it to have them as they were; or use "
                                 "Tools, Index, which sets the journal aside as %3 and rebuilds every index.")
                             .arg(journal.path(), unusable.reason, QString(Journal::setAsideName)));
    }
}

constexpr char role[] = "a file that a commit wrote must be a file of the folder";

/// What a link at `path` leads to, open for reading only, never for writing through it.
class ReadThrough {
public:
    explicit ReadThrough(const QString& path) : path_(path)
    {
        // Without waiting, should it lead to a pipe.
        descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor_ < 0 || ::fstat(descriptor_, &status_) != 0 || !S_ISREG(status_.st_mode))
            throw TableError(
                TableFault::InputOutput,
                QString("File '%1' is a link that leads to no plain file that can be read, and %2.").arg(path, role));
    }
    ReadThrough(const ReadThrough&) = delete;
    ~ReadThrough() { ::close(descriptor_); }

    Offset size() const { return status_.st_size; }
    unsigned mode() const { return status_.st_mode & 0777; }
    void copyTo(File& to, Offset length) const
    {
        std::string piece;
        for (Offset done = 0; done < length;) {
            piece.resize(std::min(pieceSize, length - done));
            const qint64 got = ::pread(descriptor_, piece.data(), piece.size(), done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail(TableFault::InputOutput, path_);
            if (got == 0) return;
            to.write(done, std::string_view(piece).substr(0, got));
            done += got;
        }
    }

private:
    QString path_;
    int descriptor_ = -1;
    struct stat status_ {};
};

/// Puts the file back beside the link at `path`, from what the link leads to, and renames it into place: the link
/// itself is replaced, as a commit that replaces a table replaces it, and the file that it led to keeps what the
/// cut-off commit wrote into it.
void replaceLink(Steps& steps, const QString& path)
{
    const ReadThrough through(path);
    const QString beside = steps.folder + '/' + commitsOwnName(steps.folder, path.section('/', -1), ".talvo-new");
    removeFile(beside);
    File file = File::createNew(beside);
    // Before a byte is copied: it is no more open to others than the file it comes from.
    file.setMode(through.mode());
    const Offset size = steps.number();
    through.copyTo(file, std::min(size, through.size()));
    file.truncate(size);
    for (qint64 runs = steps.number(); runs > 0; --runs) {
        const Offset offset = steps.number();
        const auto [from, length] = steps.bytes();
        copyBytes(steps.journal, from, length, file, offset);
    }
    file.sync();
    renameFile(beside, path);
    syncFolder(steps.folder);
}

void restoreFile(Steps& steps)
{
    const QString path = steps.file();
    if (kindAt(path) == EntryKind::Link) return replaceLink(steps, path);
    // Never through a link laid at the name since the way back was checked.
    std::optional<File> file = File::openPlain(path, role);
    // Shortening comes first: it frees the room that a full disk may need for the rest.
    const Offset size = steps.number();
    if (file) file->truncate(size);
    for (qint64 runs = steps.number(); runs > 0; --runs) {
        const Offset offset = steps.number();
        const auto [from, length] = steps.bytes();
        if (file) copyBytes(steps.journal, from, length, *file, offset);
    }
    if (file) file->sync();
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

QString commitsOwnName(const QString& folder, const QString& name, const char* suffix)
{
    QString own = name + suffix;
    for (int number = 1; number < 100 && kindAt(folder + '/' + own) == EntryKind::Folder; ++number)
        own = QString("%1.%2%3").arg(name).arg(number).arg(suffix);
    return own;
}

Journal::Header Journal::header() const
{
    char bytes[headerSize];
    file_.read(0, bytes);
    return {qFromLittleEndian<quint64>(bytes), qFromLittleEndian<qint64>(bytes + 8),
            qFromLittleEndian<quint64>(bytes + 16)};
}

void Journal::writeHeader(const Header& header)
{
    std::string bytes;
    appendLittleEndian(bytes, header.stamp);
    appendLittleEndian(bytes, header.length);
    appendLittleEndian(bytes, header.checksum);
    file_.write(0, bytes);
    file_.sync();
}

quint64 Journal::commit(const std::vector<PagedFile*>& files, const std::vector<Rename>& renames)
{
    const std::string wayBack = wayBackFrom(files, renames);
    const Header unfinished{QRandomGenerator::global()->generate64(), std::ssize(wayBack), checksumOf(wayBack)};
    file_.write(bodyStart, wayBack);
    try {
        writeHeader(unfinished);
        for (PagedFile* file : files) file->writeOut();
        for (PagedFile* file : files) file->sync();
        for (const Rename& rename : renames) renameFile(folder_ + '/' + rename.from, folder_ + '/' + rename.to);
        if (!renames.empty()) syncFolder(folder_);
        writeHeader({unfinished.stamp});
    } catch (const TableError&) {
        try {
            writeHeader(unfinished);
            recover();
        } catch (const TableError&) {
            // The way back stays in the journal, for the next one to use the folder.
        }
        throw;
    }
    if (unfinished.length > keptSize) trim();
    return unfinished.stamp;
}

void Journal::recover()
{
    const Header found = header();
    if (found.length == 0) return;
    // A way back that is not all there was still being written, so no file has been touched.
    if (found.length > 0 && found.length <= file_.version().size - bodyStart &&
        checksumIn(file_, bodyStart, found.length) == found.checksum)
        undo(found.length);
    writeHeader({found.stamp + 1});
    trim();
}

std::optional<QString> Journal::problem() const
{
    const Header found = header();
    if (found.length <= 0 || found.length > file_.version().size - bodyStart ||
        checksumIn(file_, bodyStart, found.length) != found.checksum)
        return std::nullopt;
    try {
        check(file_, found.length, folder_);
    } catch (const TableError& failure) {
        return failure.message();
    }
    return std::nullopt;
}

void Journal::setAside()
{
    const Header found = header();
    if (found.length <= 0) return;
    // A folder laid at the name is kept, and the way back goes beside it.
    const QString keptAt = folder_ + '/' + commitsOwnName(folder_, QString(setAsideName).section('.', 0, 0), ".JNL");
    removeFile(keptAt);
    File kept = File::createNew(keptAt);
    copyBytes(file_, bodyStart, std::min<Offset>(found.length, std::max<Offset>(0, file_.version().size - bodyStart)),
              kept, 0);
    kept.sync();
    writeHeader({found.stamp + 1});
    trim();
}

void Journal::undo(Offset length)
{
    check(file_, length, folder_);
    for (Steps steps{file_, bodyStart, bodyStart + length, folder_}; !steps.done();) {
        if (steps.step() == Step::RenameBack)
            renameBack(steps);
        else
            restoreFile(steps);
    }
}

void Journal::trim() noexcept
{
    try {
        file_.truncate(headerSize);
    } catch (const TableError&) {
        // Only room is lost.
    }
}

}  // namespace talvo
