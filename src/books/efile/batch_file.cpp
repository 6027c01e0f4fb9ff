/*
 * Loads, saves and locks batch files, and edits the batch document nested in the envelope. Loading
 * and backups read through `batchBytes`, which limits the size, and writing goes through
 * `replaceFile`. The nested document is mere text to the envelope, so a change to it needs
 * `loadBatchData` before and `storeBatchData` after. `BatchLock` locks a separate file beside the
 * batch, not the batch itself, which can therefore be replaced while it is held.
 */
#include "books/efile/batch_file.h"

#include "base/error.h"
#include "base/paths.h"
#include "books/upkeep/gate/file_targets.h"
#include "xbase/files/file.h"

#include <QFileInfo>

namespace talvo {
namespace {

/// The bytes of the batch at `path`, a file of the books, opened as a table of theirs is: never through a link out of
/// its folder, nor a pipe or a device, since whoever may write the books may lay such a link at a batch's name.
QByteArray batchBytes(const QString& path)
{
    const QFileInfo at(path);
    const QString shown = QDir::toNativeSeparators(path);
    try {
        const std::optional<File> file = HeldFolder::reached(at.absolutePath()).openWithin(at.fileName());
        if (!file) throw FileRefused(shown + " cannot be found.", true);
        // Taken from the opened file rather than from the path, and tested before the buffer is
        // allocated.
        const Offset size = file->version().size;
        if (size > mostBatchBytes)
            throw FileRefused(QString("%1 is larger than %2, and is not read.").arg(shown, sizeInWords(mostBatchBytes)),
                              false);
        QByteArray bytes(static_cast<qsizetype>(size), '\0');
        file->read(0, {bytes.data(), static_cast<size_t>(size)});
        return bytes;
    } catch (const FileRefused&) {
        // Passed on unchanged, to keep its own words and flag. Other errors are turned into
        // `FileRefused` below, the one kind that `loadXml` catches.
        throw;
    } catch (const Error& refusal) {
        throw FileRefused(refusal.message() + " It is not read as an e-file batch.", false);
    }
}

QString lockName(const QString& path)
{
    return path + ".lck";
}

void setOrInsertAfter(pugi::xml_node parent, const char* name, const char* after, const QString& value)
{
    // An element that exists keeps its place and only gets new text. A new one goes right after
    // `after`, or to the end when that is missing.
    pugi::xml_node node = parent.child(name);
    if (!node) {
        const pugi::xml_node anchor = parent.child(after);
        node = anchor ? parent.insert_child_after(name, anchor) : parent.append_child(name);
    }
    xml::setText(node, value);
}

}  // namespace

QString loadXml(pugi::xml_document& document, const QString& path)
{
    QByteArray bytes;
    try {
        bytes = batchBytes(path);
    } catch (const FileRefused& refused) {
        return refused.message();
    }
    if (!xml::parse(document, bytes))
        return QString("%1 is no e-file batch: what it holds is not XML that can be read.")
            .arg(visibly(QDir::toNativeSeparators(path)));
    return {};
}

bool loadXmlFile(pugi::xml_document& document, const QString& path)
{
    return loadXml(document, path).isEmpty();
}

void replaceFile(const QString& path, const QByteArray& bytes)
{
    try {
        replaceWhole(path, {bytes.constData(), size_t(bytes.size())});
    } catch (const Error& error) {
        throw Error(QString("%1 could not be written, and is as it was: %2")
                        .arg(visibly(QDir::toNativeSeparators(path)), visibly(error.message())));
    }
}

void saveXmlFile(const pugi::xml_document& document, const QString& path)
{
    replaceFile(path, xml::toBytes(document));
}

QString backupName(const QString& path)
{
    const QFileInfo info(path);
    const QString extension = info.suffix();
    // Only the last character of the extension gives way, so batch1.A10 has batch1.A1~, and inner
    // dots of the name are kept.
    return info.dir().filePath(info.completeBaseName() + '.' + extension.left(extension.size() - 1) + '~');
}

void makeBackup(const QString& path)
{
    // The batch is read before anything is written, so a failed read leaves the older backup in
    // place.
    replaceFile(backupName(path), batchBytes(path));
}

bool loadBatchData(pugi::xml_document& batch, const pugi::xml_node& envelope)
{
    const pugi::xml_node data = xml::find(envelope, "BatchData");
    return data && xml::parse(batch, xml::text(data).toUtf8());
}

void storeBatchData(pugi::xml_node envelope, const pugi::xml_document& batch)
{
    xml::setText(xml::find(envelope, "BatchData"), QString::fromUtf8(xml::toBytes(batch)));
}

void prepareSentCopy(pugi::xml_document& envelope, const QString& userId, const QString& password,
                     const QString& quantity)
{
    xml::setText(xml::find(envelope, "UserID"), userId);
    xml::setText(xml::find(envelope, "Password"), password);
    xml::setText(xml::find(envelope, "Quantity"), quantity);
    pugi::xml_node root = envelope.document_element();
    root.remove_child("KvoOid");

    pugi::xml_document batch;
    // Without a readable batch document the envelope still has its new credentials and quantity,
    // but the foreign address count is left alone.
    if (!loadBatchData(batch, envelope)) return;
    if (pugi::xml_node returns = xml::find(batch, "NumOfReturns")) xml::setText(returns, quantity);
    int foreign = 0;
    for (int i = 0; pugi::xml_node payee = xml::find(batch, "Payee", i); ++i) {
        payee.remove_attribute("KvoId");
        // Adds one for each payee whose flag is exactly "true".
        foreign += xml::text(payee.child("ForeignAddress")) == "true";
    }
    for (int i = 0; pugi::xml_node tin = xml::find(batch, "TIN", i); ++i)
        if (xml::text(tin) == "EMPTY TIN") xml::setText(tin, QString(9, ' '));
    // `batch` is a separate document, so the edits above reach the envelope only through this
    // call, which must follow them all.
    storeBatchData(root, batch);

    // Parameters are positional: the count stands right after the filing year, and only when there is one.
    if (xml::text(root.child("FormType")) != "2") {
        // If deletions bring the count from 2 to 0, the element is removed rather than sent as 0.
        if (foreign > 0)
            setOrInsertAfter(root, "ForeignAddressCount", "FilingYear", QString::number(foreign));
        else
            root.remove_child("ForeignAddressCount");
    }
}

std::optional<BatchLock> BatchLock::take(const QString& path)
{
    // A lock file that its holder removed while we opened it is no lock: try the one that now has the name.
    for (;;) {
        File file = File::create(lockName(path));
        // Does not wait: a batch that is held gives nothing at once.
        if (!file.tryLock(0, 1, Lock::Exclusive)) return std::nullopt;
        // Without this comparison we could hold a lock on a file that no longer has the name,
        // while another station creates and locks a new one.
        if (file.versionAtPath().inode == file.version().inode) return BatchLock(std::move(file), path);
    }
}

bool BatchLock::isHeld(const QString& path)
{
    // Asking must not create a lock file, so a missing one already means that the batch is free.
    if (!QFileInfo::exists(lockName(path))) return false;
    File file = File::open(lockName(path));
    // A shared lock is refused while a holder has its exclusive one. If granted, it is given back
    // at once, so the answer holds only for that moment; `take` is what decides.
    if (!file.tryLock(0, 1, Lock::Shared)) return true;
    file.unlock(0, 1);
    return false;
}

BatchLock::BatchLock(BatchLock&& other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)), path_(std::move(other.path_))
{
}

bool BatchLock::follow(const QString& newPath)
{
    // The new name is locked before the old lock is given up, so a refusal leaves the old one in
    // force.
    std::optional<BatchLock> next = take(newPath);
    if (!next) return false;
    release();
    // Emptying `next` keeps its destructor from removing the lock file just taken over. `release`
    // has to come earlier, while `path_` is still the old name.
    file_ = std::exchange(next->file_, std::nullopt);
    path_ = newPath;
    return true;
}

void BatchLock::release()
{
    if (!file_) return;
    // Removed while still locked. Were it closed first, another station could take the lock and
    // then lose its file to this removal.
    QFile::remove(lockName(path_));
    file_.reset();
}

}  // namespace talvo
