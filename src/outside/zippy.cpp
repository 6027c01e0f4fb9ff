#include "outside/zippy.h"

#include "base/error.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "base/replacing_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QStorageInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr int compressionLevel = 5;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

/// A progress bar in per cent that Escape cannot halt.
class Bar {
public:
    Bar(Progress& progress, QString title) : progress_(progress), title_(std::move(title)) {}
    Bar(const Bar&) = delete;
    ~Bar() { progress_.progBarRemove(); }

    void show(double fraction, const QString& item)
    {
        try {
            progress_.progBar(static_cast<qint64>(fraction * 100), 100, title_, item);
        } catch (const Halted&) {
            // Half a backup or half a restore would be worse than the wait.
        }
    }

private:
    Progress& progress_;
    QString title_;
};

[[noreturn]] void fail(const char* act, const QString& path, QString reason)
{
    // The reasons of the system and of the readers end a sentence of their own.
    while (reason.endsWith('.')) reason.chop(1);
    throw Error(QString("The archive %1 could not be %2: %3.").arg(path, act, reason));
}

/// An archive is read member by member, each within what its kind may hold, so the archive itself has no bound.
constexpr qint64 anyArchive = std::numeric_limits<qint64>::max();

/// The plain file at `path`, opened for libzip to read; a pipe, a device or a folder is refused in words.
FILE* openToRead(const QString& path, const Zippy::Opener& opener)
{
    const int descriptor = opener ? opener(path, anyArchive) : openPlainDescriptor(path, anyArchive);
    FILE* file = ::fdopen(descriptor, "rb");
    if (!file) ::close(descriptor);
    return file;
}

Archive openArchive(const QString& path, const Zippy::Opener& opener = {})
{
    zip_error_t error;
    zip_error_init(&error);
    FILE* file = nullptr;
    try {
        file = openToRead(path, opener);
    } catch (const FileRefused& refused) {
        fail("read", path, refused.message());
    }
    zip_source_t* source = file ? zip_source_filep_create(file, 0, -1, &error) : nullptr;
    if (!file) zip_error_set(&error, ZIP_ER_OPEN, errno);
    if (!source && file) ::fclose(file);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !opened) zip_source_free(source);
    Archive archive(opened, zip_discard);
    const QString reason = archive ? QString() : zip_error_strerror(&error);
    zip_error_fini(&error);
    if (archive) return archive;
    fail("read", path, reason);
}

/// Where libzip writes a new archive: the file staged for it, so that the archive is written under a name of the
/// program's own, locked while it is written, which the next archive of the name clears if this one is cut off. It
/// holds no archive before, so nothing is read from it.
struct Sink {
    explicit Sink(int descriptor) : descriptor(descriptor) { zip_error_init(&error); }
    Sink(const Sink&) = delete;
    ~Sink() { zip_error_fini(&error); }

    int descriptor;
    zip_int64_t at = 0;
    zip_int64_t size = 0;
    zip_error_t error;
};

zip_int64_t systemFailure(Sink& sink, int code)
{
    zip_error_set(&sink.error, code, errno);
    return -1;
}

zip_int64_t toSink(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    Sink& sink = *static_cast<Sink*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_COMMIT_WRITE,
            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT: {
        auto* status = static_cast<zip_stat_t*>(data);
        zip_stat_init(status);
        status->size = 0;
        status->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
        sink.at = sink.size = 0;
        return ::ftruncate(sink.descriptor, 0) == 0 ? 0 : systemFailure(sink, ZIP_ER_WRITE);
    case ZIP_SOURCE_WRITE: {
        const auto* bytes = static_cast<const char*>(data);
        for (zip_uint64_t done = 0; done < length;) {
            const ssize_t part = ::pwrite(sink.descriptor, bytes + done, length - done, sink.at);
            if (part < 0 && errno == EINTR) continue;
            if (part <= 0) return systemFailure(sink, ZIP_ER_WRITE);
            done += static_cast<zip_uint64_t>(part);
            sink.at += part;
        }
        sink.size = std::max(sink.size, sink.at);
        return static_cast<zip_int64_t>(length);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t to = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(sink.at), static_cast<zip_uint64_t>(sink.size), data, length, &sink.error);
        if (to < 0) return -1;
        sink.at = to;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: return sink.at;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&sink.error, data, length);
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_FREE: return 0;
    default: zip_error_set(&sink.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

/// A new archive that libzip writes into `sink` alone.
Archive newArchive(Sink& sink, const QString& path)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(toSink, &sink, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (source && !opened) zip_source_free(source);
    const QString reason = opened ? QString() : zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!opened) fail("written", path, reason);
    return {opened, zip_discard};
}

QRegularExpression wildcard(const QString& pattern)
{
    QString expression = QRegularExpression::escape(pattern == "*.*" ? "*" : pattern);
    expression.replace("\\*", ".*").replace("\\?", ".");
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption);
}

QStringList filesOf(const QStringList& items, const QString& archive)
{
    QStringList files;
    for (const QString& item : items) {
        const QFileInfo named(item);
        const QDir folder = named.absoluteDir();
        if (item.contains('*') || item.contains('?')) {
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name).filter(wildcard(named.fileName())))
                files << folder.filePath(name);
        } else {
            files << pathIn(folder.path(), named.fileName());
            if (!QFileInfo(files.last()).isFile()) fail("written", archive, item + " was not found");
        }
    }
    files.removeDuplicates();
    files.removeAll(QFileInfo(archive).absoluteFilePath());
    if (files.isEmpty()) fail("written", archive, "there are no files to put into it");
    return files;
}

struct Member {
    zip_uint64_t index;
    QString name;
    qint64 size;  ///< Unpacked, as the archive claims it.
};

/// Whatever folders a member's name holds are dropped, so that no archive can write outside the target. Two members
/// that so come to one name would give one file, the last, without a word: such an archive is refused.
std::vector<Member> membersOf(zip_t* archive, const QString& path)
{
    std::vector<Member> members;
    QSet<QString> names;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        const QString name = QString::fromUtf8(zip_get_name(archive, index, 0)).replace('\\', '/').section('/', -1);
        if (!isPlainFileName(name)) continue;
        if (const QString upper = name.toUpper(); names.contains(upper))
            fail("read", path, QString("it holds two files named %1").arg(name));
        else
            names.insert(name.toUpper());
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            fail("read", path, zip_strerror(archive));
        members.push_back({index, name, static_cast<qint64>(std::min<zip_uint64_t>(stat.size, INT64_MAX))});
    }
    return members;
}

QString inMegabytes(qint64 bytes)
{
    return QString("%L1 MB").arg((bytes + (1 << 20) - 1) >> 20);
}

/// Checked before anything is written, so that a refusal leaves the folder as it was.
void checkRoom(const std::vector<Member>& members, const QString& path, const QString& folder, Zippy::Holds holds)
{
    qint64 total = 0;
    for (const Member& member : members) total += std::min(member.size, INT64_MAX - total);
    const auto cap = static_cast<qint64>(holds);
    if (total > cap)
        fail("unpacked", path,
             QString("it would unpack to %1, more than such an archive can hold (%2)")
                 .arg(inMegabytes(total), inMegabytes(cap)));
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    if (free >= 0 && total > free)
        fail("unpacked", path,
             QString("it would unpack to %1, and %2 has only %3 free")
                 .arg(inMegabytes(total), folder, inMegabytes(free)));
}

void extract(zip_t* archive, const QString& path, const Member& unpacked, ReplacingFile& target)
{
    const zip_uint64_t index = unpacked.index;
    qint64 written = 0;
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> member(zip_fopen_index(archive, index, 0), zip_fclose);
    if (!member) fail("read", path, zip_strerror(archive));
    const auto failToWrite = [&] { fail("unpacked", path, target.fileName() + ": " + target.errorString()); };
    if (!target.open()) failToWrite();
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    while (const zip_int64_t size = zip_fread(member.get(), buffer.data(), buffer.size())) {
        if (size < 0) fail("read", path, zip_file_strerror(member.get()));
        // A member that runs past the size it claims is not believed.
        if ((written += size) > unpacked.size) fail("read", path, unpacked.name + " is longer than it claims");
        if (target.file().write(buffer.constData(), size) != size) failToWrite();
    }
    if (!target.file().flush()) failToWrite();
}

}  // namespace

void Zippy::zip(const QStringList& items, const QString& archive)
{
    const QStringList files = filesOf(items, archive);
    Bar bar(progress_, title_);
    std::function<void(double)> report = [&](double done) {
        bar.show(done, QFileInfo(files[std::min<qsizetype>(done * files.size(), files.size() - 1)]).fileName());
    };

    // Written beside the archive under a name of the program's own, and renamed only once libzip has closed it well.
    ReplacingFile staged(archive);
    if (!staged.open()) fail("written", archive, staged.errorString());
    Sink sink(staged.file().handle());
    Archive output = newArchive(sink, archive);
    for (const QString& file : files) {
        zip_source_t* source = zip_source_file(output.get(), QFile::encodeName(file), 0, -1);
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index = source ? zip_file_add(output.get(), name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            fail("written", archive, file + ": " + zip_strerror(output.get()));
        }
        zip_set_file_compression(output.get(), index, ZIP_CM_DEFLATE, compressionLevel);
    }
    zip_register_progress_callback_with_state(
        output.get(), 0.01, [](zip_t*, double done, void* state) { (*static_cast<decltype(report)*>(state))(done); },
        nullptr, &report);
    if (zip_close(output.get()) != 0) fail("written", archive, zip_strerror(output.get()));
    std::ignore = output.release();
    if (!staged.commit()) fail("written", archive, staged.errorString());
}

QStringList Zippy::unzipx(const QString& archive, const QString& folder, const QString& pattern, Holds holds)
{
    const Archive input = openArchive(archive, opener_);
    std::vector<Member> wanted = membersOf(input.get(), archive);
    const QRegularExpression matcher = wildcard(pattern.trimmed());
    std::erase_if(wanted, [&](const Member& member) { return !matcher.match(member.name).hasMatch(); });
    if (!makeFolders(folder)) fail("unpacked", archive, "the folder " + folder + " cannot be made");
    checkRoom(wanted, archive, folder, holds);

    // Nothing is replaced until every member has been read whole.
    Bar bar(progress_, title_);
    // Each is written beside its name and put in its place, so that a link laid at a member's name is replaced.
    std::deque<ReplacingFile> targets;
    for (const Member& member : wanted) {
        bar.show(static_cast<double>(targets.size()) / static_cast<double>(wanted.size()), member.name);
        extract(input.get(), archive, member, targets.emplace_back(pathIn(folder, member.name)));
    }
    QStringList written;
    for (ReplacingFile& target : targets) {
        if (!target.commit()) fail("unpacked", archive, target.fileName() + ": " + target.errorString());
        written << target.fileName();
    }
    return written;
}

QStringList Zippy::members(const QString& archive)
{
    QStringList names;
    for (const Member& member : membersOf(openArchive(archive).get(), archive)) names << member.name;
    return names;
}

}  // namespace talvo
