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

/// The checksum of `count` zero bytes, as a journal's is summed: a zero only multiplies the sum.
quint64 checksumOfZeros(qint64 count)
{
    quint64 sum = checksumOf({});
    for (quint64 factor = 1099511628211ULL; count > 0; count >>= 1, factor *= factor)
        if (count & 1) sum *= factor;
    return sum;
}

}  // namespace

bool laySparseJournal(const QString& path, qint64 size)
{
    std::string header;
    appendLittleEndian<quint64>(header, 7);
    appendLittleEndian<qint64>(header, size - 512);
    appendLittleEndian<quint64>(header, checksumOfZeros(size - 512));
    QFile lock(path);
    return lock.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           lock.write(header.data(), std::ssize(header)) == std::ssize(header) && lock.resize(size);
}

}  // namespace talvo
