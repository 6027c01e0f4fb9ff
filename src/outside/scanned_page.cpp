#include "outside/scanner.h"

#include <QLocale>

namespace talvo {
namespace {

// A side of a page in the PDF is at most 200 inches, the largest page that its readers open, and at most what a JPEG
// holds; its samples are at most half a gigabyte, some hundred times a letter page in colour at 600 dots an inch.
constexpr qint64 largestInches = 200;
constexpr qint64 largestSide = 65500;
constexpr qint64 largestPage = qint64(512) << 20;

/// A page scanned at no resolution that the device says is taken as one of 72 dots an inch, as the PDF takes it.
qint64 largestSideAt(int dpi)
{
    return std::min(largestSide, largestInches * (dpi > 0 ? dpi : 72));
}

QString number(qint64 value)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(value);
}

[[noreturn]] void refuse(const QString& device, const QString& why)
{
    throw ScannerError(QString("The scanner %1 sent a page that cannot be filed: %2.").arg(device, why));
}

/// What a line or a page of that shape holds, whatever else is wrong with it.
void checkShape(const QString& device, qint64 width, qint64 bytesPerLine, int depth, bool colour, int dpi)
{
    if (depth != 1 && depth != 8 && depth != 16)
        refuse(device, QString("its samples have %1 bits, which is no depth that can be read").arg(depth));
    if (width < 1) refuse(device, QString("its lines have %1 pixels").arg(width));
    if (width > largestSideAt(dpi))
        refuse(device, QString("its lines of %1 pixels are wider than a page").arg(number(width)));
    const qint64 needed = (width * (colour ? 3 : 1) * depth + 7) / 8;
    if (bytesPerLine < needed)
        refuse(device, QString("it gives a line %1 bytes, fewer than the %2 that %3 pixels of %4 bits need")
                           .arg(number(bytesPerLine), number(needed), number(width))
                           .arg(depth * (colour ? 3 : 1)));
}

void checkLength(const QString& device, qint64 lines, qint64 bytesPerLine, qint64 width, bool colour, int dpi)
{
    if (lines > largestSideAt(dpi)) refuse(device, QString("its %1 lines are longer than a page").arg(number(lines)));
    if (lines * bytesPerLine > largestPage || lines * width * (colour ? 3 : 1) > largestPage)
        refuse(device, QString("a picture of %1 by %2 pixels is larger than a page").arg(number(width), number(lines)));
}

std::optional<int> passOf(ScannedFrame::Kind kind)
{
    switch (kind) {
    case ScannedFrame::Kind::Red: return 0;
    case ScannedFrame::Kind::Green: return 1;
    case ScannedFrame::Kind::Blue: return 2;
    default: return std::nullopt;
    }
}

/// Red, green and blue in any order, each of the same shape, as one picture of the three colours side by side.
QByteArray interleaved(const QString& device, const std::vector<ScannedFrame>& frames)
{
    const ScannedFrame& first = frames.front();
    const ScannedFrame* passes[3] = {};
    for (const ScannedFrame& frame : frames) {
        const std::optional<int> pass = passOf(frame.kind);
        if (!pass || passes[*pass] != nullptr || frame.pixelsPerLine != first.pixelsPerLine ||
            frame.bytesPerLine != first.bytesPerLine || frame.depth != first.depth ||
            frame.samples.size() != first.samples.size())
            refuse(device, "its colours came in passes that do not agree");
        passes[*pass] = &frame;
    }
    if (frames.size() != 3) refuse(device, "its colours came in passes that do not agree");
    const qsizetype size = first.samples.size();
    QByteArray mixed(size * 3, '\0');
    const int sample = first.depth == 16 ? 2 : 1;
    for (qsizetype at = 0; at + sample <= size; at += sample)
        for (int colour = 0; colour < 3; ++colour)
            for (int byte = 0; byte < sample; ++byte)
                mixed[at * 3 + colour * sample + byte] = passes[colour]->samples[at + byte];
    return mixed;
}

}  // namespace

qsizetype samplesAllowed(const QString& device, const ScannedFrame& frame, int dpi)
{
    const bool colour = frame.kind == ScannedFrame::Kind::Colour;
    checkShape(device, frame.pixelsPerLine, frame.bytesPerLine, frame.depth, colour, dpi);
    if (frame.lines <= 0) return std::min(largestPage, largestSideAt(dpi) * frame.bytesPerLine);
    checkLength(device, frame.lines, frame.bytesPerLine, frame.pixelsPerLine, colour, dpi);
    return qsizetype(frame.lines) * frame.bytesPerLine;
}

ScannedPage pageOf(const QString& device, const std::vector<ScannedFrame>& frames, int dpi)
{
    if (frames.empty()) refuse(device, "it sent nothing");
    if (!frames.back().last) refuse(device, "it went on past the three passes that a page has");
    for (const ScannedFrame& frame : frames)
        if (const qsizetype allowed = samplesAllowed(device, frame, dpi); frame.samples.size() > allowed)
            refuse(device, QString("it sent more than the %1 bytes of the page it described").arg(number(allowed)));

    const ScannedFrame& first = frames.front();
    ScannedPage page{.width = first.pixelsPerLine,
                     .bytesPerLine = first.bytesPerLine,
                     .depth = first.depth,
                     .colour = first.kind == ScannedFrame::Kind::Colour,
                     .dpi = dpi,
                     .device = device};
    if (frames.size() == 1 && !passOf(first.kind)) {
        page.samples = first.samples;
    } else {
        page.samples = interleaved(device, frames);
        page.bytesPerLine *= 3;
        page.colour = true;
    }
    page.height = static_cast<int>(page.samples.size() / page.bytesPerLine);
    checkPage(page);
    return page;
}

void checkPage(const ScannedPage& page)
{
    checkShape(page.device, page.width, page.bytesPerLine, page.depth, page.colour, page.dpi);
    if (page.height < 1) refuse(page.device, "it sent no whole line");
    checkLength(page.device, page.height, page.bytesPerLine, page.width, page.colour, page.dpi);
    if (page.samples.size() < qint64(page.height) * page.bytesPerLine)
        refuse(page.device, QString("it sent %1 bytes for %2 lines of %3")
                                .arg(number(page.samples.size()), number(page.height), number(page.bytesPerLine)));
}

}  // namespace talvo
