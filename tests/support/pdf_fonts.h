// The TrueType fonts that a PDF embeds, read back by hand from the file, and the same PDF drawn by Ghostscript, whose
// interpreter runs a font's hinting instructions where poppler does not.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace talvo {

struct EmbeddedFont {
    QByteArray name;     ///< The font's base name, "ABCDEF+LiberationSans".
    QByteArray program;  ///< The font file, inflated.

    /// Whether the font file has the table `tag`, "fpgm".
    bool has(const char* tag) const;
    /// How many of its glyphs carry hinting instructions of their own.
    int glyphsWithInstructions() const;
};

/// Every TrueType font program (`FontFile2`) of the PDF at `path`.
std::vector<EmbeddedFont> embeddedTrueTypeFonts(const QString& path);
/// Writes the PDF at `path` again at `to`, every TrueType font in it without its hinting: no glyph's instructions,
/// nor the programs and values that they call.
void writeWithoutInstructions(const QString& path, const QString& to);
/// Pages `first` to `last` (from 1) of the PDF as Ghostscript draws them at `dpi`.
std::vector<QImage> ghostscriptPictures(const QString& path, int first, int last, int dpi = 100);
/// How many pixels of two pictures of one size differ at all.
int pixelsApart(const QImage& a, const QImage& b);

}  // namespace talvo
