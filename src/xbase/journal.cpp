#include "xbase/journal.h"

#include "base/paths.h"
#include "xbase/bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <ranges>

#include <sys/stat.h>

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

/// Why a way back whose checksum is right cannot be taken.
struct Unusable {
    QString reason;
};

/// Takes the body apart.
struct Steps {
    std::string_view rest;
    const QString& journalPath;
    const QString& folder;

    std::string_view take(qint64 length)
    {
        if (length < 0 || length > std::ssize(rest)) throw Unusable{"it is cut short"};
        const std::string_view taken = rest.substr(0, length);
        rest.remove_prefix(length);
        return taken;
    }
    qint64 number() { return qFromLittleEndian<qint64>(take(sizeof(qint64)).data()); }
    std::string_view bytes() { return take(number()); }
    QString path()
    {
        const QString name = QString::fromUtf8(bytes());
        if (!isPlainFileName(name)) throw Unusable{QString("it names a file outside the folder (%1)").arg(name)};
        return folder + '/' + name;
    }
    /// A file whose bytes the way back puts back: a plain file of the folder, or none. A link there, or a pipe or a
    /// device, is none of the folder's files, and writing through it would change a file elsewhere.
    QString file()
    {
        const QString found = path();
        struct stat status {};
        if (::lstat(QFile::encodeName(found).constData(), &status) == 0 && !S_ISREG(status.st_mode))
            throw Unusable{QString("it names %1, which is a link or no plain file").arg(found.section('/', -1))};
        return found;
    }
    Step step()
    {
        const auto step = static_cast<Step>(take(1).front());
        if (step != Step::RestoreFile && step != Step::RenameBack) throw Unusable{"it holds a step that is not known"};
        return step;
    }
};

/// Reads the way back through without touching a file, so that one which cannot be taken whole is not begun.
void check(std::string_view wayBack, const QString& journalPath, const QString& folder)
{
    try {
        for (Steps steps{wayBack, journalPath, folder}; !steps.rest.empty();) {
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
                             .arg(journalPath, unusable.reason, QString(Journal::setAsideName)));
    }
}

void restoreFile(Steps& steps)
{
    const QString path = steps.file();
    // Never through a link laid at the name since the way back was checked.
    std::optional<File> file = File::openPlain(path, "a file that a commit wrote must be a file of the folder");
    // Shortening comes first: it frees the room that a full disk may need for the rest.
    const Offset size = steps.number();
    if (file) file->truncate(size);
    for (qint64 runs = steps.number(); runs > 0; --runs) {
        const Offset offset = steps.number();
        const std::string_view bytes = steps.bytes();
        if (file) file->write(offset, bytes);
    }
    if (file) file->sync();
}

void renameBack(Steps& steps)
{
    const QString from = steps.path();
    const QString to = steps.path();
    if (QFileInfo::exists(from) || !QFileInfo::exists(to)) return;
    renameFile(to, from);
    syncFolder(steps.folder);
}

}  // namespace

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
    if (found.length > 0 && found.length <= file_.version().size - bodyStart) {
        std::string wayBack(found.length, '\0');
        file_.read(bodyStart, wayBack);
        if (checksumOf(wayBack) == found.checksum) undo(wayBack);
    }
    writeHeader({found.stamp + 1});
    trim();
}

std::optional<QString> Journal::problem() const
{
    const Header found = header();
    if (found.length <= 0 || found.length > file_.version().size - bodyStart) return std::nullopt;
    std::string wayBack(found.length, '\0');
    file_.read(bodyStart, wayBack);
    if (checksumOf(wayBack) != found.checksum) return std::nullopt;
    try {
        check(wayBack, file_.path(), folder_);
    } catch (const TableError& failure) {
        return failure.message();
    }
    return std::nullopt;
}

void Journal::setAside()
{
    const Header found = header();
    if (found.length <= 0) return;
    std::string wayBack(std::min<Offset>(found.length, std::max<Offset>(0, file_.version().size - bodyStart)), '\0');
    file_.read(bodyStart, wayBack);
    removeFile(folder_ + '/' + setAsideName);
    File kept = File::create(folder_ + '/' + setAsideName);
    kept.write(0, wayBack);
    kept.sync();
    writeHeader({found.stamp + 1});
    trim();
}

void Journal::undo(std::string_view wayBack)
{
    check(wayBack, file_.path(), folder_);
    for (Steps steps{wayBack, file_.path(), folder_}; !steps.rest.empty();) {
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
