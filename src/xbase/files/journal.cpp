#include "xbase/files/journal.h"

#include "base/paths.h"
#include "xbase/bytes.h"
#include "xbase/files/link_walk.h"
#include "xbase/files/way_back.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <ranges>
#include <unistd.h>

namespace talvo {
namespace {

constexpr Offset headerSize = 24;
constexpr Offset bodyStart = 512;  // A sector apart, so that a torn write of one cannot harm the other.
constexpr Offset keptSize = 256 * 1024;
/// The lock file is read a piece at a time: anyone who may write the folder may lay one of any size.
constexpr Offset pieceSize = 1 << 20;

using way_back::Step;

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

/// The checksum of `length` bytes of `file` from `from` on. Only the bytes that the file holds on the disk are read:
/// a hole reads as zeros, and a zero only multiplies the sum, so that a lock file laid with holes of any size is
/// summed at once.
quint64 checksumIn(const File& file, Offset from, Offset length)
{
    quint64 sum = checksumOf({});
    std::string piece;
    const Offset end = from + length;
    for (Offset at = from; at < end;) {
        const auto [held, heldEnd] = file.heldFrom(at, end);
        sum = checksumOfZeros(held - at, sum);
        for (at = held; at < heldEnd; at += std::ssize(piece)) {
            piece.resize(std::min(pieceSize, heldEnd - at));
            file.read(at, piece);
            sum = checksumOf(piece, sum);
        }
    }
    return sum;
}

}  // namespace

QString commitsOwnName(const QString& folder, const QString& name, const char* suffix)
{
    QString own = name + suffix;
    for (int number = 1; number < 100 && way_back::kindAt(folder + '/' + own) == EntryKind::Folder; ++number)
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
    // A table that this user may not write is found before the way back is written, which he could not take.
    for (PagedFile* file : files) {
        try {
            file->makeWritable();
        } catch (const TableError& refused) {
            throw TableError(refused.fault(), refused.message() + " Nothing of this change was saved.");
        }
    }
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

Journal::Verdict Journal::judge() const
{
    Verdict found{header()};
    if (found.header.length == 0) return found;
    // A way back that is not all there was still being written, so no file has been touched.
    found.kind = Verdict::CutOff;
    if (found.header.length < 0 || found.header.length > file_.version().size - bodyStart) return found;
    if (const Offset bound = way_back::longest(folder_, file_.identity()); found.header.length > bound) {
        found.kind = Verdict::Unusable;
        found.problem = way_back::unusable(file_, QString("it is %1 bytes long, while a commit can write no more than "
                                                          "%2 bytes of way back for the files of this folder")
                                                      .arg(found.header.length)
                                                      .arg(bound))
                            .message();
        return found;
    }
    std::optional<QString> fault;
    try {
        way_back::check(file_, bodyStart, found.header.length, folder_);
    } catch (const TableError& failure) {
        fault = failure.message();
    }
    if (checksumIn(file_, bodyStart, found.header.length) != found.header.checksum) return found;
    found.kind = fault ? Verdict::Unusable : Verdict::Whole;
    found.problem = fault.value_or(QString());
    return found;
}

namespace {

/// A way back that cannot be taken stays until Tools, Index sets it aside, and the program opens its books through
/// several folders at the start: it is judged once in the process for as long as the lock file is as it was.
struct Judged {
    QString folder;
    FileIdentity lockFile;
    File::Version version;
    Journal::Verdict verdict;
};
std::mutex judgedGuard;
std::optional<Judged> lastUnusable;

}  // namespace

Journal::Verdict Journal::verdict() const
{
    const Header now = header();
    if (kept_ && *kept_ && (*kept_)->header == now) return **kept_;
    const FileIdentity lockFile = file_.identity();
    const File::Version version = file_.version();
    std::optional<Verdict> found;
    {
        const std::scoped_lock guard(judgedGuard);
        if (lastUnusable && lastUnusable->folder == folder_ && lastUnusable->lockFile == lockFile &&
            lastUnusable->version == version && lastUnusable->verdict.header == now)
            found = lastUnusable->verdict;
    }
    if (!found) {
        found = judge();
        if (found->kind == Verdict::Unusable && found->header == now) {
            const std::scoped_lock guard(judgedGuard);
            lastUnusable = Judged{folder_, lockFile, version, *found};
        }
    }
    if (kept_) *kept_ = found;
    return *found;
}

void Journal::recover()
{
    const Verdict found = verdict();
    if (found.kind == Verdict::None) return;
    if (found.kind == Verdict::Unusable) throw TableError(TableFault::Damaged, found.problem);
    if (found.kind == Verdict::Whole) undo(found.header.length);
    writeHeader({found.header.stamp + 1});
    trim();
}

std::optional<QString> Journal::problem() const
{
    const Verdict found = verdict();
    if (found.kind != Verdict::Unusable) return std::nullopt;
    return found.problem;
}

namespace {

/// The stretches of `length` bytes of `file` from `from` that it holds on the disk, as offsets from `from`.
std::vector<std::pair<Offset, Offset>> heldStretches(const File& file, Offset from, Offset length)
{
    std::vector<std::pair<Offset, Offset>> held;
    for (Offset at = from; at < from + length;) {
        const auto [start, end] = file.heldFrom(at, from + length);
        if (start < end) held.emplace_back(start - from, end - start);
        if (end <= at) break;
        at = end;
    }
    return held;
}

/// The file made at `path` to set a journal aside, which is removed unless it is kept whole.
class Aside {
public:
    Aside(const QString& path) : path_(path)
    {
        try {
            file_.emplace(File::createNew(path));
        } catch (const TableError& failure) {
            // Laid there again since it was cleared: nothing is written through it.
            const int folder =
                ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const std::optional<QString> link = folder < 0 ? std::nullopt : file_calls::linkLaidAt(folder, name());
            if (folder >= 0) ::close(folder);
            if (!link) throw;
            throw TableError(failure.fault(), QString("The journal cannot be set aside as '%1': %2. Remove the link, "
                                                      "and use Tools, Index again.")
                                                  .arg(path, *link));
        }
    }
    Aside(const Aside&) = delete;
    ~Aside()
    {
        if (kept_) return;
        file_.reset();
        try {
            removeFile(path_);
        } catch (const TableError&) {
            // The next set-aside clears it.
        }
    }

    File& file() { return *file_; }
    QString name() const { return path_.section('/', -1); }
    void keep() { kept_ = true; }

private:
    QString path_;
    std::optional<File> file_;
    bool kept_ = false;
};

}  // namespace

void Journal::setAside()
{
    const Header found = header();
    if (found.length <= 0) return;
    // A folder laid at the name is kept, and the way back goes beside it.
    const QString keptAt = folder_ + '/' + commitsOwnName(folder_, QString(setAsideName).section('.', 0, 0), ".JNL");
    removeFile(keptAt);
    const Offset kept = std::min({found.length, std::max<Offset>(0, file_.version().size - bodyStart),
                                  way_back::longest(folder_, file_.identity())});
    // What the lock file holds as holes stays holes: a lock file laid with a claim of any size takes a few blocks.
    const std::vector<std::pair<Offset, Offset>> held = heldStretches(file_, bodyStart, kept);
    Offset needed = 0;
    for (const auto& [from, length] : held) needed += length;
    Aside aside(keptAt);
    try {
        for (const auto& [from, length] : held) aside.file().reserve(from, length);
        for (const auto& [from, length] : held)
            way_back::copyBytes(file_, bodyStart + from, length, aside.file(), from);
        aside.file().truncate(kept);
        aside.file().sync();
    } catch (const TableError& failure) {
        if (failure.fault() != TableFault::DiskFull) throw;
        throw TableError(TableFault::DiskFull,
                         QString("There is not enough room on the disk to set the journal aside as '%1', which needs "
                                 "%2 bytes there. Nothing was kept of it and the books are as they were: make room on "
                                 "the disk, and use Tools, Index again.")
                             .arg(keptAt)
                             .arg(needed));
    }
    aside.keep();
    writeHeader({found.stamp + 1});
    trim();
}

void Journal::undo(Offset length)
{
    way_back::take(file_, bodyStart, length, folder_);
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
