/*
 * Edits the one row of a table in memory and stores it on OK. The constructor reads the row into
 * `oRecord`; onOk lets the form complete it in onSave, writes it through storeChanges and commits,
 * all in one transaction. onAfterSave follows the commit, so an error before that keeps it from
 * running.
 */
#include "screens/file/settings_dialog.h"

#include <QFileDialog>

namespace talvo {

settings_dialog::settings_dialog(const QString& caption, const TableDef& table)
    : frm_dialog({.caption = caption}), table_(table)
{
    const Table settings = session().table(table);
    oRecord = settings.first().value_or(settings.blank());
}

bool settings_dialog::refuse(Control& field, const QString& reason)
{
    dialogs().warn(reason);
    field.mySetFocus();
    return false;
}

void settings_dialog::addBrowseButton(Panel& panel, txt& path, const QString& fileTypes, std::function<void()> chosen)
{
    cmd& browse = panel.beside().button("Browse...", [this, &path, fileTypes, chosen = std::move(chosen)] {
        const QString file = QFileDialog::getOpenFileName(this, path.cDisplayName(), path.get_value(), fileTypes);
        if (file.isEmpty()) return;
        const QString former = path.get_value();
        path.set_value(file);
        if (path.get_value() == file) {
            if (chosen) chosen();
            return;
        }
        // The field did not keep the path whole, so the former one is put back rather than a path
        // cut short.
        path.set_value(former);
        refuse(path, "The path of that file is too long. Move it to a folder with a shorter one.");
    });
    browse.enabledWhen([&path] { return path.editor()->isEnabled(); });
}

bool settings_dialog::onOk()
{
    Transaction saving{session()};
    onSave();
    storeChanges(session().table(table_), oRecord);
    saving.commit();
    onAfterSave();
    return true;
}

void storeChanges(Table table, const Record& edited)
{
    if (edited.recno() == 0) {
        table.append(edited);
    } else if (edited.isChanged()) {
        // Read afresh, since the row may have changed while the form was open.
        Record stored = table.read(edited.recno());
        for (const Field& column : edited.schema().fields()) {
            if (edited.isChanged(column)) stored.setValue(column, edited.value(column));
        }
        table.update(stored);
    }
}

}  // namespace talvo
