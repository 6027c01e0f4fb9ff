#include "base/crypt.h"

#include "base/text.h"

#include <QRandomGenerator>

namespace talvo {
namespace {

constexpr int offsets = 100;

/// The first byte is the offset; each further one is moved by it and by its own position, counted from 1.
QByteArray shifted(QByteArray bytes, int direction)
{
    for (qsizetype at = 1; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(bytes[at] + direction * (bytes[0] + at + 1));
    return bytes;
}

QString asText(const QByteArray& bytes)
{
    return fromCodePage({bytes.constData(), static_cast<size_t>(bytes.size())});
}

}  // namespace

QString scramble(const QString& text)
{
    const QByteArray plain = toCodePage(text.trimmed());
    if (plain.isEmpty()) return {};
    for (;;) {
        const char offset = static_cast<char>(QRandomGenerator::global()->bounded(offsets));
        const QByteArray stored = shifted(offset + plain, 1);
        // A code past 255 wraps round, and must not end up as padding.
        if (!stored.endsWith(' ') && !stored.endsWith('\0')) return asText(stored);
    }
}

QString unscramble(const QString& stored)
{
    return asText(shifted(toCodePage(trimRight(stored)), -1).mid(1));
}

}  // namespace talvo
