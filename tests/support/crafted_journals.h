// Journals of cut-off commits as a colleague who may write the books folder could lay them, byte by byte.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace talvo {

/// A lock file whose journal holds an unfinished commit with the way back `body`.
QByteArray cutOffJournal(const std::string& body);
/// A step of a way back that puts the file `name` back: its size, and each run's offset and bytes.
std::string fileStep(const std::string& name, qint64 size, const std::vector<std::pair<qint64, std::string>>& runs);
/// A step of a way back that renames `to` back to `from`.
std::string renameStep(const std::string& from, const std::string& to);
/// A lock file of `size` bytes at `path` that takes a few kilobytes of the disk, whose journal claims all of it as the
/// way back of a cut-off commit, with the right checksum: false where it cannot be laid.
bool laySparseJournal(const QString& path, qint64 size);
/// The same, whose way back puts the first `length` bytes of the file `name` back as zeros, and leaves it as long;
/// false where it cannot be laid.
bool laySparseClaim(const QString& path, const std::string& name, qint64 length);

}  // namespace talvo
