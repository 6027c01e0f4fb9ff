/*
 * Builds scanner frames in memory, with no device, and checks which of them become a page. `frame`
 * makes a frame whose samples fit its description, and the tests then spoil one thing at a time.
 * `refusal` runs `pageOf` and turns its exception into text, so that tables of cases can look for
 * the device and the reason in the message. Two further entry points are called directly:
 * `samplesAllowed`, which judges a description alone, and `checkPage`, which judges a finished
 * page.
 */
#include "outside/scanner.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using Kind = ScannedFrame::Kind;

const QString device = "net:10.0.0.9:hostile";

// Fills the samples to `lines` times `bytesPerLine`, with at least one line, so a frame of 0 or -1
// lines still holds one. A negative line size gives no samples. From 64 MB up they stay empty:
// 20,000 lines of 60,000 bytes would be 1.2 GB.
ScannedFrame frame(Kind kind, int pixels, int bytesPerLine, int lines, int depth = 8, bool last = true)
{
    ScannedFrame made{.kind = kind,
                      .pixelsPerLine = pixels,
                      .bytesPerLine = bytesPerLine,
                      .lines = lines,
                      .depth = depth,
                      .last = last};
    // What no page may be is refused before its samples are looked at, so that none need be made for it.
    if (const qint64 size = qint64(std::max(lines, 1)) * std::max(bytesPerLine, 0); size < (qint64(64) << 20))
        made.samples.fill('\x7f', size);
    return made;
}

/// The words with which the page is refused; empty when it is taken.
QString refusal(const std::vector<ScannedFrame>& frames, int dpi = 300)
{
    // Only a ScannerError counts as a refusal; any other exception ends the test as a failure. A
    // page that is taken gives an empty text, in which the callers' search for the device fails.
    try {
        pageOf(device, frames, dpi);
        return {};
    } catch (const ScannerError& error) {
        return error.message();
    }
}

TEST(ScannedPage, APageThatCannotBeMadeIntoAPictureIsRefusedNamingTheDevice)
{
    // Each case should break one limit only. At 300 dpi the longest page is 60,000 lines, which is
    // 200 inches, so 60,001 is one too many. The 20,000 lines at 600 dpi are about 33 inches, so
    // that page is refused for its total size and not for its length. The array is not const
    // because the loop empties the samples of one case.
    struct {
        const char* shape;
        std::vector<ScannedFrame> frames;
        int dpi;
        const char* words;
    } cases[] = {
        {"lines of no pixels", {frame(Kind::Grey, 0, 0, 10)}, 300, "0 pixels"},
        {"lines of fewer than no pixels", {frame(Kind::Grey, -5, 100, 10)}, 300, "-5 pixels"},
        {"wider than any picture", {frame(Kind::Grey, 70000, 70000, 1)}, 1200, "70,000 pixels are wider"},
        {"longer than a page at its resolution", {frame(Kind::Grey, 100, 100, 60001)}, 300, "60,001 lines"},
        {"longer than a page at no resolution", {frame(Kind::Grey, 100, 100, 14401)}, 0, "14,401 lines"},
        {"more than a page holds", {frame(Kind::Colour, 20000, 60000, 20000)}, 600, "larger than a page"},
        {"samples of four bits", {frame(Kind::Grey, 100, 50, 10, 4)}, 300, "4 bits"},
        {"no line at all", {frame(Kind::Grey, 100, 100, 0)}, 300, "no whole line"},
    };
    for (auto& [shape, frames, dpi, words] : cases) {
        SCOPED_TRACE(shape);
        // `frame` gave this one a line of 100 bytes although it describes none. Left in, they
        // could be refused as more than the frame's lines hold, which is another reason than the
        // one expected.
        if (frames.front().lines == 0) frames.front().samples.clear();
        const QString message = refusal(frames, dpi);
        EXPECT_TRUE(message.contains(device)) << message.toStdString();
        EXPECT_TRUE(message.contains(words)) << message.toStdString();
    }
}

TEST(ScannedPage, LinesShorterThanTheirPixelsAreRefusedBeforeAnyIsRead)
{
    // The least size of a line is its pixels times the bits of each, rounded up to whole bytes:
    // 100 x 24 bits are 300 bytes, 100 x 16 bits are 200, and 100 x 1 bit are 12.5 and so 13.
    const struct {
        ScannedFrame frame;
        const char* words;
    } cases[] = {
        {frame(Kind::Grey, 100, 99, 10), "99 bytes, fewer than the 100 that 100 pixels of 8 bits"},
        {frame(Kind::Colour, 100, 100, 10), "fewer than the 300 that 100 pixels of 24 bits"},
        {frame(Kind::Grey, 100, 199, 10, 16), "fewer than the 200"},
        {frame(Kind::Grey, 100, 12, 10, 1), "fewer than the 13"},
        {frame(Kind::Red, 100, -1, 10), "-1 bytes"},
    };
    for (const auto& [described, words] : cases) {
        SCOPED_TRACE(words);
        try {
            samplesAllowed(device, described, 300);
            ADD_FAILURE() << "the frame was taken";
        } catch (const ScannerError& error) {
            EXPECT_TRUE(error.message().contains(device));
            EXPECT_TRUE(error.message().contains(words)) << error.message().toStdString();
        }
    }
    // Lines may be longer than their pixels need: some devices pad them.
    EXPECT_EQ(samplesAllowed(device, frame(Kind::Grey, 100, 128, 10), 300), 1280);
    // The limit counts whole lines as the device sends them, padding included: 10 x 128 = 1,280
    // above, and 10 x 13 = 130 here, where 13 bytes is the least that 100 one-bit pixels can take.
    EXPECT_EQ(samplesAllowed(device, frame(Kind::Grey, 100, 13, 10, 1), 300), 130);
}

TEST(ScannedPage, SamplesThatDisagreeWithTheirDescriptionAreRefused)
{
    ScannedFrame overlong = frame(Kind::Grey, 100, 100, 10);
    overlong.samples.append(QByteArray(1, '\0'));
    // With -1 lines the description sets no end, so the longest page does: 60,000 lines of 100
    // bytes at the 300 dpi that `refusal` assumes. The samples are one line longer than that.
    ScannedFrame unending = frame(Kind::Grey, 100, 100, -1);
    unending.samples.resize(100 * 60001);
    // Passes make a page only when red, green and blue each come once, with equal widths and
    // lengths, and the third is marked as last. Each of the later cases breaks one of these rules.
    const struct {
        const char* shape;
        std::vector<ScannedFrame> frames;
        const char* words;
    } cases[] = {
        {"more than its lines", {overlong}, "more than the 1,000 bytes"},
        {"no end to a page of unknown length", {unending}, "more than the 6,000,000 bytes"},
        {"fewer than its lines say",
         {[] {
             // Half of one 100-byte line, so not even a page cut short can be made from it.
             ScannedFrame cut = frame(Kind::Grey, 100, 100, 10);
             cut.samples.resize(50);
             return cut;
         }()},
         "no whole line"},
        {"a colour twice",
         {frame(Kind::Red, 10, 10, 5, 8, false), frame(Kind::Red, 10, 10, 5, 8, false), frame(Kind::Blue, 10, 10, 5)},
         "do not agree"},
        {"passes of other widths",
         {frame(Kind::Red, 10, 10, 5, 8, false), frame(Kind::Green, 12, 12, 5, 8, false), frame(Kind::Blue, 10, 10, 5)},
         "do not agree"},
        {"passes of other lengths",
         {frame(Kind::Red, 10, 10, 5, 8, false), frame(Kind::Green, 10, 10, 6, 8, false), frame(Kind::Blue, 10, 10, 5)},
         "do not agree"},
        {"a colour missing", {frame(Kind::Red, 10, 10, 5, 8, false), frame(Kind::Blue, 10, 10, 5)}, "do not agree"},
        {"no last pass",
         {frame(Kind::Red, 10, 10, 5, 8, false), frame(Kind::Green, 10, 10, 5, 8, false),
          frame(Kind::Blue, 10, 10, 5, 8, false)},
         "went on past"},
        {"a whole page among passes",
         {frame(Kind::Grey, 10, 10, 5, 8, false), frame(Kind::Grey, 10, 10, 5)},
         "do not agree"},
    };
    for (const auto& [shape, frames, words] : cases) {
        SCOPED_TRACE(shape);
        const QString message = refusal(frames);
        EXPECT_TRUE(message.contains(device)) << message.toStdString();
        EXPECT_TRUE(message.contains(words)) << message.toStdString();
    }
}

TEST(ScannedPage, ThreePassesMakeOneColourPictureAndPaddedLinesAreKept)
{
    std::vector<ScannedFrame> passes;
    for (const auto& [kind, value] : {std::pair{Kind::Blue, 'b'}, {Kind::Red, 'r'}, {Kind::Green, 'g'}}) {
        // The passes come as blue, red, green, so the result is right only if they are placed by
        // kind and not by arrival. Green is marked last because it arrives third. Each line has 2
        // pixels in 3 bytes, one of them padding.
        passes.push_back(frame(kind, 2, 3, 2, 8, kind == Kind::Green));
        passes.back().samples.fill(value);
    }
    const ScannedPage page = pageOf(device, passes, 150);
    EXPECT_TRUE(page.colour);
    EXPECT_EQ(page.width, 2);
    EXPECT_EQ(page.height, 2);
    // Three passes of 3 bytes make 9 bytes a line, though 2 colour pixels need only 6. The pixels
    // stand first, which is why the check of the samples below reads 6 bytes.
    EXPECT_EQ(page.bytesPerLine, 9);
    EXPECT_EQ(page.dpi, 150);
    EXPECT_EQ(page.device, device);
    EXPECT_EQ(page.samples.left(6), "rgbrgb");

    // A hand scanner does not know its page's length until it ends.
    const ScannedPage held = pageOf(device, {frame(Kind::Grey, 100, 104, -1)}, 0);
    // The height is counted from the samples: 104 bytes at 104 a line make one line.
    EXPECT_EQ(held.height, 1);
    EXPECT_EQ(held.bytesPerLine, 104);
}

TEST(ScannedPage, APageMadeElsewhereIsHeldToItsSamples)
{
    ScannedPage page{.width = 100, .height = 10, .bytesPerLine = 100, .device = device};
    page.samples.resize(999);
    EXPECT_THROW(checkPage(page), ScannerError);
    page.samples.resize(1000);
    EXPECT_NO_THROW(checkPage(page));
    // 100 x 2^30 is a multiple of 2^32, so a product taken in 32 bits would come to 0 and the
    // 1,000 samples would seem enough.
    page.height = 1 << 30;
    EXPECT_THROW(checkPage(page), ScannerError);
}

}  // namespace
}  // namespace talvo
