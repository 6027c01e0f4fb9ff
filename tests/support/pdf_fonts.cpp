/*
 * Takes embedded TrueType fonts out of a PDF by reading its bytes directly, and can write the PDF
 * again with the hinting removed. PdfFile maps object numbers to byte spans and inflates streams;
 * tablesOf and glyphsOf then split a font program into tables and outlines. withoutInstructions
 * edits those pieces and fontOf joins them into a font again, while writeWithoutInstructions puts
 * the result back under the same object number and builds a new cross-reference table. The last
 * two functions serve the comparison by eye: one has Ghostscript draw pages, the other counts the
 * pixels that differ.
 */
#include "support/pdf_fonts.h"

#include "output/drawing/font_bytes.h"
#include "support/files.h"
#include "support/programs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace talvo {
namespace {

using namespace font_bytes;

// The tables of a font file by their tags.
using Tables = std::map<QByteArray, QByteArray>;

// Each directory record is 16 bytes, starting at byte 12: tag, checksum, offset, length. For table
// 2 the record is at 44, its offset at 52 and its length at 56.
Tables tablesOf(const QByteArray& font)
{
    Tables tables;
    for (quint32 table = 0, count = u16(font, 4); table < count; ++table) {
        const qsizetype record = 12 + qsizetype(table) * 16;
        tables[font.mid(record, 4)] = font.mid(u32(font, record + 8), u32(font, record + 12));
    }
    return tables;
}

// The map yields the tags in sorted order, as a font directory needs them. Checksums are written
// as 0.
QByteArray fontOf(const Tables& tables)
{
    const auto count = static_cast<quint32>(tables.size());
    // The header wants the largest power of two that fits the table count, and its logarithm. For
    // 10 tables, power is 8 and log 3, so the fields written are 128, 3 and 32.
    quint32 power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    QByteArray font;
    put32(font, 0x00010000);
    put16(font, count);
    put16(font, power * 16);
    put16(font, log);
    put16(font, count * 16 - power * 16);
    QByteArray data;
    for (const auto& [tag, table] : tables) {
        font += tag;
        put32(font, 0);
        // Offsets count from the start of the file, past the header and all records. Each table is
        // padded to four bytes so that the next one starts aligned, but its recorded length leaves
        // the padding out.
        put32(font, static_cast<quint32>(12 + count * 16 + data.size()));
        put32(font, static_cast<quint32>(table.size()));
        data += table;
        while (data.size() % 4) data += '\0';
    }
    return font + data;
}

/// Each glyph's outline, as `loca` places it in `glyf`.
std::vector<QByteArray> glyphsOf(const Tables& tables)
{
    // The conditional makes a temporary copy, which the const reference keeps alive until the
    // function returns.
    const QByteArray& head = tables.count("head") ? tables.at("head") : QByteArray();
    const QByteArray& loca = tables.count("loca") ? tables.at("loca") : QByteArray();
    const QByteArray& glyf = tables.count("glyf") ? tables.at("glyf") : QByteArray();
    const bool longOffsets = u16(head, 50) != 0;
    // `loca` has one entry more than there are glyphs, since the last one marks the end: 10 bytes
    // of short offsets are 5 entries for 4 glyphs. An empty table gives -1, and the loop below
    // does not run.
    const qsizetype count = loca.size() / (longOffsets ? 4 : 2) - 1;
    const auto offset = [&](qsizetype glyph) -> qsizetype {
        // Short entries hold half the byte offset, so they are doubled.
        return longOffsets ? u32(loca, glyph * 4) : u16(loca, glyph * 2) * 2;
    };
    std::vector<QByteArray> glyphs;
    for (qsizetype glyph = 0; glyph < count; ++glyph)
        glyphs.push_back(glyf.mid(offset(glyph), std::max<qsizetype>(0, offset(glyph + 1) - offset(glyph))));
    return glyphs;
}

/// Where a glyph's instructions begin, with their length before them, or -1 where it has none. For a composite
/// glyph, the places of its components' flags too.
qsizetype instructionsOf(const QByteArray& glyph, std::vector<qsizetype>* componentFlags = nullptr)
{
    // Every outline starts with a 10-byte header; an empty one, as a space has, ends here.
    if (glyph.size() < 10) return -1;
    const qint32 contours = s16(glyph, 0);
    if (contours >= 0) {
        // A simple glyph lists a two-byte end point per contour before the instruction length.
        // With 2 contours the length is at 14.
        const qsizetype at = 10 + 2 * qsizetype(contours);
        return u16(glyph, at) > 0 ? at : -1;
    }
    constexpr quint32 wordArguments = 0x1, scale = 0x8, more = 0x20, xyScale = 0x40, twoByTwo = 0x80,
                      instructions = 0x100;
    quint32 flags = 0;
    qsizetype at = 10;
    do {
        flags = u16(glyph, at);
        if (componentFlags) componentFlags->push_back(at);
        // Flags and glyph index take four bytes, the arguments two or four, and a scale up to
        // eight more. Flags of 0x21 (word arguments, more to follow) on the component at 10 put
        // the next one at 18.
        at += 4 + (flags & wordArguments ? 4 : 2);
        at += flags & scale ? 2 : flags & xyScale ? 4 : flags & twoByTwo ? 8 : 0;
    } while (flags & more && at < glyph.size());
    // Instructions follow the last component, so that component's flags decide.
    return flags & instructions ? at : -1;
}

QByteArray withoutInstructions(const QByteArray& font)
{
    Tables tables = tablesOf(font);
    QByteArray glyf, loca;
    for (QByteArray glyph : glyphsOf(tables)) {
        // The offset is noted before the glyph is added, so it is where the glyph begins.
        put32(loca, static_cast<quint32>(glyf.size()));
        std::vector<qsizetype> components;
        if (const qsizetype at = instructionsOf(glyph, &components); at >= 0) {
            if (components.empty()) {
                // The length becomes zero and the instruction bytes go, but the flags and
                // coordinates after them must stay. With the length at 14 and 30 bytes of
                // instructions, copying resumes at 46.
                glyph = glyph.left(at) + QByteArray(2, '\0') + glyph.mid(at + 2 + u16(glyph, at));
            } else {
                // In a composite the instructions come last, so cutting there is enough. The flag
                // 0x100 sits in the first, high byte of each big-endian flags word, where it is
                // 0x01; left set, it would announce instructions that are gone.
                glyph.truncate(at);
                for (const qsizetype flags : components) glyph[flags] = static_cast<char>(glyph[flags] & ~0x01);
            }
        }
        glyf += glyph;
        while (glyf.size() % 4) glyf += '\0';
    }
    put32(loca, static_cast<quint32>(glyf.size()));
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    // The new `loca` has four-byte offsets whatever the old one had, and `head` must say so or
    // readers would misplace each glyph.
    tables["head"][50] = 0;
    tables["head"][51] = 1;
    for (const char* hinting : {"fpgm", "prep", "cvt "}) tables.erase(hinting);
    return fontOf(tables);
}

/// A PDF's objects as its cross-reference table places them.
struct PdfFile {
    QByteArray bytes;
    std::map<int, std::pair<qsizetype, qsizetype>> objects;  ///< Where each begins and ends.
    qsizetype xref = 0;

    explicit PdfFile(const QString& path) : bytes(fileContent(path))
    {
        // The number after the last "startxref" is the byte offset of the cross-reference table.
        xref = bytes.mid(bytes.lastIndexOf("startxref") + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
        const QList<QByteArray> lines = bytes.mid(xref).split('\n');
        // The table is read as a single section numbered from 0: "0 12" on its second line means
        // objects 0 to 11. Object 0 is on the third line, hence the 2 added below.
        const qsizetype count = lines.value(1).trimmed().split(' ').value(1).toLongLong();
        std::map<qsizetype, int> byOffset;
        for (qsizetype object = 1; object < count; ++object) {
            const QList<QByteArray> entry = lines.value(2 + object).trimmed().split(' ');
            if (entry.value(2) == "n") byOffset[entry.value(0).toLongLong()] = static_cast<int>(object);
        }
        // The table gives only beginnings. Sorted by offset, each object ends where the next
        // begins, and the last one ends at the table itself.
        for (auto at = byOffset.begin(); at != byOffset.end(); ++at) {
            const auto next = std::next(at);
            objects[at->second] = {at->first, next == byOffset.end() ? xref : next->first};
        }
    }
    QByteArray object(int number) const
    {
        // Throws std::out_of_range for a number that the table does not list as in use.
        const auto [begin, end] = objects.at(number);
        return bytes.mid(begin, end - begin);
    }
    /// The stream of the object, inflated.
    QByteArray stream(int number) const
    {
        const QByteArray body = object(number);
        const qsizetype dictionaryEnd = body.indexOf("stream");
        const QByteArray dictionary = body.left(dictionaryEnd);
        const auto length = QRegularExpression(R"(/Length (\d+)( 0 R)?)").match(QString::fromLatin1(dictionary));
        qsizetype size = length.captured(1).toLongLong();
        // The length may be a reference to another object, whose second line then holds the
        // number.
        if (length.hasCaptured(2)) size = object(static_cast<int>(size)).split('\n').value(1).trimmed().toLongLong();
        // Skips the word "stream" and its line end, which is either CR LF or LF alone.
        qsizetype at = dictionaryEnd + 6;
        if (body[at] == '\r') ++at;
        ++at;
        QByteArray compressed(4, '\0');
        // qUncompress expects four big-endian bytes with the unpacked size ahead of the zlib data,
        // and takes them as a hint. Eight times the packed size is used, but at least 65,536:
        // 20,000 bytes give 160,000.
        const qsizetype expected = std::max<qsizetype>(size * 8, 1 << 16);
        for (int shift = 0; shift < 4; ++shift) compressed[3 - shift] = static_cast<char>(expected >> (8 * shift));
        return qUncompress(compressed + body.mid(at, size));
    }
    /// The font files of the TrueType fonts, by the objects that hold them.
    std::map<int, QByteArray> trueTypeFonts() const
    {
        // Keyed by the font file's object, so descriptors that share one file yield one entry,
        // under the name read last.
        std::map<int, QByteArray> fonts;
        static const QRegularExpression file(R"(/FontName /(\S+).*/FontFile2 (\d+) 0 R)",
                                             QRegularExpression::DotMatchesEverythingOption);
        for (const auto& [number, span] : objects) {
            const QByteArray body = object(number);
            if (!body.contains("/FontFile2")) continue;
            const auto found = file.match(QString::fromLatin1(body));
            if (found.hasMatch()) fonts[found.captured(2).toInt()] = found.captured(1).toLatin1();
        }
        return fonts;
    }
};

}  // namespace

// Takes the font apart anew on each call.
bool EmbeddedFont::has(const char* tag) const
{
    return tablesOf(program).count(tag) > 0;
}

int EmbeddedFont::glyphsWithInstructions() const
{
    int instructed = 0;
    for (const QByteArray& glyph : glyphsOf(tablesOf(program))) instructed += instructionsOf(glyph) >= 0;
    return instructed;
}

// The fonts come in the order of their font file objects' numbers.
std::vector<EmbeddedFont> embeddedTrueTypeFonts(const QString& path)
{
    const PdfFile pdf(path);
    std::vector<EmbeddedFont> fonts;
    for (const auto& [number, name] : pdf.trueTypeFonts()) fonts.push_back({name, pdf.stream(number)});
    return fonts;
}

// Objects keep their numbers and their order in the file, so references between them still hold;
// only offsets change. Objects other than font files are copied byte for byte.
void writeWithoutInstructions(const QString& path, const QString& to)
{
    const PdfFile pdf(path);
    const std::map<int, QByteArray> fonts = pdf.trueTypeFonts();
    std::map<qsizetype, int> inOrder;
    for (const auto& [number, span] : pdf.objects) inOrder[span.first] = number;
    QByteArray written = pdf.bytes.left(inOrder.empty() ? pdf.xref : inOrder.begin()->first);
    std::map<int, qsizetype> offsets;
    for (const auto& [begin, number] : inOrder) {
        offsets[number] = written.size();
        if (!fonts.count(number)) {
            written += pdf.object(number);
            continue;
        }
        const QByteArray font = withoutInstructions(pdf.stream(number));
        // qCompress puts four bytes of length before the zlib data, which a PDF's FlateDecode
        // stream must not have.
        const QByteArray compressed = qCompress(font).sliced(4);
        written += QByteArray::number(number) + " 0 obj\n<< /Length1 " + QByteArray::number(font.size()) +
                   " /Filter /FlateDecode /Length " + QByteArray::number(compressed.size()) + " >>\nstream\n" +
                   compressed + "\nendstream\nendobj\n";
    }
    const qsizetype xref = written.size();
    // One more than the highest object number, as object 0 counts too.
    const int size = offsets.empty() ? 1 : offsets.rbegin()->first + 1;
    written += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, as readers find them by multiplication. Numbers without
    // an object become free entries.
    for (int number = 1; number < size; ++number)
        written += QByteArray::number(offsets.count(number) ? offsets[number] : 0).rightJustified(10, '0') +
                   (offsets.count(number) ? " 00000 n \n" : " 00000 f \n");
    const qsizetype trailer = pdf.bytes.indexOf("trailer", pdf.xref);
    written += pdf.bytes.mid(trailer, pdf.bytes.indexOf("startxref", trailer) - trailer) + "startxref\n" +
               QByteArray::number(xref) + "\n%%EOF\n";
    QFile file(to);
    // ASSERT_TRUE returns from the function on failure, which GoogleTest allows only where the
    // return type is void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(written) == written.size()) << to.toStdString();
}

// The zero-padded page numbers make the order by name the order of pages. The pictures are loaded
// before the temporary folder goes.
std::vector<QImage> ghostscriptPictures(const QString& path, int first, int last, int dpi)
{
    const QTemporaryDir folder;
    outputOf("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r" + QString::number(dpi),
                    "-dFirstPage=" + QString::number(first), "-dLastPage=" + QString::number(last),
                    "-sOutputFile=" + folder.filePath("page-%04d.png"), path});
    std::vector<QImage> pictures;
    for (const QString& file : QDir(folder.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name))
        pictures.push_back(QImage(folder.filePath(file)).convertToFormat(QImage::Format_RGB32));
    return pictures;
}

// Pictures of different sizes count as wholly different, by both areas: 100 by 50 against 100 by
// 60 gives 11,000.
int pixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
}

}  // namespace talvo
