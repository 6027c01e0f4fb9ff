// The base of the settings forms: the one row of a table as `oRecord`, and an OK that stores what was changed in it.
#pragma once

#include <functional>

#include "catalogue/install.h"
#include "ui/screen.h"

namespace talvo {

class settings_dialog : public frm_dialog {
public:
    explicit settings_dialog(const QString& caption, const TableDef& table = install::table);

    bool isDataForm() const override { return true; }

protected:
    /// Puts into `oRecord` what no field is bound to, and writes other tables. Runs inside the transaction.
    virtual void onSave() {}
    virtual void onAfterSave() {}

    /// Warns, and answers false.
    bool refuse(Control& field, const QString& reason);
    /// A button beside the last field of `panel` that puts the path of a chosen file into `path`, and then tells
    /// `chosen`, where there is one.
    void addBrowseButton(Panel& panel, txt& path, const QString& fileTypes = {}, std::function<void()> chosen = {});

private:
    bool onOk() final;

    const TableDef& table_;
};

/// Stores the columns of `edited` that were changed since it was read; the others keep what colleagues saved meanwhile.
void storeChanges(Table table, const Record& edited);

}  // namespace talvo
