/*
 * Records what a `QPainter` draws as items of a `PageDrawing`: fills, lines, pictures and runs of
 * glyphs. The painter gets the engine from `paintEngine`, reports its state through `updateState`,
 * and each drawing call then uses the state last reported to turn its shapes into device
 * coordinates. Anything the items cannot express clears `kept` and is left out, while other items
 * still go in. So the caller must ask `kept()` once the painting is done, and treat the drawing as
 * incomplete when it is false.
 */
#include "output/drawing/drawing_recorder.h"

#include <QHash>
#include <QPaintEngine>
#include <QRawFont>
#include <QTextItem>

namespace talvo {

class DrawingRecorder::Engine : public QPaintEngine {
public:
    // Claiming all features makes the painter hand transforms, clips and blending over instead of
    // emulating them, so that the checks here get to see them.
    explicit Engine(PageDrawing& drawing) : QPaintEngine(AllFeatures), drawing_(drawing) {}

    // Nothing sets this back to true, not even a second `begin`.
    bool kept = true;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Only the flagged parts are read; the members keep the rest from earlier calls.
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen) pen_ = state.pen();
        if (flags & DirtyBrush) brush_ = state.brush();
        if (flags & DirtyTransform) transform_ = state.transform();
        if (flags & DirtyHints) antialiased_ = state.renderHints().testFlag(QPainter::Antialiasing);
        if (flags & (DirtyClipRegion | DirtyClipPath)) kept = false;
        // The flag also comes when clipping is switched off, which does no harm, hence the second
        // test.
        if ((flags & DirtyClipEnabled) && state.isClipEnabled()) kept = false;
        if ((flags & DirtyCompositionMode) && state.compositionMode() != QPainter::CompositionMode_SourceOver)
            kept = false;
        if ((flags & DirtyOpacity) && state.opacity() != 1) kept = false;
    }

    void drawRects(const QRectF* rects, int count) override
    {
        // A fill item has one colour and no outline, so an outlined, patterned or gradient
        // rectangle cannot be told by it.
        if (pen_.style() != Qt::NoPen || brush_.style() != Qt::SolidPattern || !plainTransform()) {
            kept = false;
            return;
        }
        // Scaled by 2 and moved by (10, 10), a 20 by 10 rectangle at (5, 5) is recorded as 40 by
        // 20 at (20, 20).
        for (int i = 0; i < count; ++i)
            drawing_.items.push_back(PageDrawing::Fill{transform_.mapRect(rects[i]), brush_.color(), antialiased_});
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawLines(const QLineF* lines, int count) override
    {
        // A line item keeps just its ends, width and colour. The width is scaled by `m11` alone,
        // so both scales must agree: at 2 across and 3 down, a pen would need a different width
        // for each direction. A cosmetic pen, which includes one of width 0, ignores the scale
        // altogether.
        if (pen_.style() != Qt::SolidLine || pen_.capStyle() != Qt::FlatCap ||
            pen_.brush().style() != Qt::SolidPattern || !plainTransform() || pen_.isCosmetic() ||
            transform_.m11() != transform_.m22()) {
            kept = false;
            return;
        }
        for (int i = 0; i < count; ++i)
            drawing_.items.push_back(
                PageDrawing::Line{transform_.map(lines[i]), pen_.widthF() * transform_.m11(), pen_.color()});
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        // The item has no place for a source rectangle, so a part of a picture is refused.
        if (source != QRectF(pixmap.rect()) || !plainTransform()) {
            kept = false;
            return;
        }
        // The key is the pixmap's, because the image converted from it may carry a new key each
        // time.
        drawing_.items.push_back(PageDrawing::Picture{transform_.mapRect(rect), pixmap.toImage(), pixmap.cacheKey()});
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        if (source != QRectF(image.rect()) || !plainTransform()) {
            kept = false;
            return;
        }
        drawing_.items.push_back(PageDrawing::Picture{transform_.mapRect(rect), image, image.cacheKey()});
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        // The run is recorded at the font's own size, so the transform may move text but not scale
        // it. Any render flag, such as underline, strike-out or right-to-left, is refused as well.
        if (item.renderFlags() != QTextItem::RenderFlags() || !plainTransform() || transform_.m11() != 1 ||
            transform_.m22() != 1 || pen_.brush().style() != Qt::SolidPattern) {
            kept = false;
            return;
        }
        // The control characters after DEL (the Windows code page's five bytes that are no letter) take no room
        // and show nothing.
        QString text = item.text();
        // Must come before the glyph lookup, where a character without a glyph would spoil the
        // whole text.
        text.removeIf([](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0xa0; });
        const QRawFont& font = rawFont(item.font());
        const QList<quint32> glyphs = font.glyphIndexesForString(text);
        // Wants one glyph for each UTF-16 unit; a surrogate pair gives one glyph for two units and
        // is refused. Index 0 is the font's sign for a missing character.
        if (glyphs.size() != text.size() || glyphs.contains(0)) {
            kept = false;
            return;
        }
        // Text that was empty or all control characters draws nothing, and the record still counts
        // as kept.
        if (glyphs.isEmpty()) return;
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        QPointF at = transform_.map(origin);
        // Each glyph stands at the sum of the advances before it: from x = 100, advances of 7, 5
        // and 6 give 100, 107 and 112.
        for (const QPointF& advance : advances) {
            positions << at;
            at.rx() += advance.x();
        }
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        drawing_.items.push_back(PageDrawing::Glyphs{run, pen_.color()});
    }

    // No item can hold the shapes from here on, so these calls add nothing and clear `kept`.
    void drawPath(const QPainterPath&) override { kept = false; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { kept = false; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { kept = false; }
    void drawEllipse(const QRectF&) override { kept = false; }
    void drawPoints(const QPointF*, int) override { kept = false; }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { kept = false; }

private:
    /// Moves and scales, as the pages' painting does. (Where a brush begins does not matter: it is one colour.)
    bool plainTransform() const { return transform_.type() <= QTransform::TxScale; }

    // Makes each raw font once. The reference points into the hash, so use it before the next
    // call, which may insert and move the entries.
    const QRawFont& rawFont(const QFont& font)
    {
        const QString key = font.key();
        auto known = fonts_.find(key);
        if (known == fonts_.end()) known = fonts_.insert(key, QRawFont::fromFont(font));
        return *known;
    }

    // Not owned: the drawing must outlive the recorder.
    PageDrawing& drawing_;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    bool antialiased_ = false;
    QHash<QString, QRawFont> fonts_;
};

DrawingRecorder::DrawingRecorder(PageDrawing& drawing) : engine_(std::make_unique<Engine>(drawing)) {}

DrawingRecorder::~DrawingRecorder() = default;

QPaintEngine* DrawingRecorder::paintEngine() const
{
    return engine_.get();
}

bool DrawingRecorder::kept() const
{
    return engine_->kept;
}

int DrawingRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight: return 1 << 20;
    case PdmWidthMM:
    // At 96 dots per inch a pixel is 25.4 / 96 mm, written 254 / 960 for integers. Multiplying
    // first matters, as 254 / 960 alone would be 0; the product, 266338304, fits an int and gives
    // 277435 mm.
    case PdmHeightMM: return (1 << 20) * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDepth: return 32;
    case PdmNumColors: return 1 << 24;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

}  // namespace talvo
