/*
 * Paints a picture over the whole fixed-size widget and, in white on top of it, two fixed lines of
 * text and the footnote given to the constructor.
 */
#include "ui/app/banner.h"

#include "base/text.h"

#include <QIcon>
#include <QPainter>

namespace talvo {

Banner::Banner(QString footnote) : footnote_(std::move(footnote))
{
    setFixedSize(520, 260);
}

void Banner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QIcon(":/assets/splash.svg").paint(&painter, rect());
    painter.setPen(Qt::white);
    const auto write = [&](const QString& text, int baseline, int pixels, QFont::Weight weight) {
        QFont face("Liberation Sans", -1, weight);
        face.setPixelSize(pixels);
        painter.setFont(face);
        painter.drawText(32, baseline, text);
    };
    write(programTitle, 72, 40, QFont::Bold);
    write("Oil and gas accounting", 100, 16, QFont::Normal);
    // This baseline is measured from the bottom edge: 260 - 14 = 246.
    write(footnote_, height() - 14, 12, QFont::Normal);
}

}  // namespace talvo
