/*
 * Turns nested entry values into live Qt menus. The functions in `menu` build entries, the chained
 * `&&` methods refine the temporary before it goes into a vector, and `fillMenu` walks that
 * vector. Each menu item keeps its own copy of its entry, so the vector may be discarded
 * afterwards. Conditions are asked when a popup opens and again in `run`.
 */
#include "ui/app/menu.h"

#include "data/session.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"

#include <QMenu>

namespace talvo {

MenuEntry MenuEntry::icon(const QString& name) &&
{
    iconName = name;
    return std::move(*this);
}

MenuEntry MenuEntry::shortcut(const QString& keys) &&
{
    shortcutKeys = keys;
    return std::move(*this);
}

MenuEntry MenuEntry::when(std::function<bool()> condition) &&
{
    // The former condition is captured and asked first, so chained calls add up:
    // `command(...).when(a).when(b)` needs the registration, then `a`, then `b`, and stops at the
    // first that fails.
    enabled = [former = enabled, condition = std::move(condition)] { return (!former || former()) && condition(); };
    return std::move(*this);
}

void MenuEntry::run() const
{
    // A shortcut can trigger the item without its menu having been shown, so the condition is
    // asked here too.
    if (!action || !isEnabled()) return;
    // Drops the shortcut text after a tab and the mnemonic mark, while a doubled ampersand becomes
    // one: "&Bills && Notes\tF5" gives "Bills & Notes".
    guarded(action, prompt.section('\t', 0, 0).remove(QRegularExpression("&(?!&)")));
    oApp().session().closeTables();
}

namespace menu {
namespace {

MenuEntry formEntry(const QString& prompt, const QString& form, FormType type, const FormParams& params)
{
    return {prompt, [=] { oTaskManager().loadForm(form, type, params); }, [=] { return isFormRegistered(form); }};
}

}  // namespace

MenuEntry submenu(const QString& prompt, std::vector<MenuEntry> entries)
{
    return {.prompt = prompt, .entries = std::move(entries)};
}

MenuEntry modal(const QString& prompt, const QString& form, const FormParams& params)
{
    return formEntry(prompt, form, FormType::Modal, params);
}

MenuEntry modeless(const QString& prompt, const QString& form)
{
    return formEntry(prompt, form, FormType::Modeless, {});
}

MenuEntry command(const QString& prompt, const QString& name)
{
    return {prompt, [=] { runCommand(name); }, [=] { return isCommandRegistered(name); }};
}

MenuEntry action(const QString& prompt, std::function<void()> action)
{
    return {prompt, std::move(action)};
}

}  // namespace menu

void fillMenu(QMenu& popup, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.prompt.isEmpty()) {
            popup.addSeparator();
            continue;
        }
        const QIcon icon = entry.iconName.isEmpty() ? QIcon() : QIcon::fromTheme(entry.iconName);
        // A submenu uses only its prompt, icon and entries; an action, condition or shortcut set
        // on it has no effect.
        if (!entry.entries.empty()) {
            fillMenu(*popup.addMenu(icon, entry.prompt), entry.entries);
            continue;
        }
        QAction* bar = popup.addAction(icon, entry.prompt);
        bar->setShortcut(QKeySequence(entry.shortcutKeys));
        QObject::connect(bar, &QAction::triggered, bar, [entry] { entry.run(); });
        QObject::connect(&popup, &QMenu::aboutToShow, bar, [bar, entry] { bar->setEnabled(entry.isEnabled()); });
        // A shortcut must not stay dead because its entry was disabled when the menu was last seen.
        if (!entry.shortcutKeys.isEmpty())
            QObject::connect(&popup, &QMenu::aboutToHide, bar, [bar] { bar->setEnabled(true); });
    }
}

}  // namespace talvo
