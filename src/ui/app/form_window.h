// What the task manager knows of a form: how it is admitted, shown, activated and taken away. `frm` builds on it.
// A modeless form lives inside the main window; a modal one is a dialog window of its own.
#pragma once

#include <QWidget>

#include <any>

class QEventLoop;

namespace talvo {

class FormWindow : public QWidget {
public:
    FormWindow();
    ~FormWindow() override;

    bool bModal = false;          ///< Modal even when it is asked for as modeless.
    bool bClosable = true;        ///< The title bar has a close box.
    bool bCanMultiOpen = false;   ///< Asking for it again opens another window.
    bool bNeedToRequery = false;  ///< A master file was saved since its lookups were read.
    bool bSkipValid = false;      ///< Another form is being opened: the field that is left is not to complain.
    std::any vRetVal;             ///< A dialog's answer.

    /// Called once, after construction. False refuses the form, which is then never shown.
    virtual bool init() { return true; }
    /// Called when the form has been shown, and whenever it becomes the active form again.
    virtual void activate() {}
    /// What the close box and the shut-down call. A form that agrees calls `release`.
    virtual void close() { release(); }
    /// Called once by `release`, while the form is still in its place.
    virtual void unload() {}

    /// Edit > Refresh.
    virtual void refresh() {}
    /// File > Print, which is enabled while the active form can.
    virtual bool canDoReport() const { return false; }
    virtual void doReport() {}
    /// Drops what has not been saved, asking nothing. The shut-down calls it before `close`.
    virtual void discardChanges() {}
    /// True for a form that holds tables open.
    virtual bool isDataForm() const { return false; }

    /// Admits the form, shows it as a dialog and waits until it is released. False when it was refused.
    /// The object stays the caller's, who can read it and show it again (without a second `init`).
    bool showModal();
    /// Takes the form off the screen: ends `showModal`, or has the task manager delete a modeless form once the
    /// running command has ended.
    void release();
    bool isOpen() const { return open_; }

    /// The widget to move and resize: the form's frame inside the main window, or the dialog itself. It is there
    /// from `init` on. One that `init` has not resized is sized to its content and placed by the task manager.
    QWidget* frame();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TaskManager;

    QEventLoop* waiting_ = nullptr;
    bool admitted_ = false;
    bool open_ = false;
};

}  // namespace talvo
