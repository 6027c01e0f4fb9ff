// A compound document of one stream, in sectors of 512 bytes: the stream, its directory, then the allocation table.
// A stream shorter than the threshold of small streams is padded up to it, so that no second table is needed.
#include "output/export/export_files.h"

#include "base/error.h"

#include <QtEndian>

namespace talvo {
namespace {

// Sectors are numbered from 0 just after the header, and a table entry of 4 bytes holds the number
// of the sector that follows its own in a chain.
constexpr int sectorSize = 512;
constexpr int entriesPerSector = sectorSize / 4;
constexpr int directoryEntry = 128;
constexpr size_t smallStreams = 4096;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 tableSector = 0xFFFFFFFD;
constexpr quint32 noEntry = 0xFFFFFFFF;
// The header has 109 places for table sectors, which gives 109 * 128 = 13952 entries. Less the
// directory and the table itself, 13842 sectors or 7087104 bytes remain for the stream.
constexpr int headerTableEntries = 109;

// Overwrites in place and never grows the string, so the caller must have sized it to hold both
// bytes.
void put16(std::string& bytes, size_t at, quint16 value)
{
    qToLittleEndian<quint16>(value, &bytes[at]);
}
void put32(std::string& bytes, size_t at, quint32 value)
{
    qToLittleEndian<quint32>(value, &bytes[at]);
}

// The name has the 64 bytes before its length field, so with the closing zero it may have at most
// 31 characters. The length is in bytes and counts that zero: 10 for "Book".
std::string entry(const QString& name, int type, quint32 child, quint32 start, quint32 size)
{
    std::string bytes(directoryEntry, '\0');
    for (int at = 0; at < name.size(); ++at) put16(bytes, 2 * at, name[at].unicode());
    put16(bytes, 64, static_cast<quint16>(name.isEmpty() ? 0 : 2 * (name.size() + 1)));
    bytes[66] = static_cast<char>(type);
    bytes[67] = 1;  // black
    put32(bytes, 68, noEntry);
    put32(bytes, 72, noEntry);
    put32(bytes, 76, child);
    put32(bytes, 116, start);
    put32(bytes, 120, size);
    return bytes;
}

}  // namespace

std::string compoundDocument(const QString& name, const std::string& stream)
{
    std::string data = stream;
    data.resize(std::max(data.size(), smallStreams), '\0');
    const quint32 streamSectors = static_cast<quint32>((data.size() + sectorSize - 1) / sectorSize);
    data.resize(static_cast<size_t>(streamSectors) * sectorSize, '\0');
    const quint32 directoryAt = streamSectors;
    // The table lists its own sectors too, so it grows until it covers them: 126 stream sectors
    // fit one table sector (126 + 1 + 1 = 128), 127 need two.
    quint32 tableSectors = 1;
    while (tableSectors * entriesPerSector < directoryAt + 1 + tableSectors) ++tableSectors;
    if (tableSectors > headerTableEntries) throw Error("The workbook is too large for this file kind.");

    // Four entries fill one sector, and the root's child 1 is the index of the stream's entry. The
    // size leaves out the filling of the last sector: 5000 bytes are recorded as 5000 but take up
    // 5120.
    std::string directory =
        entry("Root Entry", 5, 1, endOfChain, 0) +
        entry(name, 2, noEntry, 0, static_cast<quint32>(stream.size() < smallStreams ? smallStreams : stream.size())) +
        entry({}, 0, noEntry, 0, 0) + entry({}, 0, noEntry, 0, 0);

    // Filled with 0xFF, the entries that are not set below read as free sectors.
    std::string table(static_cast<size_t>(tableSectors) * sectorSize, '\xFF');
    for (quint32 sector = 0; sector < streamSectors; ++sector)
        put32(table, 4 * sector, sector + 1 < streamSectors ? sector + 1 : endOfChain);
    put32(table, 4 * directoryAt, endOfChain);
    for (quint32 sector = 0; sector < tableSectors; ++sector) put32(table, 4 * (directoryAt + 1 + sector), tableSector);

    std::string header(sectorSize, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, tableSectors);
    put32(header, 48, directoryAt);
    put32(header, 56, smallStreams);
    put32(header, 60, endOfChain);
    put32(header, 68, endOfChain);
    for (int place = 0; place < headerTableEntries; ++place)
        put32(header, 76 + 4 * place, place < static_cast<int>(tableSectors) ? directoryAt + 1 + place : freeSector);
    // This order must match the sector numbers used above: stream from 0, directory at
    // `directoryAt`, table after it.
    return header + data + directory + table;
}

}  // namespace talvo
