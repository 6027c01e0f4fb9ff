/*
 * Reads the viewer settings afresh for each file opened, so a changed setting counts from the next
 * file on, and passes them to the launchers with the data directory.
 */
#include "ui/app/viewers.h"

#include "catalogue/install.h"
#include "data/session.h"
#include "outside/launchers.h"
#include "ui/app/application.h"

namespace talvo {
namespace {

Record settings()
{
    const Table table = DataSession(oApp().workplace()).table(install::table);
    // An empty table gives a blank record, so the callers need no case for missing settings.
    return table.first().value_or(table.blank());
}

}  // namespace

void pdf_View(const QString& file)
{
    const Record row = settings();
    viewPdf(oApp().dialogs(), row[install::pdfass], row[install::pdfexe], file, oApp().cDataDirectory());
}

void xls_View(const QString& file)
{
    viewSpreadsheet(oApp().dialogs(), settings()[install::xlsexe], file, oApp().cDataDirectory());
}

}  // namespace talvo
