/*
 * Turns stored colour numbers into screen colours and back, offering the choices as named radio
 * buttons with swatches.
 */
#include "ui/dialogs/getcolor.h"

#include "base/codes.h"
#include "books/masters/rep_fmt.h"
#include "ui/screen.h"

namespace talvo {
namespace {

QIcon swatch(const QColor& color)
{
    QPixmap patch(32, 16);
    patch.fill(color);
    QPainter painter(&patch);
    painter.setPen(Qt::darkGray);
    // An outline is drawn one pixel beyond the rectangle's width and height, so without this its
    // right and bottom edges would be lost.
    painter.drawRect(patch.rect().adjusted(0, 0, -1, -1));
    return patch;
}

}  // namespace

QColor colorOf(int stored)
{
    // 33023 is 255 + 256 * 128, which gives red 255, green 128 and blue 0.
    return {stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF};
}

std::optional<int> getColor()
{
    QStringList names;
    std::ranges::transform(RepFmt::colorNames(), std::back_inserter(names), myProper);
    frm_dialog dialog({.caption = "Color"});
    opt& optColors = dialog.body().add<opt>("Color").options(names);
    // Every listed name must be known to `name2Dec`, as the result is used unchecked. Buttons and
    // names are matched by position.
    const auto numberOf = [&](qsizetype index) { return *RepFmt::name2Dec(names[index].toUpper()); };
    const QList<QRadioButton*> buttons = optColors.findChildren<QRadioButton*>();
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        buttons[index]->setIcon(swatch(colorOf(numberOf(index))));
        buttons[index]->setIconSize({32, 16});
    }
    return dialog.ask([&] { return numberOf(optColors.get_value() - 1); });
}

}  // namespace talvo
