// The saved e-file batch: one XML file whose root `Batch` holds the service parameters of a transmission and carries
// the batch document (`gwx:DataPacket`) as the escaped text of its element `BatchData`. Named batches end in ".1099"
// or ".W2", accepted ones in ".A10" or ".AW2", and each change leaves a backup whose extension ends in "~".
#pragma once

#include "outside/xml.h"
#include "xbase/files/file.h"

#include <optional>

namespace talvo {

/// What the saved files hold in place of the credentials, which never reach the disk.
inline const QString credentialPlaceholder = "xxxxxxxx";

/// As large as a saved batch or a log of the service may be: past what the program makes of the largest books, and
/// a batch that would be larger is refused before it is saved (`saveEnvelope`).
inline constexpr qint64 mostBatchBytes = qint64(1) << 30;

/// Loads an XML file; the words that say what lies at the name where it cannot be loaded (nothing, no plain file, a
/// file larger than `mostBatchBytes`, or no XML), and nothing once it is.
QString loadXml(pugi::xml_document& document, const QString& path);
/// The same, only whether it loaded.
bool loadXmlFile(pugi::xml_document& document, const QString& path);
/// Writes `bytes` beside the file and then puts them in its place, so that a failure leaves the file as it was.
/// Throws `Error`.
void replaceFile(const QString& path, const QByteArray& bytes);
/// Writes the document so.
void saveXmlFile(const pugi::xml_document& document, const QString& path);

/// The backup's name: batch1.1099 has batch1.109~, batch1.W2 has batch1.W~.
QString backupName(const QString& path);
/// Copies the file to its backup, replacing an older one. Throws `Error`, also where no plain file lies at `path`.
void makeBackup(const QString& path);

/// The batch document inside an envelope, parsed; false when there is none or it is not XML.
bool loadBatchData(pugi::xml_document& batch, const pugi::xml_node& envelope);
/// Puts the document back as the text of the envelope's first `BatchData`.
void storeBatchData(pugi::xml_node envelope, const pugi::xml_document& batch);

/// The copy of a saved batch that goes to the service: the real credentials and the quantity put in, the first
/// `NumOfReturns` set to the quantity, the system's own markers taken out, "EMPTY TIN" sent as nine blanks and, for
/// a 1099 batch, the foreign addresses counted again, since payees may have been deleted since it was built.
void prepareSentCopy(pugi::xml_document& envelope, const QString& userId, const QString& password,
                     const QString& quantity);

/// Keeps a saved batch to one review at a time, across workstations, for as long as the object lives.
class BatchLock {
public:
    /// None when another review holds the batch.
    static std::optional<BatchLock> take(const QString& path);
    static bool isHeld(const QString& path);

    /// The batch was renamed: the lock follows it. False when the new name is held by another review.
    bool follow(const QString& newPath);

    BatchLock(BatchLock&& other) noexcept;
    BatchLock& operator=(BatchLock&&) = delete;
    ~BatchLock() { release(); }

private:
    BatchLock(File file, QString path) : file_(std::move(file)), path_(std::move(path)) {}
    void release();

    std::optional<File> file_;
    QString path_;
};

}  // namespace talvo
