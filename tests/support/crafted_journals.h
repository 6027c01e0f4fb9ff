// Journals of cut-off commits as a colleague who may write the books folder could lay them, byte by byte.
#pragma once

#include <QByteArray>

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

}  // namespace talvo
