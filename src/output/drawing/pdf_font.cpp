#include "output/drawing/pdf_font.h"

#include "output/drawing/font_bytes.h"
#include "output/drawing/pdf_outlines.h"

#include <hb-subset.h>

#include <algorithm>

namespace talvo {
namespace {

using namespace font_bytes;

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3).replace(".000", "");
}

/// Whether a compact font's top dictionary holds the operator that makes its glyphs keyed by character identifiers
/// (12 30), or the font cannot be read so far. Numbers are stepped over whole, so that none of their bytes is taken
/// for an operator.
bool keyedByIdentifier(const QByteArray& cff)
{
    if (cff.size() < 4) return true;
    // The name index, then the top dictionaries' index, whose first entry is the font's.
    const auto indexAt = [&](qsizetype at, qsizetype* end) -> std::pair<qsizetype, qsizetype> {
        const quint32 count = u16(cff, at);
        if (count == 0) {
            *end = at + 2;
            return {at + 2, at + 2};
        }
        const quint32 size = u8(cff, at + 2);
        if (size < 1 || size > 4) return {-1, -1};
        const auto offset = [&](quint32 i) {
            quint32 value = 0;
            for (quint32 b = 0; b < size; ++b) value = value << 8 | u8(cff, at + 3 + i * size + b);
            return qsizetype(value);
        };
        const qsizetype base = at + 3 + qsizetype(count + 1) * size - 1;
        *end = base + offset(count);
        return {base + offset(0), base + offset(1)};
    };
    qsizetype end = 0;
    indexAt(u8(cff, 2), &end);
    if (end <= 0 || end >= cff.size()) return true;
    const auto [from, to] = indexAt(end, &end);
    if (from < 0 || to > cff.size() || from >= to) return true;
    for (qsizetype at = from; at < to;) {
        const quint32 b = u8(cff, at);
        if (b == 12) {
            if (u8(cff, at + 1) == 30) return true;
            at += 2;
        } else if (b == 28) {
            at += 3;
        } else if (b == 29) {
            at += 5;
        } else if (b == 30) {  // A real number, its nibbles up to one of 15.
            ++at;
            while (at < to && (u8(cff, at) & 0x0f) != 0x0f && (u8(cff, at) >> 4) != 0x0f) ++at;
            ++at;
        } else if (b >= 247 && b <= 254) {
            at += 2;
        } else {
            ++at;
        }
    }
    return false;
}

/// The PostScript name from the name table, of letters, digits and hyphens only.
QByteArray postScriptNameOf(const QByteArray& names)
{
    const quint32 count = u16(names, 2);
    const quint32 strings = u16(names, 4);
    for (quint32 record = 0; record < count; ++record) {
        const qsizetype at = 6 + record * 12;
        if (u16(names, at + 6) != 6) continue;
        const quint32 platform = u16(names, at);
        const QByteArray raw = names.mid(strings + u16(names, at + 10), u16(names, at + 8));
        QByteArray name;
        for (qsizetype c = platform == 1 ? 0 : 1; c < raw.size(); c += platform == 1 ? 1 : 2)
            if (QChar::isLetterOrNumber(static_cast<uchar>(raw[c])) || raw[c] == '-') name += raw[c];
        if (!name.isEmpty() && (platform == 1 || platform == 3)) return name;
    }
    return {};
}

/// Calls `each(code, glyph)` for every character that the best Unicode subtable of `cmap` maps.
template <class Each>
void forEachMapping(const QByteArray& cmap, Each each)
{
    qsizetype format4 = -1, format12 = -1;
    for (quint32 table = 0, count = u16(cmap, 2); table < count; ++table) {
        const quint32 platform = u16(cmap, 4 + table * 8), encoding = u16(cmap, 6 + table * 8);
        const qsizetype at = u32(cmap, 8 + table * 8);
        if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) continue;
        if (u16(cmap, at) == 12) format12 = at;
        if (u16(cmap, at) == 4 && format4 < 0) format4 = at;
    }
    if (format12 >= 0) {
        for (quint32 group = 0, groups = u32(cmap, format12 + 12); group < groups; ++group) {
            const qsizetype at = format12 + 16 + qsizetype(group) * 12;
            const quint32 first = u32(cmap, at), last = std::min(u32(cmap, at + 4), 0x10ffffu);
            for (quint32 code = first; code <= last && code >= first; ++code)
                each(code, u32(cmap, at + 8) + code - first);
        }
        return;
    }
    if (format4 < 0) return;
    const quint32 segments = u16(cmap, format4 + 6) / 2;
    const qsizetype ends = format4 + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2,
                    ranges = deltas + segments * 2;
    for (quint32 segment = 0; segment < segments; ++segment) {
        const quint32 first = u16(cmap, starts + segment * 2), last = u16(cmap, ends + segment * 2);
        const quint32 delta = u16(cmap, deltas + segment * 2), range = u16(cmap, ranges + segment * 2);
        for (quint32 code = first; code <= last && code < 0xffff; ++code) {
            quint32 glyph = 0;
            if (range == 0) {
                glyph = (code + delta) & 0xffff;
            } else {
                glyph = u16(cmap, ranges + segment * 2 + range + (code - first) * 2);
                if (glyph != 0) glyph = (glyph + delta) & 0xffff;
            }
            if (glyph != 0) each(code, glyph);
        }
    }
}

QByteArray utf16Hex(quint32 code)
{
    QByteArray hex;
    const auto unit = [&](quint32 value) { hex += QByteArray::number(value, 16).rightJustified(4, '0'); };
    if (code < 0x10000) {
        unit(code);
    } else {
        unit(0xd800 + ((code - 0x10000) >> 10));
        unit(0xdc00 + ((code - 0x10000) & 0x3ff));
    }
    return hex;
}

/// The tables of a font as the subsetter asks for them, each read once and held until the subset is made: the
/// subsetter may still read a table that it has let go of.
struct FaceTables {
    const QRawFont& font;
    const std::map<QByteArray, QByteArray>& made;  ///< In place of the font's own.
    std::map<hb_tag_t, QByteArray> given;
};

hb_blob_t* tableOf(hb_face_t* /*face*/, hb_tag_t tag, void* tables)
{
    auto& face = *static_cast<FaceTables*>(tables);
    auto [table, added] = face.given.try_emplace(tag);
    if (added) {
        const char letters[4] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                                 static_cast<char>(tag >> 8), static_cast<char>(tag)};
        const QByteArray name(letters, 4);
        const auto madeHere = face.made.find(name);
        table->second = madeHere != face.made.end() ? madeHere->second : face.font.fontTable(name);
    }
    return hb_blob_create(table->second.constData(), static_cast<unsigned int>(table->second.size()),
                          HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

}  // namespace

QByteArray PdfFont::keyOf(const QRawFont& font)
{
    return font.familyName().toUtf8() + '/' + font.styleName().toUtf8() + '/' + QByteArray::number(font.weight()) +
           '/' + QByteArray::number(font.style()) + '/' + font.fontTable("head").toHex();
}

std::unique_ptr<PdfFont> PdfFont::of(const QRawFont& font)
{
    std::unique_ptr<PdfFont> pdf(new PdfFont);
    pdf->font_ = font;
    pdf->head_ = font.fontTable("head");
    pdf->hhea_ = font.fontTable("hhea");
    pdf->maxp_ = font.fontTable("maxp");
    QByteArray loca = font.fontTable("loca"), glyf = font.fontTable("glyf");
    pdf->hmtx_ = font.fontTable("hmtx");
    pdf->post_ = font.fontTable("post");
    pdf->os2_ = font.fontTable("OS/2");
    pdf->cmap_ = font.fontTable("cmap");
    // Outlines of PostScript curves are embedded as they are: their glyphs are numbered as the font's own only where
    // the font is not keyed by character identifiers.
    // Any other outlines, as a font of the older PostScript kind has, which holds none of these tables, are given
    // as TrueType ones made from the engine's paths.
    if (glyf.isEmpty()) {
        pdf->compact_ = !font.fontTable("CFF ").isEmpty();
        if (!pdf->compact_) {
            if (!trueTypeOutlinesOf(font, pdf->head_, pdf->hhea_, pdf->maxp_, pdf->hmtx_, pdf->cmap_, loca, glyf))
                return nullptr;
            pdf->made_ = {{"head", pdf->head_}, {"hhea", pdf->hhea_}, {"maxp", pdf->maxp_}, {"hmtx", pdf->hmtx_},
                          {"cmap", pdf->cmap_}, {"loca", loca},       {"glyf", glyf}};
        } else if (keyedByIdentifier(font.fontTable("CFF "))) {
            return nullptr;
        }
    }
    if (pdf->head_.size() < 54 || pdf->hhea_.size() < 36 || pdf->maxp_.size() < 6 ||
        (!pdf->compact_ && (loca.isEmpty() || glyf.isEmpty())) || pdf->hmtx_.isEmpty())
        return nullptr;
    // Restricted licence: the font may not leave this computer.
    if ((u16(pdf->os2_, 8) & 0x000f) == 0x0002) return nullptr;
    const quint32 weightClass = u16(pdf->os2_, 4);
    const quint32 selection = u16(pdf->os2_, 62);
    const bool slanted = (selection & 0x0201) != 0 || u32(pdf->post_, 4) != 0 || (u16(pdf->head_, 44) & 2) != 0;
    if (font.weight() >= QFont::DemiBold && weightClass != 0 && weightClass < 550) return nullptr;
    if (font.style() != QFont::StyleNormal && !slanted) return nullptr;

    pdf->unitsPerEm_ = std::max<int>(16, u16(pdf->head_, 18));
    const bool longOffsets = s16(pdf->head_, 50) != 0;
    const quint32 glyphs = u16(pdf->maxp_, 4);
    if (!pdf->compact_ && loca.size() < (glyphs + 1) * (longOffsets ? 4 : 2)) return nullptr;
    const quint32 metrics = std::max<quint32>(1, u16(pdf->hhea_, 34));
    pdf->widths_.resize(std::max<quint32>(glyphs, 1));
    for (quint32 glyph = 0; glyph < pdf->widths_.size(); ++glyph) {
        const quint32 advance = u16(pdf->hmtx_, std::min(glyph, metrics - 1) * 4);
        // In whole thousandths of the size, as the painter's PDFs give them, so that a reader finds the same gaps
        // between words.
        pdf->widths_[glyph] = std::round(advance * 1000.0 / pdf->unitsPerEm_);
    }
    pdf->used_.assign(glyphs, false);
    if (!pdf->used_.empty()) pdf->used_[0] = true;
    pdf->postScriptName_ = postScriptNameOf(font.fontTable("name"));
    if (pdf->postScriptName_.isEmpty()) {
        for (const QChar c : font.familyName() + '-' + font.styleName())
            if ((c.isLetterOrNumber() || c == '-') && c.unicode() < 128) pdf->postScriptName_ += c.toLatin1();
    }
    return pdf;
}

std::optional<QByteArray> PdfFont::subset() const
{
    FaceTables tables{font_, made_, {}};
    const std::unique_ptr<hb_face_t, void (*)(hb_face_t*)> face(hb_face_create_for_tables(tableOf, &tables, nullptr),
                                                                hb_face_destroy);
    const std::unique_ptr<hb_subset_input_t, void (*)(hb_subset_input_t*)> input(hb_subset_input_create_or_fail(),
                                                                                 hb_subset_input_destroy);
    if (!input) return std::nullopt;
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    for (quint32 glyph = 0; glyph < used_.size(); ++glyph)
        if (used_[glyph]) hb_set_add(glyphs, glyph);
    // The glyphs keep their numbers, which the text, the widths and the map to Unicode give. The pages are set
    // without hinting, as the screen draws them, so that no reader hints them otherwise.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING |
                                               HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    // Only the tables that a PDF reads of an embedded font are kept: the outlines and their metrics.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    hb_set_clear(dropped);
    hb_set_invert(dropped);
    for (const char* kept : compact()
                                ? std::initializer_list<const char*>{"CFF "}
                                : std::initializer_list<const char*>{"glyf", "head", "hhea", "hmtx", "loca", "maxp"})
        hb_set_del(dropped, hb_tag_from_string(kept, 4));
    const std::unique_ptr<hb_face_t, void (*)(hb_face_t*)> made(hb_subset_or_fail(face.get(), input.get()),
                                                                hb_face_destroy);
    if (!made) return std::nullopt;
    // A compact font is embedded as its PostScript outlines alone; a TrueType one as a font file.
    const std::unique_ptr<hb_blob_t, void (*)(hb_blob_t*)> blob(
        compact() ? hb_face_reference_table(made.get(), hb_tag_from_string("CFF ", 4))
                  : hb_face_reference_blob(made.get()),
        hb_blob_destroy);
    unsigned int size = 0;
    const char* data = hb_blob_get_data(blob.get(), &size);
    if (size == 0) return std::nullopt;
    return QByteArray(data, static_cast<qsizetype>(size));
}

QByteArray PdfFont::widthArray() const
{
    QByteArray array = "[";
    for (quint32 glyph = 0; glyph < used_.size(); ++glyph) {
        if (!used_[glyph]) continue;
        quint32 last = glyph;
        while (last + 1 < used_.size() && used_[last + 1]) ++last;
        array += QByteArray::number(glyph) + " [";
        for (quint32 each = glyph; each <= last; ++each) array += number(widths_[each]) + ' ';
        array.chop(1);
        array += "] ";
        glyph = last;
    }
    array += ']';
    return array;
}

QByteArray PdfFont::toUnicode() const
{
    // A glyph that several characters share reads as the lowest of them, as in the painter's PDFs. A tab that the
    // font leaves out is set as its space, so there a space reads as a tab: a reader keeps that, as a blank that
    // begins a line, where it drops a plain space for the gap it sees.
    std::vector<quint32> text(used_.size(), 0);
    bool tab = false;
    quint32 space = 0;
    forEachMapping(cmap_, [&](quint32 code, quint32 glyph) {
        tab = tab || code == 0x09;
        if (code == 0x20) space = glyph;
        if (glyph < text.size() && used_[glyph] && (text[glyph] == 0 || code < text[glyph])) text[glyph] = code;
    });
    if (!tab && space != 0 && space < text.size() && used_[space])
        text[space] = text[space] == 0 ? 0x09 : std::min<quint32>(text[space], 0x09);
    QByteArray map;
    int entries = 0;
    QByteArray block;
    const auto flush = [&] {
        if (entries == 0) return;
        map += QByteArray::number(entries) + " beginbfchar\n" + block + "endbfchar\n";
        entries = 0;
        block.clear();
    };
    for (quint32 glyph = 1; glyph < text.size(); ++glyph) {
        if (text[glyph] == 0) continue;
        block += '<' + QByteArray::number(glyph, 16).rightJustified(4, '0') + "> <" + utf16Hex(text[glyph]) + ">\n";
        if (++entries == 100) flush();
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <ffff>\nendcodespacerange\n" +
           map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray PdfFont::descriptor() const
{
    const double scale = 1000.0 / unitsPerEm_;
    const bool fixedPitch = u32(post_, 12) != 0;
    const double angle = static_cast<qint32>(u32(post_, 4)) / 65536.0;
    const qint32 capHeight = u16(os2_, 0) >= 2 && os2_.size() >= 90 ? s16(os2_, 88) : s16(hhea_, 4);
    const int flags = 4 | (fixedPitch ? 1 : 0) | (angle != 0 ? 64 : 0);
    return "/Flags " + QByteArray::number(flags) + " /FontBBox [" + number(s16(head_, 36) * scale) + ' ' +
           number(s16(head_, 38) * scale) + ' ' + number(s16(head_, 40) * scale) + ' ' +
           number(s16(head_, 42) * scale) + "] /ItalicAngle " + number(angle) + " /Ascent " +
           number(s16(hhea_, 4) * scale) + " /Descent " + number(s16(hhea_, 6) * scale) + " /CapHeight " +
           number(capHeight * scale) + " /StemV 80";
}

QByteArray PdfFont::baseName(int number) const
{
    QByteArray tag;
    for (int letter = 0, rest = number; letter < 6; ++letter, rest /= 26) tag += static_cast<char>('A' + rest % 26);
    return tag + '+' + postScriptName_;
}

}  // namespace talvo
