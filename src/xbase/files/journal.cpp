#include "xbase/files/journal.h"

#include "base/paths.h"
#include "xbase/bytes.h"
#include "xbase/files/way_back.h"

#include <QFile>
#include <QRandomGenerator>

#include <mutex>
#include <ranges>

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

void Journal::setAside()
{
    const Header found = header();
    if (found.length <= 0) return;
    // A folder laid at the name is kept, and the way back goes beside it.
    const QString keptAt = folder_ + '/' + commitsOwnName(folder_, QString(setAsideName).section('.', 0, 0), ".JNL");
    removeFile(keptAt);
    const Offset kept = std::min({found.length, std::max<Offset>(0, file_.version().size - bodyStart),
                                  way_back::longest(folder_, file_.identity())});
    File aside = File::createNew(keptAt);
    way_back::copyBytes(file_, bodyStart, kept, aside, 0);
    aside.sync();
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
