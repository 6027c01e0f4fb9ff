// Menus as declarations. An entry names its form or command and is enabled exactly when that is registered.
#pragma once

#include "ui/app/task_manager.h"

class QMenu;

namespace talvo {

struct MenuEntry {
    QString prompt;  ///< Empty for a separator.
    std::function<void()> action;
    std::function<bool()> enabled;
    std::vector<MenuEntry> entries;  ///< Of a submenu.
    QString iconName;                ///< Of the icon theme.
    QString shortcutKeys;

    MenuEntry icon(const QString& name) &&;
    MenuEntry shortcut(const QString& keys) &&;
    /// Adds a condition, which is asked whenever the menu is shown.
    MenuEntry when(std::function<bool()> condition) &&;

    bool isEnabled() const { return !enabled || enabled(); }
    /// Runs the action under the error manager, if it is enabled.
    void run() const;
};

namespace menu {

using Entries = std::vector<MenuEntry>;

inline const MenuEntry separator;

MenuEntry submenu(const QString& prompt, std::vector<MenuEntry> entries);
MenuEntry modal(const QString& prompt, const QString& form, const FormParams& params = {});
MenuEntry modeless(const QString& prompt, const QString& form);
/// Runs a `NamedCommand`.
MenuEntry command(const QString& prompt, const QString& name);
MenuEntry action(const QString& prompt, std::function<void()> action);

}  // namespace menu

void fillMenu(QMenu& popup, const std::vector<MenuEntry>& entries);

}  // namespace talvo
