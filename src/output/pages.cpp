/*
 * Turns a `Pages` document into a PDF or into painter calls on a paged device. `pdfOf` first tries
 * `drawnPdf`, which writes the file from the pages' own drawings, and falls back to painting the
 * whole range on a `QPdfWriter` when a page offers no drawing. The painted way needs `setPaper`
 * before `paintPages`, because the painter's first page takes the layout that the device has by
 * then. Both ways go through the pages in rising order and end where `endOf` says.
 */
#include "output/pages.h"

#include "base/error.h"
#include "base/progress.h"
#include "base/text.h"
#include "output/drawing/page_drawing.h"
#include "output/drawing/pdf_writer.h"
#include "output/whole_file.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace talvo {
namespace {

/// The end of `range`: the page after its last, or after the document's.
int endOf(Pages& pages, PageRange range)
{
    // Only an open range, or one whose last page does not exist, lays out the whole document. With
    // `last` 4, ten pages give 5 without a count, and three pages give 3.
    return range.last && pages.hasPage(*range.last) ? *range.last + 1 : pages.pageCount();
}

}  // namespace

int Pages::pageCount()
{
    int count = 0;
    while (hasPage(count)) ++count;
    return count;
}

QFont pageFont(const QString& family, int points, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(points);
    // Pixels here are painter units, which `paintPages` scales to points, so the size does not
    // depend on the device's resolution.
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);  // No ligatures, so that the text of a PDF can be searched.
    return font;
}

void setPaper(QPagedPaintDevice& device, const Pages& pages)
{
    const QSizeF size = pages.pageSize();
    const bool landscape = size.width() > size.height();
    // `QPageSize` gets the upright size and the orientation turns it: 792 by 612 is passed as 612
    // by 792 with Landscape.
    QPageLayout layout(QPageSize(landscape ? size.transposed() : size, QPageSize::Point),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

void paintPages(Pages& pages, QPagedPaintDevice& device, PageRange range, Progress* progress)
{
    const Error failure(QString("\"%1\" could not be printed.").arg(pages.title()));
    const int end = endOf(pages, range);
    std::optional<ProgressScope> bar;
    if (progress) bar.emplace(*progress, pages.title(), end - range.first);

    const bool toFile = dynamic_cast<QPdfWriter*>(&device) != nullptr;
    QPainter painter;
    if (!painter.begin(&device)) throw failure;
    painter.scale(device.logicalDpiX() / pointsPerInch, device.logicalDpiY() / pointsPerInch);
    for (int index = range.first; index < end; ++index) {
        if (bar) bar->step(toFile ? generatingPage(index, index, end) : QString("Page %1").arg(index + 1));
        // `begin` has already opened the first page, so a new one is asked for only from the
        // second on.
        if (index > range.first && !device.newPage()) throw failure;
        painter.save();
        pages.paint(index, painter);
        painter.restore();
    }
    if (!painter.end()) throw failure;
}

namespace {

/// The PDF written straight from the pages' drawings, or none when a page must be painted.
std::optional<QByteArray> drawnPdf(Pages& pages, Progress* progress, PageRange range)
{
    PageDrawing drawing;
    // The first page is the test for this way of writing, made before the progress bar opens; the
    // loop below therefore does not draw it again.
    if (!pages.hasPage(range.first) || !pages.draw(range.first, drawing)) return {};
    const int end = endOf(pages, range);
    if (end <= range.first) return {};
    std::optional<ProgressScope> bar;
    if (progress) bar.emplace(*progress, pages.title(), end - range.first);
    PdfWriter writer(pages.title(), programTitle, pages.pageSize());
    for (int index = range.first; index < end; ++index) {
        if (bar) bar->step(generatingPage(index, index, end));
        // A later page that fails throws away what was written so far, and `pdfOf` paints the
        // range from its first page.
        if (index > range.first && !pages.draw(index, drawing)) return {};
        if (!writer.addPage(drawing)) return {};
    }
    return writer.finish();
}

}  // namespace

QByteArray pdfOf(Pages& pages, Progress* progress, PageRange range)
{
    if (std::optional<QByteArray> drawn = drawnPdf(pages, progress, range)) return std::move(*drawn);
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setTitle(pages.title());
        writer.setCreator(programTitle);
        // Ten device units to the point, 720 / 72.
        writer.setResolution(720);
        setPaper(writer, pages);
        paintPages(pages, writer, range, progress);
    }
    return bytes;
}

void writePdf(Pages& pages, const QString& path, Progress* progress, PageRange range)
{
    writeWholeFile(path, pdfOf(pages, progress, range));
}

}  // namespace talvo
