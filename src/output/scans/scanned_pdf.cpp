/*
 * Raw samples become 8-bit pictures in `imageOf`, while ready pictures skip that step; both public
 * writers then meet in `writePictures`. It fixes the object numbers up front, compresses one page
 * at a time and hands the objects to `PdfObjects`, which notes their byte offsets for the closing
 * table. Output only moves forward, so an error midway leaves an unfinished document in `out`.
 */
#include "output/scans/scanned_pdf.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>

namespace talvo {
namespace {

constexpr int jpegQuality = 50;

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", jpegQuality)) throw Error("A scanned page cannot be compressed.");
    return bytes;
}

/// Writes the objects of a PDF one by one and remembers where each begins, for the table at its end.
class PdfObjects {
public:
    // The header goes through `put` like the rest, so that its bytes count in the offsets. Its
    // second line, a comment of bytes above 127, marks the file as binary.
    explicit PdfObjects(QIODevice& out) : out_(out) { put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

    // Numbers start at 1, and each one up to the highest must be written before `finish`, which
    // lists them all as in use. `body` must already state the stream's `/Length`, without the line
    // ends put around it here.
    void object(int number, const QByteArray& body, const QByteArray& stream = {})
    {
        if (static_cast<int>(offsets_.size()) < number) offsets_.resize(number);
        // Taken before `put`, which moves `written_` on.
        offsets_[number - 1] = written_;
        put(QByteArray::number(number) + " 0 obj\n" + body);
        if (!stream.isNull()) put("\nstream\n" + stream + "\nendstream");
        put("\nendobj\n");
    }

    void finish(int root)
    {
        const qint64 table = written_;
        QByteArray xref = "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        // A table entry must be exactly 20 bytes long, hence the padding and the space before the
        // line end: offset 17 becomes `0000000017 00000 n `. `/Size` is one more than the objects
        // because entry 0 heads the list of free ones.
        for (qint64 offset : offsets_) xref += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        put(xref + "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root " +
            QByteArray::number(root) + " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n");
    }

private:
    void put(const QByteArray& bytes)
    {
        if (out_.write(bytes) != bytes.size())
            throw Error("The scanned document cannot be written: " + out_.errorString());
        written_ += bytes.size();
    }

    QIODevice& out_;
    // Counted from the first byte written here, not from the device's position, so the document
    // must start where `out` starts.
    qint64 written_ = 0;
    std::vector<qint64> offsets_;
};

QByteArray points(double value)
{
    // Fixed notation, since PDF numbers may not have an exponent: 595.276 becomes 595.28.
    return QByteArray::number(value, 'f', 2);
}

}  // namespace

QImage imageOf(const ScannedPage& page)
{
    // Comes first, because the loops index the samples by the page's own sizes.
    checkPage(page);
    const bool wide = page.depth == 16;
    QImage image(page.width, page.height, page.colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull()) throw Error("A scanned page is too large to be held in memory.");
    for (int y = 0; y < page.height; ++y) {
        // Rows are addressed one by one, as `bytesPerLine` and the picture's own row length, which
        // Qt pads, can differ.
        const auto* from = reinterpret_cast<const uchar*>(page.samples.constData()) + qsizetype(y) * page.bytesPerLine;
        uchar* to = image.scanLine(y);
        const int samples = page.width * (page.colour ? 3 : 1);
        for (int x = 0; x < samples; ++x) {
            // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
            if (page.depth == 1)  // One bit a pixel, and a set bit is black.
                to[x] = (from[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
            else
                to[x] = wide ? from[2 * x + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)] : from[x];
        }
    }
    return image;
}

namespace {

struct Picture {
    QImage image;
    double dpi;
};

void writePictures(const std::vector<Picture>& pages, QIODevice& out,
                   const std::function<void(int page)>& beforePage = {})
{
    // Must precede `PdfObjects`, whose constructor already writes.
    if (pages.empty()) throw Error("A scanned document needs at least one page.");
    PdfObjects pdf(out);
    // 1 is the catalogue and 2 the page tree; each page then takes three: the page, its picture and its contents.
    QByteArray kids;
    // The page tree names pages not yet written, so this formula must match `number` below: two
    // pages give `3 0 R 6 0 R `.
    for (size_t at = 0; at < pages.size(); ++at) kids += QByteArray::number(3 + 3 * int(at)) + " 0 R ";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Count " + QByteArray::number(pages.size()) + " /Kids [" + kids + "] >>");
    for (size_t at = 0; at < pages.size(); ++at) {
        if (beforePage) beforePage(int(at) + 1);
        const QImage& image = pages[at].image;
        const bool colour = !image.isGrayscale();
        const int number = 3 + 3 * int(at);
        // Without a usable resolution a pixel becomes one point. At 300 dpi, 2480 pixels make 2480
        // * 72 / 300 = 595.2 points.
        const double dpi = pages[at].dpi > 0 ? pages[at].dpi : 72;
        const double width = image.width() * 72.0 / dpi, height = image.height() * 72.0 / dpi;
        // `colour` also picks the colour space below, which has to agree with the JPEG's channels.
        const QByteArray jpeg = jpegOf(colour ? image.convertToFormat(QImage::Format_RGB888)
                                              : image.convertToFormat(QImage::Format_Grayscale8));
        pdf.object(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + points(width) + " " + points(height) +
                               "] /Resources << /XObject << /Im0 " + QByteArray::number(number + 1) +
                               " 0 R >> >> /Contents " + QByteArray::number(number + 2) + " 0 R >>");
        pdf.object(number + 1,
                   "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width()) + " /Height " +
                       QByteArray::number(image.height()) + " /ColorSpace " + (colour ? "/DeviceRGB" : "/DeviceGray") +
                       " /BitsPerComponent 8 /Filter /DCTDecode /Length " + QByteArray::number(jpeg.size()) + " >>",
                   jpeg);
        // PDF draws a picture as a square of side 1, so the matrix stretches it to the whole page.
        const QByteArray draw = "q " + points(width) + " 0 0 " + points(height) + " 0 0 cm /Im0 Do Q";
        pdf.object(number + 2, "<< /Length " + QByteArray::number(draw.size()) + " >>", draw);
    }
    pdf.finish(1);
}

}  // namespace

void writeScannedPdf(const std::vector<ScannedPage>& pages, QIODevice& out)
{
    std::vector<Picture> pictures;
    // All pages are converted before the first byte is written, so a bad one leaves `out`
    // untouched.
    for (const ScannedPage& page : pages) pictures.push_back({imageOf(page), double(page.dpi)});
    writePictures(pictures, out);
}

void writeScannedPdf(const std::vector<QImage>& pages, int dpi, QIODevice& out,
                     const std::function<void(int page)>& beforePage)
{
    std::vector<Picture> pictures;
    for (const QImage& page : pages) pictures.push_back({page, double(dpi)});
    writePictures(pictures, out, beforePage);
}

}  // namespace talvo
