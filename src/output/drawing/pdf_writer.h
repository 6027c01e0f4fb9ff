// Writes pages kept as `PageDrawing`s straight into a PDF: text as glyph numbers of the fonts it was set in, which
// are embedded, lines and fills as paths, and each picture once however often it is drawn.
#pragma once

#include "output/drawing/page_drawing.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace talvo {

class PdfWriter {
public:
    PdfWriter(const QString& title, const QString& creator, QSizeF pageSize);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    /// Adds a page. False where the drawing holds what this writer cannot draw exactly as a painter would (a font
    /// that cannot be embedded, a bold made up by the font engine, underlined or see-through text): such pages are
    /// painted instead, and this writer is then of no further use.
    bool addPage(const PageDrawing& drawing);
    /// The whole file, or none where a font cannot be embedded after all (the subsetter finds it unsound): the pages
    /// are then painted.
    std::optional<QByteArray> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace talvo
