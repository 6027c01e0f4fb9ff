// Menus, windows, fields, buttons and dialogs.
#include "tools/driver/driver.h"
#include "tools/driver/sight.h"
#include "ui/app/application.h"
#include "ui/app/form_window.h"
#include "ui/app/main_window.h"
#include "ui/app/task_manager.h"

#include <QtWidgets>

namespace talvo {
namespace {

using sight::editorOf;
using sight::plain;

// Case and the & of a shortcut do not count: "&Save" is the same as "save".
bool same(const QString& caption, const QString& name)
{
    return plain(caption).remove('&').compare(plain(name).remove('&'), Qt::CaseInsensitive) == 0;
}

bool isButton(QWidget& widget)
{
    return qobject_cast<QAbstractButton*>(&editorOf(widget)) != nullptr;
}

// Covers whatever button can be checked, not only check boxes and option buttons. isButton has to
// come first, as it makes the cast valid.
bool isBox(QWidget& widget)
{
    return isButton(widget) && static_cast<QAbstractButton&>(editorOf(widget)).isCheckable();
}

/// A button may have the name of the field that it stands beside.
bool isField(QWidget& widget)
{
    return !isButton(widget) || isBox(widget);
}

/// Where `wanted` stands among `texts`: as a whole, or else as the beginning of one. -1 when it does not.
qsizetype indexOfEntry(const QStringList& texts, const QString& wanted)
{
    // All texts are tried as a whole before any is tried by its beginning, so "Check" finds
    // "Check" even if "Check Register" comes earlier. The second try minds case and the first does
    // not.
    auto found = std::ranges::find_if(texts, [&](const QString& text) { return same(text, wanted); });
    if (found == texts.end())
        found = std::ranges::find_if(texts, [&](const QString& text) { return plain(text).startsWith(wanted); });
    return found == texts.end() ? -1 : found - texts.begin();
}

QStringList entriesOf(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, 0).data().toString();
    return texts;
}

QString textOfKey(QKeyCombination keys)
{
    const int key = keys.key();
    // As the window system has it, Alt+A still carries its letter; Ctrl does not.
    if (keys.keyboardModifiers() & Qt::ControlModifier) return {};
    // Keys below Key_Escape have the code of their character, so Key_A gives "a", or "A" with
    // Shift. Those above it are special keys, and only Return, Enter and Tab carry text.
    if (key < Qt::Key_Escape) return keys.keyboardModifiers() & Qt::ShiftModifier ? QChar(key) : QChar(key).toLower();
    if (keys.keyboardModifiers() & Qt::AltModifier) return {};
    return QHash<int, QString>{{Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"}, {Qt::Key_Tab, "\t"}}.value(key);
}

}  // namespace

// Follows the path one level at a time. An entry without a submenu leaves no entries for the next
// level, so a path that goes on past it fails by naming the prompt that was not found.
QAction& Driver::findMenuEntry(const QString& path, bool& enabled)
{
    window();
    QList<QAction*> entries = oApp().mainWindow().menuBar()->actions();
    QAction* entry = nullptr;
    for (const QString& prompt : path.split('>')) {
        const auto found = std::ranges::find_if(entries, [&](QAction* bar) { return same(bar->text(), prompt); });
        if (found == entries.end()) fail("There is no \"" + prompt.trimmed() + "\" in the menu " + path + ".");
        entry = *found;
        entries = entry->menu() ? entry->menu()->actions() : QList<QAction*>();
    }
    // The conditions are asked when the menu is shown.
    auto* popup = qobject_cast<QMenu*>(entry->parent());
    // Lets the program refresh the entry's state without showing the menu. enabled must be read
    // between the two signals, and is false while a modal window is open, whatever the entry says.
    if (popup) Q_EMIT popup->aboutToShow();
    enabled = entry->isEnabled() && !QApplication::activeModalWidget();
    if (popup) Q_EMIT popup->aboutToHide();
    return *entry;
}

void Driver::menu(const QString& path)
{
    bool enabled = false;
    QAction& entry = findMenuEntry(path, enabled);
    // An entry with a submenu only opens that, so it is refused as the end of a path.
    if (!enabled || entry.menu()) fail(path + " cannot be chosen now.");
    step([&entry] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        entry.trigger();
    });
}

bool Driver::isMenuEnabled(const QString& path)
{
    bool enabled = false;
    findMenuEntry(path, enabled);
    return enabled;
}

// Walks down the tree by clicking, as a person would: a closed node is clicked to open it before
// its children are looked up, and the last node is clicked at the end.
void Driver::quickMenu(const QString& path)
{
    const QDockWidget* dock = window().isModal() ? nullptr : oApp().mainWindow().quickMenu();
    if (!dock) fail("The Quick Menu cannot be reached now.");
    auto& tree = *dock->findChild<QTreeWidget*>();
    QModelIndex node;
    for (const QString& name : path.split('>')) {
        if (node.isValid() && !tree.isExpanded(node)) clickItem(tree, node);
        const QModelIndex parent = node;
        // Stops at the first child that matches, comparing only what follows the last " = ", so
        // "AP = Accounts Payable" is found as "Accounts Payable". If none matches, node ends up
        // invalid.
        for (int row = 0; (node = tree.model()->index(row, 0, parent)).isValid(); ++row) {
            if (same(node.data().toString().section(" = ", -1), name.section(" = ", -1))) break;
        }
        // An invalid index has no flags, so this catches a missing node as well as a disabled one.
        if (!node.flags().testFlag(Qt::ItemIsEnabled)) fail(path + " cannot be chosen in the Quick Menu.");
    }
    clickItem(tree, node);
}

QString Driver::caption()
{
    return window().windowTitle();
}

bool Driver::isOpen(const QString& caption)
{
    const auto hasCaption = [&](const QWidget* form) { return same(form->windowTitle(), caption); };
    // The window in front is asked as well as the task manager's forms, so a dialog that is not
    // among those is found too.
    return hasCaption(&window()) || std::ranges::any_of(oTaskManager().forms(), hasCaption);
}

void Driver::switchTo(const QString& caption)
{
    if (window().isModal()) fail("A dialog is in the way of \"" + caption + "\".");
    for (FormWindow* form : oTaskManager().forms()) {
        if (same(form->windowTitle(), caption)) return step([form] { oApp().mainWindow().bringToFront(*form); });
    }
    fail("\"" + caption + "\" is not open.");
}

void Driver::closeWindow()
{
    QWidget& front = window();
    // A front that is no window of its own sits in a frame inside another window, and it is the
    // frame that has to get the request.
    QWidget* frame = front.isWindow() ? &front : front.parentWidget();
    step([frame] {
        // As the close box does it. `close()` would also let the window count itself as closing meanwhile.
        QCloseEvent request;
        if (qobject_cast<QDialog*>(frame))
            frame->close();
        else
            QApplication::sendEvent(frame, &request);
    });
}

void Driver::page(const QString& title)
{
    for (QTabBar* tabs : window().findChildren<QTabBar*>()) {
        // A hidden tab bar is passed over, so a page of that name on it is not taken for one that
        // can be reached.
        for (int tab = 0; tabs->isVisible() && tab < tabs->count(); ++tab) {
            if (!same(tabs->tabText(tab), title)) continue;
            if (!tabs->isEnabled() || !tabs->isTabEnabled(tab)) fail("The page \"" + title + "\" is disabled.");
            return click(*tabs, tabs->tabRect(tab).center());
        }
    }
    fail("There is no page \"" + title + "\".");
}

// Checks for read-only before moving the focus, so a refused call changes nothing. A message
// caused by the final Tab is not reported here but is left for the next call, such as
// expectMessage.
void Driver::type(const QString& label, const QString& text)
{
    QWidget& field = find(label, isField);
    if (editorOf(field).property("readOnly").toBool()) fail("\"" + label + "\" is read-only.");
    focusOn(field);
    // With everything selected, the first character typed replaces the old text. An empty text has
    // no such character and needs Del. Editors that take no text input get the characters without
    // any selecting.
    if (editorOf(field).testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<QLineEdit*>(&editorOf(field)))
        key(text.isEmpty() ? "Ctrl+A, Del" : "Ctrl+A");
    typeText(text);
    key("Tab");
}

void Driver::focus(const QString& label)
{
    // A field is preferred to a push button of the same name; the button is taken only when there
    // is no field.
    QWidget* field = tryFind(label, isField);
    focusOn(field ? *field : find(label));
}

void Driver::typeText(const QString& text)
{
    for (const QChar character : text) {
        // Checked before each character, so a message that comes up halfway through is reported
        // and does not swallow the rest.
        window();
        if (character == '\n' || character == '\t')
            key(character == '\n' ? "Return" : "Tab");
        else
            sendKey(character.toUpper().unicode(), character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, character);
    }
}

void Driver::key(const QString& keys)
{
    for (const QString& name : keys.split(", ")) {
        window();
        sendKey(name);
    }
}

void Driver::quickKey(const QString& keys)
{
    for (const QString& name : keys.split(", ")) {
        window();
        sendKey(name, true);
    }
}

void Driver::keyInMessage(const QString& text, const QString& keys)
{
    for (const QString& name : keys.split(", ")) {
        // window() would reject the message, so the check is made here, and again for each key: if
        // the first key closes the box, the second fails instead of reaching the window behind.
        if (!qobject_cast<QMessageBox*>(sight::frontWindow()) || !message().contains(text))
            fail("Expected the message \"" + text + "\".");
        sendKey(name);
    }
}

void Driver::sendKey(const QString& name, bool quick)
{
    // Alt alone is a key too, which a sequence cannot name.
    QKeyCombination stroke =
        name == "Alt" ? QKeyCombination(Qt::Key_Alt) : QKeySequence(name == "Enter" ? "Return" : name)[0];
    if (stroke.key() == Qt::Key_unknown) fail("There is no key \"" + name + "\".");
    // Qt reports Shift+Tab as Backtab, and widgets look for that key when they move the focus
    // back.
    if (stroke == (Qt::ShiftModifier | Qt::Key_Tab)) stroke = Qt::ShiftModifier | Qt::Key_Backtab;
    sendKey(stroke.key(), stroke.keyboardModifiers(), textOfKey(stroke), quick);
}

void Driver::press(const QString& button)
{
    clickButton(editorOf(find(button, isButton)));
}

void Driver::tick(const QString& checkBox, bool ticked)
{
    // Clicks only when the state differs, so asking for the state that is already there does
    // nothing.
    if (isTicked(checkBox) != ticked) clickButton(editorOf(find(checkBox, isBox)));
}

void Driver::choose(const QString& option)
{
    clickButton(editorOf(find(option, isBox)));
}

// Handles three kinds of editor: a drop-down list, a list in full view, and a group of option
// buttons, where label names one button of the group.
void Driver::choose(const QString& label, const QString& entry)
{
    QWidget& field = find(label, isField);
    QWidget* editor = &editorOf(field);
    const auto indexIn = [&](const QStringList& texts) {
        const qsizetype at = indexOfEntry(texts, entry);
        if (at < 0) fail("\"" + label + "\" offers no \"" + entry + "\", only: " + texts.join(", "));
        return static_cast<int>(at);
    };
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        focusOn(*list);
        const QModelIndex item = list->model()->index(indexIn(entriesOf(*list->model())), 0);
        // Only the highlight in the popup is moved here. The Enter that follows makes the choice,
        // so the program sees it as the user's and not as a change made in code.
        step([=] {
            list->showPopup();
            list->view()->setCurrentIndex(item);
        });
        key("Enter");
    } else if (auto* view = qobject_cast<QAbstractItemView*>(editor)) {
        clickItem(*view, view->model()->index(indexIn(entriesOf(*view->model())), 0));
    } else {
        const auto* option = qobject_cast<QAbstractButton*>(editor);
        // A widget that is neither a list nor a button in a group offers nothing, and indexIn then
        // fails before options is indexed.
        const auto options = option && option->group() ? option->group()->buttons() : QList<QAbstractButton*>();
        // Built in the order of options, so that an index into the captions is also one into the
        // buttons.
        QStringList captions;
        for (const QAbstractButton* button : options) captions << sight::nameOf(*button);
        clickButton(*options[indexIn(captions)]);
    }
}

QString Driver::text(const QString& label)
{
    return sight::textOf(find(label, isField));
}

bool Driver::isTicked(const QString& label)
{
    // The cast is valid because isBox lets only buttons through.
    return static_cast<QAbstractButton&>(editorOf(find(label, isBox))).isChecked();
}

// A read-only field counts as not enabled. A label that is not in view makes this fail, where
// isShown answers false.
bool Driver::isEnabled(const QString& label)
{
    const QWidget& editor = editorOf(find(label));
    return editor.isEnabled() && !editor.property("readOnly").toBool();
}

bool Driver::isShown(const QString& label)
{
    return tryFind(label) != nullptr;
}

QString Driver::focused()
{
    const QWidget* focus = window().window()->focusWidget();
    return focus ? sight::nameOf(*focus) : QString();
}

QString Driver::screenText()
{
    return sight::describe(window());
}

QWidget& Driver::widget(const QString& label)
{
    return editorOf(find(label));
}

QString Driver::message()
{
    // Starts the program without going through window(), which would throw on the very message
    // that is asked for.
    startOnFirstUse();
    return sight::messageOf(sight::frontWindow());
}

QString Driver::expectMessage(const QString& text, Answer answer)
{
    // Read before the click, as the box may be gone afterwards.
    const QString shown = message();
    const auto* box = qobject_cast<QMessageBox*>(sight::frontWindow());
    if (!box || !shown.contains(text)) fail("Expected the message \"" + text + "\".");
    // Stands in the order of Answer's values, which serve as the index, so the two must change
    // together. A value past the end makes at() throw.
    constexpr std::array captions{"OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"};
    const QString caption = captions.at(static_cast<size_t>(answer));
    for (QAbstractButton* button : box->buttons()) {
        if (!same(button->text(), caption)) continue;
        clickButton(*button);
        // Returns straight after the click, since the box and its list of buttons may no longer
        // exist.
        return shown;
    }
    fail("The message has no button \"" + caption + "\".");
}

QString Driver::expectError(const QString& text, const QString& button)
{
    const QString shown = message();
    QWidget* form = sight::frontWindow();
    // A message box is refused even if its text fits, so an error form and a message box cannot be
    // mistaken for each other.
    if (shown.isNull() || qobject_cast<QMessageBox*>(form) || !shown.contains(text))
        fail("Expected the error \"" + text + "\".");
    // Without a button OK is tried before Cancel, and the first one found is clicked.
    for (const QString& caption : button.isEmpty() ? QStringList{"OK", "Cancel"} : QStringList{button}) {
        for (QWidget* found : sight::named(*form, caption)) {
            clickButton(*found);
            return shown;
        }
    }
    fail("The error form has no button \"" + button + "\".");
}

void Driver::chooseFile(const QString& path)
{
    auto* chooser = qobject_cast<QFileDialog*>(&window());
    if (!chooser) fail("Expected the file chooser.");
    step([=] {
        // This is the object name of the line edit in Qt's own file dialog, so it is not there in
        // a native one.
        chooser->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        if (path.isEmpty())
            chooser->reject();
        else
            static_cast<QDialog*>(chooser)->accept();
    });
}

void Driver::printToPdf(const QString& path)
{
    if (caption() != "Print") fail("Expected the printer choice.");
    choose("Printer", "Print to PDF");
    // Asked after the printer is chosen and before the dialog is closed. If the dialog has a
    // "File" field the path goes there; otherwise a file chooser is expected once the button has
    // been pressed.
    const bool namesFile = isShown("File");
    if (namesFile) type("File", path);
    press(isShown("Print") ? "Print" : "OK");
    if (!namesFile) chooseFile(path);
}

}  // namespace talvo
