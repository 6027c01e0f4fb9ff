#include "ui/app/toolkit.h"

#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/keys_ahead.h"
#include "ui/controls/grid.h"

#include <QtWidgets>

namespace talvo {
namespace {

/// Fusion, with the same habits on every desktop.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_ItemView_ActivateItemOnSingleClick) return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // The item views draw a cell's text one pixel inside this margin.
        if (metric == PM_FocusFrameHMargin && dynamic_cast<const Grid*>(widget)) return Grid::cellMargin - 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // A column's title stands as far in as its cells, but the header keeps its height.
        if (element == CE_HeaderLabel && widget && dynamic_cast<const Grid*>(widget->parentWidget())) {
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
                const int more = Grid::cellMargin - pixelMetric(PM_HeaderMargin, option, widget);
                QStyleOptionHeader inset = *header;
                inset.rect.adjust(more, 0, -more, 0);
                return QProxyStyle::drawControl(element, &inset, painter, widget);
            }
        }
        // Fusion marks a pad only while its menu is open; a pad chosen by the keys must show too.
        if (element == CE_MenuBarItem && widget && widget->hasFocus() && option->state & State_Selected) {
            if (const auto* pad = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem chosen = *pad;
                chosen.state |= State_Sunken;
                return QProxyStyle::drawControl(element, &chosen, painter, widget);
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

/// Milliseconds that every modal window waits before it shows, as on a busy machine: the window tests set it, so that
/// keys typed ahead of a window meet the timing that loses them wherever they can be lost. A key that reaches such a
/// window before the window system has given it the focus waits as long, so that the focus comes before the next key.
void waitAsTestsAsk(const QObject* receiver, const QEvent* event)
{
    static const int delay = qEnvironmentVariableIntValue("TALVO_TEST_MODAL_DELAY");
    if (delay <= 0 || !receiver->isWidgetType()) return;
    const auto* widget = static_cast<const QWidget*>(receiver);
    if (event->type() == QEvent::Show && widget->isWindow() && widget->isModal()) QThread::msleep(delay);
    const QWidget* window = widget->window();
    if (event->type() == QEvent::KeyPress && window->isModal() && window->windowType() != Qt::Popup &&
        !window->isActiveWindow())
        QThread::msleep(delay);
}

}  // namespace

Toolkit::Toolkit(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("Talvo");
    setApplicationVersion(TALVO_VERSION);
    // The entry that the desktop's menu starts it by, so that the desktop knows its windows for that entry's.
    setDesktopFileName("talvo");
    setQuitOnLastWindowClosed(false);
    setStyle(new Style);
    // Breeze's icons are dark, and rows are tinted for a light ground.
    QPalette colours(QColor(0xEF, 0xF0, 0xF1));
    colours.setColor(QPalette::Highlight, QColor(0x2B, 0x6C, 0x9E));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF7, 0xF9));
    colours.setColor(QPalette::Disabled, QPalette::Base, colours.window().color());
    setPalette(colours);
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << "/usr/share/icons");
    QIcon::setThemeName("breeze");
    setWindowIcon(QIcon(":/assets/talvo.svg"));
    // Every modal window is seen as it shows, from the first one on.
    KeysAhead::instance();
}

bool Toolkit::notify(QObject* receiver, QEvent* event)
{
    try {
        waitAsTestsAsk(receiver, event);
        if (KeysAhead* keys = KeysAhead::existing(); keys && keys->intercepts(receiver, event)) return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        if (!isAppRunning()) throw;
        oErrorManager().handleCurrentException();
        return true;
    }
}

}  // namespace talvo
