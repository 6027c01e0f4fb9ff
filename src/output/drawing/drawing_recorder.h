// A paint device that keeps what is painted on it as a `PageDrawing`, for pages that are laid out by a painter's
// client (the rich text of the statements) but written or shown from their drawing.
#pragma once

#include "output/drawing/page_drawing.h"

#include <QPaintDevice>

#include <memory>

namespace talvo {

class DrawingRecorder : public QPaintDevice {
public:
    /// Keeps the items in the painter's own units, which `drawing.transform` then takes to the paper.
    explicit DrawingRecorder(PageDrawing& drawing);
    ~DrawingRecorder() override;

    QPaintEngine* paintEngine() const override;
    /// False once something was painted that a drawing cannot hold (a path, a clip, a pattern, underlined text):
    /// the page must then be painted as it is laid out.
    bool kept() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace talvo
