// The program's one main window: the menu bar, the desk on which modeless forms lie, and the status bar.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace talvo {

class FormWindow;
class LoneAlt;
struct Workplace;

class MainWindow : public QMainWindow {
public:
    MainWindow();
    ~MainWindow() override;

    /// Puts the workstation, the data directory and the working date in the caption and the status bar.
    void showWorkplace(const Workplace& workplace);

    /// A frame around `form`, not yet shown. Once shown, it is the desk's.
    std::unique_ptr<QMdiSubWindow> frameForm(std::unique_ptr<FormWindow> form);
    void showForm(QMdiSubWindow& frame);
    void bringToFront(FormWindow& form);
    void removeForm(QMdiSubWindow& frame);
    /// Null when no modeless form is open.
    FormWindow* frontForm() const;
    /// Null while it is closed.
    QDockWidget* quickMenu() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepOnDesk(QMdiSubWindow& frame) const;
    /// While no dialog waits and no menu is open.
    bool takesMenuKeys() const;
    /// Ctrl+F4, which closes the form in front, while the main window takes keys.
    bool isCloseKey(const QKeyEvent& key) const;
    /// Alt was let go, with no other key or click since it went down.
    void altLetGoAlone();
    /// F10 and Alt alone: the menu bar takes the keys, or gives them back, whatever the form in front underlines.
    void toggleMenuBar();
    /// Once the bar has given up the keys, the field that had them before it has them back.
    void giveBackBarKeys();

    QMdiArea* desk_;
    QLabel* workstation_;
    QLabel* dataDirectory_;
    QLabel* workingDate_;
    LoneAlt* loneAlt_;
    bool barHadKeys_ = false;           // The menu bar had the keys when Alt went down.
    QPointer<QWidget> fieldBeforeBar_;  // Had the keys before the menu bar took them.
};

/// The window that a dialog opened now belongs to; null while nothing is on screen.
QWidget* dialogOwner();
/// Sizes a dialog to its content and centres it on its owner, unless it has been given a size or a place.
void placeDialog(QWidget& dialog);

}  // namespace talvo
