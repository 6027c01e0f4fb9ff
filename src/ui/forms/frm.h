// The base of every window: its body and button bar, the order in which it opens and closes, and its validation.
//
// A form declares its fields in its constructor, or as members: `chk& notes_ = body().add<chk>("Include Notes");`.
// What needs the finished object goes into the hooks, which run in this order:
// the area password, `onInit`, the remembered choices, `onAfterFormCreated`; then `onBeforeClose` and `onClose`.
#pragma once

#include "data/session.h"
#include "ui/app/area.h"
#include "ui/app/form_window.h"
#include "ui/forms/panel.h"

namespace talvo {

class FormState;

struct FormOptions {
    QString caption;
    /// The area whose password is asked.
    Area area = Area::None;
    /// The layout file of the form's report.
    QString layout;
    /// Modal even when it is asked for as modeless.
    bool modal = false;
    bool multiOpen = false;
    /// Refuses to open while a data form is open.
    bool mustCloseDataForms = false;
    /// Keeps the window's place and size. Fields that are `remembered` are kept in any case.
    bool saveState = false;
};

class frm : public FormWindow {
public:
    explicit frm(const FormOptions& options = {});
    ~frm() override;

    bool init() final;
    void activate() override;
    /// Asks `onBeforeClose`. Whether it did close shows in `isOpen`.
    void close() override;
    void unload() override;
    void refresh() override { refreshForm(); }

    /// The name of its class.
    QString name() const;

    /// The form's own, begun on first use.
    DataSession& session() const;
    Dialogs& dialogs() const;
    /// The working date.
    QDate today() const;

    Panel& body() const { return *body_; }
    /// The bar at the bottom: `buttons()` at its right, `leftButtons()` at its left.
    Panel& buttons() const { return *buttons_; }
    Panel& leftButtons() const { return *leftButtons_; }
    cmd& addButton(const QString& caption, std::function<void()> action = {});
    /// Escape presses it too.
    cmd& addCloseButton(const QString& caption = "Close");
    /// In the order of the layout.
    std::vector<Control*> controls() const;

    /// Asks each field in view, then `onFormValid`. The one that refuses has said why.
    bool validateInput();
    /// A last check before a save.
    virtual bool formValid() { return true; }
    /// Has the fields read their records again, and the fields and buttons follow the mode.
    virtual void refreshForm();
    /// Puts the focus where adding or editing starts.
    void setFirst();
    void requeryCombox();
    /// Stores the values of the `remembered` fields, and puts the stored ones back.
    void get_controlsState();
    void set_controlsState();

    /// The company whose rows the lookups list.
    virtual QString getCompanyNumber() const { return cCompany; }
    /// A field's entry was accepted.
    virtual void onAfterChange(Control& /*field*/) {}

    /// Checks the entry that the user has begun, if any. False when it is refused; it then has the focus.
    bool leaveField();
    // For the controls.
    void enterField(Control* field) { field_ = field; }
    /// `leaveField`, if the focus has gone elsewhere in the form.
    bool followFocus();
    /// Moves the focus from `from` to the next or previous field or button.
    void moveFocus(QWidget* from, bool forward);
    /// Enter presses the default button of a dialog, wherever the focus stands; elsewhere it moves on to the next
    /// field.
    void enterFrom(Control& field);
    /// Null when the form has none, or it cannot be used now.
    cmd* defaultButton() const;
    /// Answers whether there was one to press.
    bool pressDefault();
    /// What Alt + `key` reaches in this form: a button, a box, a field by its label, or a page, which may be
    /// disabled. Null for none.
    QWidget* accessKeyTarget(QKeyCombination key) const;
    /// Presses the button, or goes to the field or page, unless it is disabled.
    void useAccessKey(QWidget& target);
    /// The button that Enter presses: OK in a dialog.
    void setDefaultButton(cmd& button) { defaultButton_ = &button; }
    /// For a modal form whose OK ends an entry of many fields, where Enter moves on from field to field.
    void noDefaultButton() { defaultButton_ = nullptr, namesNoDefault_ = true; }

    /// The record that fields are bound to unless they name another.
    Record oRecord;
    /// Set by the company lookup.
    QString cCompany;
    bool bAddMode = false;
    /// Also true while adding.
    bool bEditMode = false;
    bool bIsLoadingForm = true;
    bool bDidPercentChange = false;

protected:
    /// False refuses the form.
    virtual bool onInit() { return true; }
    /// The form is showing for the first time.
    virtual void onAfterFormCreated() {}
    virtual bool onFormValid() { return true; }
    virtual bool onBeforeClose() { return true; }
    virtual void onClose() {}

    /// The first step of opening; false refuses the form.
    virtual bool load() { return true; }

    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    FormOptions options_;

private:
    FormState& formState();
    void focusMoved(QWidget* to);
    /// A form keeps the focus when the widget that had it goes, as a button that disables itself: it passes to the
    /// next one, or to the form itself.
    void keepFocus(QWidget* lost);
    void assignAccessKeys();
    bool isTabStop(QWidget& widget) const;
    std::vector<QWidget*> tabOrder() const;

    mutable std::unique_ptr<DataSession> session_;
    std::unique_ptr<FormState> formState_;
    Panel* body_;
    Panel* leftButtons_;
    Panel* buttons_;
    Control* field_ = nullptr;  // The one that has the focus, or had it last and is yet to be checked.
    cmd* defaultButton_ = nullptr;
    bool namesNoDefault_ = false;
    bool checking_ = false;
};

}  // namespace talvo
