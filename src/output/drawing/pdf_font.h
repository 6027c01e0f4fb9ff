// A font as a PDF embeds it: the glyphs that a document used, kept at their own numbers, so that the text is written
// as glyph numbers and the font's outlines draw it exactly as on the screen. HarfBuzz's subsetter makes it.
#pragma once

#include <QByteArray>
#include <QRawFont>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace talvo {

class PdfFont {
public:
    /// None where the font cannot be embedded so: it has no outlines that a PDF takes, its licence forbids it, or its
    /// bold or slant is made up by the font engine rather than drawn by the font.
    static std::unique_ptr<PdfFont> of(const QRawFont& font);

    /// A name that differs between fonts and is the same for the same font at any size.
    static QByteArray keyOf(const QRawFont& font);

    /// Keeps `glyph` for the embedded font. False for a glyph the font does not have.
    bool use(quint32 glyph)
    {
        if (glyph >= used_.size()) return false;
        used_[glyph] = true;
        return true;
    }
    /// Its advance in thousandths of the font size, as the PDF is told.
    double width(quint32 glyph) const { return widths_[std::min<size_t>(glyph, widths_.size() - 1)]; }

    /// Whether its outlines are PostScript curves rather than TrueType's.
    bool compact() const { return compact_; }
    /// The font program of the glyphs used, the others left empty and without hinting: a TrueType font of its
    /// outlines and metrics alone, or the compact font of PostScript outlines. None where the font cannot be read so.
    std::optional<QByteArray> subset() const;
    /// The widths of the glyphs used, as a CID font's W array.
    QByteArray widthArray() const;
    /// Which text each glyph used stands for, so that the PDF can be read and searched.
    QByteArray toUnicode() const;
    /// The font descriptor's entries but the font file: flags, box, angle, ascent, descent and the like.
    QByteArray descriptor() const;
    /// The PostScript name, with a tag of `number` before it as for a subset.
    QByteArray baseName(int number) const;

private:
    PdfFont() = default;

    QRawFont font_;
    QByteArray head_, hhea_, maxp_, hmtx_, post_, os2_, cmap_;
    std::map<QByteArray, QByteArray> made_;  ///< Tables made from the engine's paths, for a font that has none.
    bool compact_ = false;
    int unitsPerEm_ = 1000;
    QByteArray postScriptName_;
    std::vector<double> widths_;
    std::vector<bool> used_;
};

}  // namespace talvo
