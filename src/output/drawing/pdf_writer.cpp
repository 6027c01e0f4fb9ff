#include "output/drawing/pdf_writer.h"

#include "output/drawing/pdf_font.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImageWriter>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace talvo {
namespace {

/// A number as PDF reads it, written as the painter's PDFs write their numbers: nine digits at most, the rest cut
/// off rather than rounded, and no zeros at the end. A reader that is given the same digits places everything at the
/// same point to the last bit, so that text reads and pixels fall exactly as in those files.
template <class Bytes>
void put(Bytes& out, double value)
{
    if (!std::isfinite(value) || std::abs(value) > 4294967295.0) {
        out.append("0 ", 2);
        return;
    }
    char buffer[32];
    char* at = buffer;
    if (value < 0) {
        *at++ = '-';
        value = -value;
    }
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    auto integer = static_cast<quint32>(whole);
    auto digits = static_cast<int>(fraction * 1e9);
    if (digits == 1000000000) {
        ++integer;
        digits = 0;
    }
    char reversed[12];
    int count = 0;
    for (; integer > 0; integer /= 10) reversed[count++] = static_cast<char>('0' + integer % 10);
    int place = 100000000;
    if (count == 0) *at++ = '0';
    while (count > 0) {
        *at++ = reversed[--count];
        place /= 10;
        digits /= 10;
    }
    if (digits != 0) {
        *at++ = '.';
        for (; place > 0 && digits != 0; place /= 10) {
            *at++ = static_cast<char>('0' + digits / place % 10);
            digits %= place;
        }
    }
    *at++ = ' ';
    out.append(buffer, at - buffer);
}

/// The decimals of each 64th, as `put` writes them: ".015625" to ".984375", none for a whole number.
struct Sixtyfourths {
    char text[64][8];
    unsigned char length[64];
    Sixtyfourths()
    {
        for (int part = 0; part < 64; ++part) {
            int digits = part * 15625, count = 0;
            if (digits != 0) text[part][count++] = '.';
            for (int place = 100000; digits != 0; place /= 10) {
                text[part][count++] = static_cast<char>('0' + digits / place);
                digits %= place;
            }
            length[part] = static_cast<unsigned char>(count);
        }
    }
};

/// `put` of a number of 64ths, the steps between glyphs, into `at`, without its arithmetic: below a thousand such
/// a number has at most six decimals, all of which are written. Where it ends.
char* put64ths(char* at, qint64 sixtyFourths)
{
    static const Sixtyfourths decimals;
    const quint64 magnitude = static_cast<quint64>(sixtyFourths < 0 ? -sixtyFourths : sixtyFourths);
    const quint64 whole = magnitude >> 6;
    if (whole >= 1000) {
        std::string far;
        put(far, static_cast<double>(sixtyFourths) / 64);
        std::memcpy(at, far.data(), far.size());
        return at + far.size();
    }
    if (sixtyFourths < 0) *at++ = '-';
    if (whole >= 100) *at++ = static_cast<char>('0' + whole / 100);
    if (whole >= 10) *at++ = static_cast<char>('0' + whole / 10 % 10);
    *at++ = static_cast<char>('0' + whole % 10);
    const quint64 part = magnitude & 63;
    std::memcpy(at, decimals.text[part], 8);
    at += decimals.length[part];
    *at++ = ' ';
    return at;
}

void putColor(std::string& out, const QColor& color, const char* op)
{
    put(out, color.redF());
    put(out, color.greenF());
    put(out, color.blueF());
    out += op;
    out += '\n';
}

/// A glyph's number as four hexadecimal digits at `at`.
void putGlyph(char* at, quint32 glyph)
{
    static constexpr char digits[] = "0123456789abcdef";
    at[0] = digits[glyph >> 12 & 15];
    at[1] = digits[glyph >> 8 & 15];
    at[2] = digits[glyph >> 4 & 15];
    at[3] = digits[glyph & 15];
}

/// A text string of the document's information: plain where it is printable ASCII, else UTF-16 with its mark.
QByteArray textString(const QString& text)
{
    bool plain = true;
    for (const QChar c : text) plain = plain && c.unicode() >= 32 && c.unicode() < 127;
    if (plain) {
        QByteArray literal = text.toLatin1();
        literal.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        return '(' + literal + ')';
    }
    QByteArray hex = "<feff";
    for (const QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return hex + '>';
}

/// Zlib's stream of `bytes`. The pages' own are compressed fast: they are most of the work and, even so, take less
/// room than the painter's PDFs ever did.
QByteArray deflated(const char* bytes, qsizetype size, int level = -1)
{
    // Without the length that Qt puts before zlib's own stream.
    return qCompress(reinterpret_cast<const uchar*>(bytes), size, level).sliced(4);
}
QByteArray deflated(const QByteArray& bytes)
{
    return deflated(bytes.constData(), bytes.size());
}

struct Font {
    std::unique_ptr<PdfFont> font;
    int object;
    std::string select;  ///< "BT /F7 ", which begins its text.
};

struct Image {
    int object;
};

}  // namespace

struct PdfWriter::State {
    QString title, creator;
    QSizeF size;
    QByteArray file;
    std::vector<qint64> offsets{0};  // Of each object by its number; object 0 is the list's head.
    std::vector<int> pageObjects;
    std::vector<Font> fonts;
    QHash<QByteArray, int> fontsByKey;
    QHash<QRawFont, int> fontsByRaw;
    std::map<std::pair<bool, qint64>, Image> images;
    std::string content;  // Of the page being written; it keeps its room from page to page.
    bool failed = false;

    static constexpr int catalogObject = 1, pagesObject = 2, resourcesObject = 3, infoObject = 4;

    int reserve()
    {
        offsets.push_back(-1);
        return static_cast<int>(offsets.size() - 1);
    }
    void begin(int object)
    {
        offsets[object] = file.size();
        file += QByteArray::number(object) + " 0 obj\n";
    }
    void object(int number, const QByteArray& body)
    {
        begin(number);
        file += body + "\nendobj\n";
    }
    void stream(int number, const QByteArray& dictionary, const QByteArray& compressed)
    {
        begin(number);
        file += "<< " + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(compressed.size()) +
                " >>\nstream\n";
        file += compressed;
        file += "\nendstream\nendobj\n";
    }

    /// The number of the font `raw` is of, or -1 when it cannot be embedded.
    int fontOf(const QRawFont& raw)
    {
        if (const auto found = fontsByRaw.constFind(raw); found != fontsByRaw.cend()) return *found;
        const QByteArray key = PdfFont::keyOf(raw);
        int index = fontsByKey.value(key, -2);
        if (index == -2) {
            std::unique_ptr<PdfFont> font = PdfFont::of(raw);
            index = font ? static_cast<int>(fonts.size()) : -1;
            if (font) {
                const int number = reserve();
                fonts.push_back({std::move(font), number, "BT /F" + std::to_string(number) + ' '});
            }
            fontsByKey.insert(key, index);
        }
        fontsByRaw.insert(raw, index);
        return index;
    }

    int imageOf(const PageDrawing::Picture& picture)
    {
        const std::pair<bool, qint64> key{picture.key != 0, picture.key != 0 ? picture.key : picture.image.cacheKey()};
        if (const auto found = images.find(key); found != images.end()) return found->second.object;
        const int number = reserve();
        images[key] = {number};
        writeImage(number, picture.image);
        return number;
    }

    /// The colours as JPEG at the quality that the painter's PDFs have always had, so that a picture looks as it did;
    /// its transparency, if any, as a mask beside it.
    void writeImage(int number, const QImage& image)
    {
        const QImage colours = image.convertToFormat(QImage::Format_RGB888);
        const QByteArray box = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(colours.width()) +
                               " /Height " + QByteArray::number(colours.height()) + " /BitsPerComponent 8";
        QByteArray dictionary = box + " /ColorSpace /DeviceRGB";
        if (image.hasAlphaChannel()) {
            const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
            QByteArray opacity;
            for (int y = 0; y < alpha.height(); ++y)
                opacity.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
            const int mask = reserve();
            stream(mask, box + " /ColorSpace /DeviceGray", deflated(opacity));
            dictionary += " /SMask " + QByteArray::number(mask) + " 0 R";
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(94);
        if (writer.write(colours)) {
            begin(number);
            file += "<< " + dictionary + " /Filter /DCTDecode /Length " + QByteArray::number(jpeg.size()) +
                    " >>\nstream\n" + jpeg + "\nendstream\nendobj\n";
            return;
        }
        QByteArray pixels;
        for (int y = 0; y < colours.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(colours.constScanLine(y)), qsizetype(colours.width()) * 3);
        stream(number, dictionary, deflated(pixels));
    }

    bool write(const PageDrawing& drawing);
    bool writeGlyphs(const PageDrawing::Glyphs& glyphs);
    bool writeFonts();
};

PdfWriter::PdfWriter(const QString& title, const QString& creator, QSizeF pageSize) : state_(std::make_unique<State>())
{
    state_->title = title;
    state_->creator = creator;
    state_->size = pageSize;
    for (int object = 0; object < State::infoObject; ++object) state_->reserve();
    state_->file = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::addPage(const PageDrawing& drawing)
{
    State& s = *state_;
    if (s.failed || !drawing.transform.isAffine()) return false;
    s.content.clear();
    s.content.reserve(1 << 16);
    // The drawing's points run down from the paper's top; the PDF's run up from its bottom. The drawing is written in
    // tenths of a point, as the painter's PDFs are, so that a letter or a rule that lies on the edge of a pixel falls
    // on the same side of it as it always has.
    put(s.content, 0.1);
    s.content += "0 0 ";
    put(s.content, -0.1);
    s.content += "0 ";
    put(s.content, s.size.height());
    s.content += "cm\n";
    const QTransform& transform = drawing.transform;
    for (const double value :
         {transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy()})
        put(s.content, value * 10);
    s.content += "cm\n";
    if (!s.write(drawing)) {
        s.failed = true;
        return false;
    }
    const int contents = s.reserve();
    s.stream(contents, {}, deflated(s.content.data(), qsizetype(s.content.size()), 1));
    const int page = s.reserve();
    s.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(s.size.width()) + ' ' +
                       QByteArray::number(s.size.height()) + "] /Resources 3 0 R /Contents " +
                       QByteArray::number(contents) + " 0 R >>");
    s.pageObjects.push_back(page);
    return true;
}

bool PdfWriter::State::write(const PageDrawing& drawing)
{
    std::optional<QColor> fill, stroke;
    std::optional<double> lineWidth;
    const auto setFill = [&](const QColor& color) {
        if (fill == color) return;
        fill = color;
        putColor(content, color, "rg");
    };
    for (const PageDrawing::Item& item : drawing.items) {
        if (const auto* glyphs = std::get_if<PageDrawing::Glyphs>(&item)) {
            if (glyphs->color.alpha() != 255) return false;
            if (glyphs->run.glyphIndexes().isEmpty()) continue;
            setFill(glyphs->color);
            if (!writeGlyphs(*glyphs)) return false;
        } else if (const auto* line = std::get_if<PageDrawing::Line>(&item)) {
            if (line->color.alpha() != 255) return false;
            if (stroke != line->color) {
                stroke = line->color;
                putColor(content, line->color, "RG");
            }
            if (lineWidth != line->width) {
                lineWidth = line->width;
                put(content, line->width);
                content += "w\n";
            }
            put(content, line->line.x1());
            put(content, line->line.y1());
            content += "m ";
            put(content, line->line.x2());
            put(content, line->line.y2());
            content += "l S\n";
        } else if (const auto* area = std::get_if<PageDrawing::Fill>(&item)) {
            if (area->color.alpha() == 0) continue;
            if (area->color.alpha() != 255) return false;
            setFill(area->color);
            for (const double value : {area->rect.x(), area->rect.y(), area->rect.width(), area->rect.height()})
                put(content, value);
            content += "re f\n";
        } else if (const auto* picture = std::get_if<PageDrawing::Picture>(&item)) {
            if (picture->image.isNull()) continue;
            const int image = imageOf(*picture);
            const QRectF& rect = picture->rect;
            content += "q ";
            for (const double value : {rect.width(), 0.0, 0.0, -rect.height(), rect.x(), rect.y() + rect.height()})
                put(content, value);
            content += "cm /I" + std::to_string(image) + " Do Q\n";
        }
    }
    return true;
}

bool PdfWriter::State::writeGlyphs(const PageDrawing::Glyphs& glyphs)
{
    const QGlyphRun& run = glyphs.run;
    if (run.underline() || run.overline() || run.strikeOut()) return false;
    const QRawFont raw = run.rawFont();
    const int index = fontOf(raw);
    if (index < 0) return false;
    PdfFont& font = *fonts[index].font;
    const double size = raw.pixelSize();
    if (size <= 0) return false;
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (positions.size() != ids.size()) return false;

    content += fonts[index].select;
    put(content, size);
    content += "Tf 1 0 0 -1 0 0 Tm\n";
    // Each glyph is moved to from the one before, blanks too, at its position in 64ths of a unit cut towards zero:
    // where the painter places it, so that a reader puts every letter, and every space that begins a line, where
    // it did.
    qint64 lastX = 0, lastY = 0;
    for (qsizetype at = 0; at < ids.size(); ++at) {
        const quint32 glyph = ids[at];
        if (!font.use(glyph)) return false;
        const QPointF point = positions[at];
        // Beyond any paper, or no number at all: such a run is left to the painter.
        if (!(std::abs(point.x()) < 1e9 && std::abs(point.y()) < 1e9)) return false;
        const auto x = static_cast<qint64>(point.x() * 64), y = static_cast<qint64>(point.y() * 64);
        char record[64];
        char* end = put64ths(put64ths(record, x - lastX), lastY - y);
        std::memcpy(end, "Td <", 4);
        putGlyph(end + 4, glyph);
        std::memcpy(end + 8, "> Tj\n", 5);
        content.append(record, end + 13 - record);
        lastX = x;
        lastY = y;
    }
    content += "ET\n";
    return true;
}

bool PdfWriter::State::writeFonts()
{
    for (const Font& font : fonts) {
        const std::optional<QByteArray> subset = font.font->subset();
        if (!subset) return false;
        const int cid = reserve(), descriptor = reserve(), program = reserve(), unicode = reserve();
        const QByteArray name = '/' + font.font->baseName(font.object);
        object(font.object, "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                                " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                                " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
        const bool compact = font.font->compact();
        object(cid, "<< /Type /Font /Subtype " + QByteArray(compact ? "/CIDFontType0" : "/CIDFontType2") +
                        " /BaseFont " + name +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                        QByteArray::number(descriptor) + " 0 R" + (compact ? "" : " /CIDToGIDMap /Identity") + " /W " +
                        font.font->widthArray() + " >>");
        object(descriptor, "<< /Type /FontDescriptor /FontName " + name + ' ' + font.font->descriptor() +
                               (compact ? " /FontFile3 " : " /FontFile2 ") + QByteArray::number(program) + " 0 R >>");
        stream(program,
               compact ? QByteArray("/Subtype /CIDFontType0C") : "/Length1 " + QByteArray::number(subset->size()),
               deflated(*subset));
        stream(unicode, {}, deflated(font.font->toUnicode()));
    }
    return true;
}

std::optional<QByteArray> PdfWriter::finish()
{
    State& s = *state_;
    if (!s.writeFonts()) return std::nullopt;
    QByteArray resources = "<< /Font <<";
    for (const Font& font : s.fonts)
        resources += " /F" + QByteArray::number(font.object) + ' ' + QByteArray::number(font.object) + " 0 R";
    resources += " >> /XObject <<";
    for (const auto& [key, image] : s.images)
        resources += " /I" + QByteArray::number(image.object) + ' ' + QByteArray::number(image.object) + " 0 R";
    resources += " >> >>";
    s.object(State::resourcesObject, resources);
    QByteArray kids;
    for (const int page : s.pageObjects) kids += QByteArray::number(page) + " 0 R ";
    s.object(State::pagesObject,
             "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(s.pageObjects.size()) + " >>");
    s.object(State::catalogObject, "<< /Type /Catalog /Pages 2 0 R >>");
    const QByteArray now = QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss").toLatin1();
    s.object(State::infoObject, "<< /Title " + textString(s.title) + " /Creator " + textString(s.creator) +
                                    " /CreationDate (D:" + now + "Z) >>");

    const qint64 xref = s.file.size();
    s.file += "xref\n0 " + QByteArray::number(s.offsets.size()) + "\n0000000000 65535 f \n";
    for (size_t object = 1; object < s.offsets.size(); ++object)
        s.file += QByteArray::number(std::max<qint64>(s.offsets[object], 0)).rightJustified(10, '0') + " 00000 n \n";
    s.file += "trailer\n<< /Size " + QByteArray::number(s.offsets.size()) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n";
    return std::move(s.file);
}

}  // namespace talvo
