// Numbers as the files hold them, at any alignment.
#pragma once

#include <QtEndian>

#include <string>
#include <string_view>

namespace talvo {

inline int byteAt(const char* at)
{
    return static_cast<unsigned char>(*at);
}

template <class Number>
void appendLittleEndian(std::string& bytes, Number number)
{
    bytes.resize(bytes.size() + sizeof number);
    qToLittleEndian(number, bytes.data() + bytes.size() - sizeof number);
}

template <class Number>
void appendBigEndian(std::string& bytes, Number number)
{
    appendLittleEndian(bytes, qbswap(number));
}

inline std::string_view viewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

/// 64-bit FNV-1a, which is the same on every workstation. Bytes taken a part at a time give the checksum of the whole
/// when each part goes on from the sum of those before it.
inline quint64 checksumOf(std::string_view bytes, quint64 sum = 14695981039346656037ULL)
{
    for (const char *at = bytes.data(), *end = at + bytes.size(); at != end; ++at)
        sum = (sum ^ static_cast<unsigned char>(*at)) * 1099511628211ULL;
    return sum;
}

/// The same for `count` zero bytes, which only multiply the sum, at a few steps however many they are.
inline quint64 checksumOfZeros(qint64 count, quint64 sum = 14695981039346656037ULL)
{
    for (quint64 factor = 1099511628211ULL; count > 0; count >>= 1, factor *= factor)
        if (count & 1) sum *= factor;
    return sum;
}

}  // namespace talvo
