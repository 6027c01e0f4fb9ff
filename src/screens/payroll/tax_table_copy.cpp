// The Payroll menu's copies of a shipped yearly tax table over the books' own.
#include "books/payroll/tax_tables.h"
#include "books/upkeep/expand/expand.h"
#include "ui/app/application.h"
#include "ui/app/form_registry.h"
#include "ui/app/task_manager.h"

namespace talvo {
namespace {

void copyYear(int year)
{
    Dialogs& dialogs = oApp().dialogs();
    if (oTaskManager().areDataFormsOpen()) {
        dialogs.warn("You must close all open forms, before using this Program.");
        return;
    }
    const QString named = QString::number(year);
    if (!copyTaxTable(oApp().session(), year)) {
        dialogs.inform(named + " payroll tax table not found.");
        return;
    }
    // A table shipped for an older version may lack columns that this one reads.
    if (!expandPayTax(oApp().session())) {
        dialogs.warn(named + " payroll tax table was copied, but could not be brought to this version's layout. "
                             "Use Tools, Expand Data Files.");
        return;
    }
    dialogs.inform(named + " payroll tax table has been copied to\ndata directory " +
                   oApp().cDataDirectory().trimmed());
}

const NamedCommand copy2022{"CopyTaxTable2022", [] { copyYear(2022); }};
const NamedCommand copy2021{"CopyTaxTable2021", [] { copyYear(2021); }};

}  // namespace
}  // namespace talvo
