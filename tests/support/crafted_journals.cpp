#include "support/crafted_journals.h"

#include "xbase/bytes.h"

#include <QFile>

namespace talvo {

/// A lock file whose journal holds an unfinished commit with the way back `body`.
QByteArray cutOffJournal(const std::string& body)
{
    std::string header;
    appendLittleEndian<quint64>(header, 7);
    appendLittleEndian<qint64>(header, std::ssize(body));
    appendLittleEndian<quint64>(header, checksumOf(body));
    return QByteArray::fromStdString(header).leftJustified(512, '\0') + QByteArray::fromStdString(body);
}

/// A step of a way back that puts the file `name` back: its size, and each run's offset and bytes.
std::string fileStep(const std::string& name, qint64 size, const std::vector<std::pair<qint64, std::string>>& runs)
{
    std::string step = "F";
    appendLittleEndian<qint64>(step, std::ssize(name));
    step += name;
    appendLittleEndian<qint64>(step, size);
    appendLittleEndian<qint64>(step, std::ssize(runs));
    for (const auto& [offset, bytes] : runs) {
        appendLittleEndian<qint64>(step, offset);
        appendLittleEndian<qint64>(step, std::ssize(bytes));
        step += bytes;
    }
    return step;
}

/// A step of a way back that renames `to` back to `from`.
std::string renameStep(const std::string& from, const std::string& to)
{
    std::string step = "R";
    for (const std::string& name : {from, to}) {
        appendLittleEndian<qint64>(step, std::ssize(name));
        step += name;
    }
    return step;
}

namespace {

/// Lays at `path` a lock file whose way back is `begin` and `zeros` zero bytes after it, which take no room.
bool layWithHoles(const QString& path, const std::string& begin, qint64 zeros)
{
    std::string header;
    appendLittleEndian<quint64>(header, 7);
    appendLittleEndian<qint64>(header, std::ssize(begin) + zeros);
    appendLittleEndian<quint64>(header, checksumOfZeros(zeros, checksumOf(begin)));
    header.resize(512);
    header += begin;
    QFile lock(path);
    return lock.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           lock.write(header.data(), std::ssize(header)) == std::ssize(header) &&
           lock.resize(std::ssize(header) + zeros);
}

}  // namespace

bool laySparseJournal(const QString& path, qint64 size)
{
    return layWithHoles(path, {}, size - 512);
}

bool laySparseClaim(const QString& path, const std::string& name, qint64 length)
{
    std::string step = fileStep(name, length, {{0, ""}});
    // The run's length, and then its bytes, all of them zeros.
    step.resize(step.size() - sizeof(qint64));
    appendLittleEndian<qint64>(step, length);
    return layWithHoles(path, step, length);
}

}  // namespace talvo
