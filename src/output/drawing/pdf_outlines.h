// TrueType outlines for a font drawn by other curves (PostScript's cubic ones), so that a PDF can embed it as it
// embeds a TrueType font.
#pragma once

#include <QByteArray>
#include <QRawFont>

namespace talvo {

/// The tables of a TrueType font's outlines for every glyph of `font`, at the font's own units per em: `glyf`,
/// with `loca` in long offsets, and `head` and `maxp` made to match them. A font of the older PostScript kind has
/// none of the tables of an OpenType font; its `head`, `hhea`, `hmtx` and `cmap` are made from the engine's. False
/// where an outline cannot be had: the font has no outlines of either kind, or a letter of it draws nothing.
bool trueTypeOutlinesOf(const QRawFont& font, QByteArray& head, QByteArray& hhea, QByteArray& maxp, QByteArray& hmtx,
                        QByteArray& cmap, QByteArray& loca, QByteArray& glyf);

}  // namespace talvo
