/*
 * Shows a banner in a dialog whose own event loop holds up the caller until the timer, a key or a
 * mouse button accepts it.
 */
#include "shell/splash.h"

#include "outside/installation.h"
#include "ui/app/application.h"
#include "ui/app/banner.h"

#include <QtWidgets>

namespace talvo {
namespace {

constexpr std::chrono::seconds nSplashScreenDelay{2};

class splash : public QDialog {
public:
    splash() : QDialog(nullptr, Qt::SplashScreen)
    {
        setWindowTitle(programTitle);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins({});
        column->addWidget(new Banner(Installation(oApp().cProgramDirectory()).value("support_email")));
        adjustSize();
        // Centring needs the final size, so this comes after adjustSize.
        move(screen()->geometry().center() - rect().center());
        // With the dialog as context, the timer is dropped if an early key press has already
        // destroyed it.
        QTimer::singleShot(nSplashScreenDelay, this, &QDialog::accept);
    }

protected:
    void showEvent(QShowEvent*) override { activateWindow(); }
    void keyPressEvent(QKeyEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override { accept(); }
};

}  // namespace

void showSplash()
{
    splash().exec();
}

}  // namespace talvo
