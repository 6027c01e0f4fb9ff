/*
 * Builds the File and Edit submenus. Forms and commands are named by string, while entries that
 * depend on the moment carry a predicate for when they are offered. Print and Refresh act on
 * whichever form is active and use it unchecked, so their predicates must rule out having no form.
 * The editing entries change no text themselves but send a key press to the focused widget.
 */
#include "screens/pads.h"
#include "ui/app/application.h"
#include "ui/app/form_window.h"
#include "ui/app/main_window.h"

#include <QtWidgets>

namespace talvo {

using namespace menu;

namespace {

Entries setupOptions()
{
    return {
        modal("Password Setup", "passwordchange"),
        separator,
        modal("Check Setup", "set_checks"),
        modal("A/R Invoice Setup", "set_ar_invoice"),
        modeless("Operating Statement Setup", "set_opstmt"),
        separator,
        modeless("Payroll Features", "set_payroll"),
        separator,
        modal("State Tax Withholding", "set_statetax"),
        separator,
        modal("Key Field Settings", "set_keyfieldinput"),
        separator,
        modal("DOI Status Descriptions", "set_doi"),
        separator,
        modal("Email Setup", "set_email"),
        separator,
        modal("Filetype Associations", "set_pdfreader"),
        separator,
        modal("Other Settings", "set_other"),
    };
}

bool isQuickMenuClosed()
{
    return !oApp().mainWindow().quickMenu();
}

// False without an active form as well as for a form that has no report, because Print calls
// doReport() on the active form without a null check.
bool canPrint()
{
    const FormWindow* form = oTaskManager().activeForm();
    return form && form->canDoReport();
}

/// The fields know their own editing keys, so the entry only shows its key and presses it for the user.
MenuEntry editing(const QString& prompt, QKeySequence::StandardKey keys, bool showKeys = true)
{
    const QKeySequence sequence(keys);
    // Qt menus set the text after a tab apart as a key hint, so this shows the key without
    // registering a shortcut. Only the first combination of the sequence is pressed.
    return action(showKeys ? prompt + '\t' + sequence.toString() : prompt, [key = sequence[0]] {
        // sendEvent() delivers before it returns, so the event can live on the stack. With no
        // focused widget nothing happens.
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        if (QWidget* field = QApplication::focusWidget()) QApplication::sendEvent(field, &press);
    });
}

/// Anywhere else the Delete key would delete a row.
bool isTextSelected()
{
    // Asks through the input method query, so the kind of widget need not be known. A widget that
    // reports no selection yields an empty string and counts as having none.
    const QWidget* field = QApplication::focusWidget();
    return field && !field->inputMethodQuery(Qt::ImCurrentSelection).toString().isEmpty();
}

}  // namespace

MenuEntry mnuFile()
{
    const Entries bars{
        modeless("Add G/L Transaction", "trans_inv_add").shortcut("Ctrl+T"),
        modeless("Add A/P Invoice", "ap_inv_add").shortcut("Ctrl+A"),
        modeless("Add A/R Invoice", "ar_inv_add").shortcut("Ctrl+R"),
        separator,
        command("Quick Menu", "QuickMenu").when(isQuickMenuClosed),
        separator,
        submenu("&Setup Options", setupOptions()).icon("configure"),
        separator,
        action("&Print...", [] { oTaskManager().activeForm()->doReport(); })
            .when(canPrint)
            .shortcut("Ctrl+P")
            .icon("document-print"),
        separator,
        modal("WWW Update", "version_update"),
        separator,
        action("E&xit", [] { oApp().startShutDown(); }).icon("application-exit"),
    };
    return submenu("&File", bars);
}

MenuEntry mnuEdit()
{
    const Entries bars{
        editing("&Undo", QKeySequence::Undo).icon("edit-undo"),
        editing("Re&do", QKeySequence::Redo).icon("edit-redo"),
        separator,
        editing("Cu&t", QKeySequence::Cut).icon("edit-cut"),
        editing("&Copy", QKeySequence::Copy).icon("edit-copy"),
        editing("&Paste", QKeySequence::Paste).icon("edit-paste"),
        editing("Paste &Special...", QKeySequence::Paste, false),
        editing("Cle&ar", QKeySequence::Delete, false).when(isTextSelected),
        separator,
        editing("Se&lect All", QKeySequence::SelectAll, false),
        separator,
        action("Refresh", [] { oTaskManager().activeForm()->refresh(); })
            .when([] { return oTaskManager().isFormOpen(); })
            .icon("view-refresh"),
    };
    return submenu("&Edit", bars);
}

}  // namespace talvo
