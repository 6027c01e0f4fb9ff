// Where a field's list, calendar or calculator appears.
#pragma once

#include <QScreen>
#include <QWidget>

namespace talvo {

/// Under `field`, or above it when there is no room below, and never off the side of the screen.
inline void placePopup(QWidget& popup, const QWidget& field)
{
    const QRect screen = field.screen()->availableGeometry();
    QPoint corner = field.mapToGlobal(QPoint(0, field.height()));
    if (corner.y() + popup.height() > screen.bottom()) corner.ry() -= field.height() + popup.height();
    corner.setX(std::max(screen.left(), std::min(corner.x(), screen.right() - popup.width())));
    popup.move(corner.x(), std::max(screen.top(), corner.y()));
}

}  // namespace talvo
