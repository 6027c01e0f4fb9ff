// Correcting one payee of a saved e-file batch: edit it, add one modelled on it, or delete it. Each change is written
// to the batch at once, after a backup of it.
#include "books/efile/payee_changes.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Shows one payee of a saved batch in a form built from a field table, and either writes the
// entries back, adds them as a new payee or removes the payee. The constructor makes a control per
// field and keeps the pairs in fields_, from which onOk() later gathers the entries. Deleting
// bypasses OK: a question put after the form appears decides it. The editor belongs to the caller
// and must outlive the dialog, and vRetVal tells that caller whether the batch changed.
class efile_edit_payee : public frm_dialog {
public:
    efile_edit_payee(const QString& caption, PayeeForm form, PayeeEditor* editor, const QString& action)
        : frm_dialog({.caption = caption, .area = form == PayeeForm::W2 ? Area::Payroll : Area::None}), form_(form),
          editor_(editor), action_(action)
    {
        // This has to be settled before the fields are made, as it decides which address boxes are
        // hidden. A W-2 and a payee being added keep the domestic layout.
        if (form != PayeeForm::W2) foreign_ = action != "ADD" && hasForeignAddress(*editor);
        Panel& names = body().section("Payee");
        Panel& address = body().section("Address");
        Panel& amounts = body().section("Amounts");
        for (const PayeeField& field : payeeFields(form)) {
            // The order of the tests matters. A field whose element contains State goes with the
            // amounts unless its parent is Payee; the payee's own state falls through to the
            // address.
            Panel& panel = field.kind == PayeeField::Amount                                               ? amounts
                           : QString(field.element).contains("State") && field.parent != QString("Payee") ? amounts
                           : QString(field.parent) == "Payee" && fieldIsName(field)                       ? names
                                                                                                          : address;
            Control& control = make(panel, field);
            // A hidden field is still created and kept in fields_, so its value is loaded and
            // gathered like the others.
            if ((field.foreign && !foreign_) || (field.domestic && foreign_)) {
                control.setVisible(false);
                control.enableIt(false);
            }
            fields_.emplace_back(field, &control);
        }
        // A new payee starts with no values loaded, though the editor stands on the payee it is
        // modelled on.
        if (action != "ADD")
            for (auto& [field, control] : fields_) control->set_value(shownValue(*editor, field));
    }

    bool changed = false;

private:
    static bool fieldIsName(const PayeeField& field)
    {
        return QStringList{"TIN", "FirstName", "MiddleInitial", "LastName", "AssociationName", "TypeOfTIN"}.contains(
            field.element);
    }

    Control& make(Panel& panel, const PayeeField& field)
    {
        switch (field.kind) {
        case PayeeField::Amount: return panel.add<txtnumeric>(field.label, "999999999.99");
        case PayeeField::State: return panel.add<cbostate>(field.label);
        case PayeeField::Country: return panel.add<cbocountry>(field.label);
        case PayeeField::TinType: {
            txt1char& type = panel.add<txt1char>(field.label, "SEU");
            panel.beside().note("(S = SSN, E = EIN, U = Unknown)");
            return type;
        }
        default: return panel.add<txt>(field.label, field.width);
        }
    }

    void onAfterFormCreated() override
    {
        if (action_ != "DELETE") return;
        // The payee is on view when the question comes.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (dialogs().show({"Delete this Payee?", Icon::Question, Buttons::YesNo}) == Answer::Yes) {
                    try {
                        editor_->remove();
                        changed = true;
                    } catch (const Error& error) {
                        dialogs().stop(error.message());
                    }
                }
                vRetVal = changed;
                close();
            },
            Qt::QueuedConnection);
    }

    bool onOk() override
    {
        // Removal goes through the question alone, so OK must not write the boxes back for a payee
        // about to be deleted.
        if (action_ == "DELETE") return false;
        QHash<QString, QString> entries;
        // Amounts are taken from the control's value, the other kinds from the text it shows. The
        // element name is the key.
        for (const auto& [field, control] : fields_)
            entries[field.element] = field.kind == PayeeField::Amount ? control->value().text() : control->shownText();
        try {
            writePayee(*editor_, form_, action_ == "ADD" ? PayeeAction::Add : PayeeAction::Edit, entries,
                       session().clock().now());
        } catch (const Error& error) {
            // A failed write leaves changed false and the entries on screen, so the user can
            // correct them and press OK again.
            dialogs().stop(error.message());
            return false;
        }
        vRetVal = changed = true;
        return true;
    }

    PayeeForm form_;
    PayeeEditor* editor_;
    QString action_;
    bool foreign_ = false;
    std::vector<std::pair<PayeeField, Control*>> fields_;
};

class efile_edit_1099 : public efile_edit_payee {
public:
    efile_edit_1099(PayeeEditor* editor, const QString& action)
        : efile_edit_payee("Edit Payee's 1099", PayeeForm::Misc, editor, action)
    {
    }
};

class efile_edit_1099_nec : public efile_edit_payee {
public:
    efile_edit_1099_nec(PayeeEditor* editor, const QString& action)
        : efile_edit_payee("Edit Payee's 1099-NEC", PayeeForm::Nec, editor, action)
    {
    }
};

class efile_edit_w2 : public efile_edit_payee {
public:
    // The action is fixed, so this form takes the editor alone, and callers must pass one
    // parameter rather than two.
    explicit efile_edit_w2(PayeeEditor* editor) : efile_edit_payee("Edit Payee's W-2", PayeeForm::W2, editor, "EDIT") {}
};

// The types listed after the class are those of its constructor, in the same order as the
// parameters a caller passes.
const FormClass<efile_edit_1099, PayeeEditor*, QString> edit1099{"efile_edit_1099"};
const FormClass<efile_edit_1099_nec, PayeeEditor*, QString> edit1099nec{"efile_edit_1099_nec"};
const FormClass<efile_edit_w2, PayeeEditor*> editW2{"efile_edit_w2"};

}  // namespace
}  // namespace talvo
