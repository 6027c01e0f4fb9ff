#include "xbase/tables/directory.h"

#include "base/file_rights.h"
#include "base/paths.h"
#include "xbase/tables/replacement.h"

#include <QFile>
#include <QFileInfo>

#include <deque>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

/// A look-up that fails for another reason than that the file is not there, as where the server is out of reach, is
/// a failure to read, never a missing table.
bool liesIn(const QString& folder, const QString& name)
{
    try {
        return existsIn(folder, name);
    } catch (const Error& failed) {
        throw TableError(TableFault::InputOutput, failed.message());
    }
}

/// A table's name without its extension, in capitals: its memos and index go by it as well.
QString stemOf(const QString& name)
{
    return QFileInfo(name).fileName().section('.', 0, 0).toUpper();
}

/// The ways to the sources of the copies that lie in `folder` itself (an update's backup of its tables beside them),
/// by the copy's name: such a copy gives no one a right that the way to its table does not. Copies from elsewhere
/// (into a backup or new books, which hold their own, or a restore, which takes the place of the tables) are left.
std::map<QString, std::vector<Way>> waysWithin(const QString& folder, const std::vector<TableCopy>& copies)
{
    std::map<QString, std::vector<Way>> ways;
    struct stat here {};
    if (::stat(QFile::encodeName(folder).constData(), &here) != 0) return ways;
    const int held = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held < 0) return ways;
    for (const TableCopy& copy : copies) {
        const QFileInfo source(copy.source.path());
        struct stat there {};
        if (::stat(QFile::encodeName(source.absolutePath()).constData(), &there) != 0 || there.st_dev != here.st_dev ||
            there.st_ino != here.st_ino)
            continue;
        if (std::optional<Way> way = wayTo(held, source.fileName())) ways[stemOf(copy.name)].push_back(std::move(*way));
    }
    ::close(held);
    return ways;
}

}  // namespace

Directory::Directory(const QString& path) : folder_(std::make_shared<Folder>(path)) {}

QString Directory::path() const
{
    return folder_->path();
}

bool Directory::exists(const QString& table) const
{
    if (!isPlainFileName(table)) return false;
    if (liesIn(path(), TableNames(table).rows)) return true;
    // It may be between two renames, of another user or of a program that crashed.
    if (!folder_->hasLockFile()) return false;
    const ReadLock lock(folder_);
    return liesIn(path(), TableNames(table).rows);
}

Table Directory::open(const QString& table, Access access) const
{
    if (!exists(table)) {
        const QString rows = path() + '/' + TableNames(table).rows;
        // A link at the name that leads to no file, as one to itself, is told as such by the opener.
        if (QFileInfo(rows).isSymLink()) static_cast<void>(File::open(rows));
        fail(TableFault::NotFound, rows);
    }
    Table handle;
    handle.state_ = std::make_shared<Table::State>(OpenTable::of(folder_, table), access);
    const ReadLock lock(folder_);
    handle.state_->table->files();
    return handle;
}

Table Directory::create(const QString& table, const Schema& schema, const std::vector<Tag>& tags) const
{
    {
        Replacement replacement(folder_);
        replacement.writeTable(table, {schema, tags});
        replacement.finish();
    }
    return open(table);
}

void Directory::write(const QString& table, const Schema& schema,
                      const std::function<void(const Table::Visitor&)>& rows) const
{
    Replacement replacement(folder_);
    replacement.writeTable(table, {schema, {}, rows});
    replacement.finish();
}

void Directory::copy(const std::vector<TableCopy>& copies, const std::vector<std::pair<QString, QByteArray>>& files,
                     const std::function<QStringList()>& removed) const
{
    std::optional<RightsOfCopy> rights;
    if (std::map<QString, std::vector<Way>> ways = waysWithin(path(), copies); !ways.empty())
        rights.emplace(path(), [ways = std::move(ways)](const QString& name) {
            const auto found = ways.find(stemOf(name));
            return found == ways.end() ? std::vector<Way>() : found->second;
        });
    Replacement replacement(folder_);
    // Decided here, under the writer's lock, which the commit of another writer into this folder cannot pass.
    const QStringList gone = removed ? removed() : QStringList();
    {
        std::deque<ReadLock> oneMoment;
        for (const TableCopy& copy : copies) oneMoment.emplace_back(copy.source.directory());
        for (const TableCopy& copy : copies) {
            if (!copy.tags) copy.source.checkIndex();
            const auto scanned = [&copy](const Table::Visitor& add) {
                copy.source.scan([&](const Record& row) {
                    if (!copy.keep || copy.keep(row)) add(row);
                });
            };
            const std::function<void(const Table::Visitor&)> rows = copy.rows ? copy.rows : scanned;
            replacement.writeTable(copy.name, {copy.source.schema(), copy.tags.value_or(copy.source.tags()), rows});
        }
    }
    for (const QString& table : gone) replacement.remove(table);
    for (const auto& [name, bytes] : files)
        replacement.writeFile(name, [&bytes](File& file) { file.write(0, {bytes.constData(), size_t(bytes.size())}); });
    replacement.finish();
}

void Directory::replaceFiles(const QStringList& fileNames,
                             const std::function<void(const QString& fileName, File& file)>& write) const
{
    Replacement replacement(folder_);
    for (const QString& fileName : fileNames)
        replacement.writeFile(fileName, [&](File& file) { write(fileName, file); });
    replacement.finish();
}

void Directory::rename(const QString& table, const QString& newName) const
{
    Replacement replacement(folder_);
    replacement.rename(table, newName);
    replacement.finish();
}

void Directory::remove(const QString& table) const
{
    Replacement replacement(folder_);
    replacement.remove(table);
    replacement.finish();
}

bool Directory::isInUse(const QString& table) const
{
    return folder_->isUsedByOthers(TableNames(table, path()).rows);
}

bool Directory::mayOnlyRead() const
{
    return folder_->mayOnlyRead();
}

bool Directory::inTransaction() const
{
    return folder_->inTransaction();
}

std::optional<QString> Directory::journalProblem() const
{
    return folder_->journalProblem();
}

void Directory::setAsideJournal() const
{
    folder_->setAsideJournal();
}

std::optional<QString> Directory::settle() const
{
    return folder_->settle();
}

void Directory::afterCommit(std::function<void()> action) const
{
    if (inTransaction())
        folder_->afterCommit(std::move(action));
    else
        action();
}

ReadLock::ReadLock(std::shared_ptr<Folder> folder) : folder_(std::move(folder))
{
    folder_->beginRead();
}

ReadLock::~ReadLock()
{
    folder_->endRead();
}

Transaction::Transaction(std::shared_ptr<Folder> folder) : folder_(std::move(folder))
{
    folder_->begin();
}

Transaction::~Transaction()
{
    if (folder_) folder_->rollBack();
}

void Transaction::commit()
{
    const std::shared_ptr<Folder> folder = std::move(folder_);
    if (!folder) throw Error("The transaction has already ended.");
    std::vector<Folder::Action> waiting;
    try {
        waiting = folder->commit();
    } catch (...) {
        folder->rollBack();
        throw;
    }
    for (const Folder::Action& action : waiting) action();
}

}  // namespace talvo
