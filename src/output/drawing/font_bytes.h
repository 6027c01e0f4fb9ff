// The big-endian numbers of a font's tables, read with every offset checked (a table that is short reads as zeros)
// and written in place or at the end.
#pragma once

#include <QByteArray>

namespace talvo::font_bytes {

inline quint32 u8(const QByteArray& table, qsizetype at)
{
    return at >= 0 && at < table.size() ? static_cast<quint8>(table[at]) : 0;
}
inline quint32 u16(const QByteArray& table, qsizetype at)
{
    return u8(table, at) << 8 | u8(table, at + 1);
}
inline qint32 s16(const QByteArray& table, qsizetype at)
{
    return static_cast<qint16>(u16(table, at));
}
inline quint32 u32(const QByteArray& table, qsizetype at)
{
    return u16(table, at) << 16 | u16(table, at + 2);
}

inline void put16(QByteArray& bytes, quint32 value)
{
    bytes += static_cast<char>(value >> 8 & 0xff);
    bytes += static_cast<char>(value & 0xff);
}
inline void put32(QByteArray& bytes, quint32 value)
{
    put16(bytes, value >> 16);
    put16(bytes, value & 0xffff);
}
inline void set16(QByteArray& bytes, qsizetype at, quint32 value)
{
    bytes[at] = static_cast<char>(value >> 8 & 0xff);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}
inline void set32(QByteArray& bytes, qsizetype at, quint32 value)
{
    set16(bytes, at, value >> 16);
    set16(bytes, at + 2, value & 0xffff);
}

}  // namespace talvo::font_bytes
