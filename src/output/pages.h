// A paged document: whatever can be previewed, printed or filed as PDF. Banded reports, the line printer's listings
// and HTML statements are all `Pages`. Lengths are points, 72 to the inch, from the top left corner of the paper.
#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace talvo {

class Progress;
struct PageDrawing;

inline constexpr double pointsPerInch = 72;
inline constexpr QSizeF letterPaper{8.5 * pointsPerInch, 11 * pointsPerInch};

class Pages {
public:
    virtual ~Pages() = default;

    /// Names the preview window, the print job and the PDF.
    virtual QString title() const = 0;
    /// The same for every page; wider than high for landscape.
    virtual QSizeF pageSize() const = 0;
    /// Pages count from 0. A document lays itself out only as far as it is asked.
    virtual bool hasPage(int index) = 0;
    /// Draws a page that exists. One unit of `painter` is one point; take fonts from `pageFont`.
    virtual void paint(int index, QPainter& painter) = 0;
    /// Fills `drawing` with what `paint` would draw, for pages that can say so, so that a PDF is written without a
    /// painter. False where the page must be painted.
    virtual bool draw(int /*index*/, PageDrawing& /*drawing*/) { return false; }

    /// Lays out the whole document.
    int pageCount();
};

/// A font of `points` that measures the same on every device, so that screen, paper and PDF agree.
/// Whole points only: scale the painter for a size in between.
QFont pageFont(const QString& family, int points, bool bold = false, bool italic = false);

/// Pages `first` to `last` or to the end, counted from 0.
struct PageRange {
    int first = 0;
    std::optional<int> last;
};

/// Draws the pages, unscaled, on a printer or PDF writer whose paper is set and whose origin is the paper's corner.
/// Throws `Error` when the device fails, and `Halted` when the user stops it.
void paintPages(Pages& pages, QPagedPaintDevice& device, PageRange range = {}, Progress* progress = nullptr);
/// Gives `device` the paper and orientation of `pages`, without margins.
void setPaper(QPagedPaintDevice& device, const Pages& pages);

/// The pages as a PDF file's bytes, for a writer that lays them where the user's name leads.
QByteArray pdfOf(Pages& pages, Progress* progress = nullptr, PageRange range = {});
/// Writes the whole file, or throws and leaves what was at `path` as it was.
void writePdf(Pages& pages, const QString& path, Progress* progress = nullptr, PageRange range = {});

}  // namespace talvo
