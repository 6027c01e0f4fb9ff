/*
 * Lists the files of a long run with their page ranges, views the picked one on OK, and answers
 * whether Print All was pressed; the printing itself is left to the caller.
 */
#include "ui/printing/report_preview.h"

#include "output/html_pages.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {

bool reportPreview(const QStringList& files, int pagesPerFile, QStringList* leftOut)
{
    Choices ranges;
    for (int index = 0; index < files.size(); ++index) {
        // Three files of 50 pages are listed as 1 to 50, 51 to 100 and 101 to End, since the
        // length of the last is not known here.
        const QString last = index + 1 < files.size() ? QString::number((index + 1) * pagesPerFile) : "End";
        ranges.emplace_back(files[index], QString("Pages %1 to %2").arg(index * pagesPerFile + 1).arg(last));
    }

    frm dialog({.caption = "Display Pages", .modal = true});
    const lst& list = dialog.body().add<lst>("Select Pages to Display", ranges).initially(files.value(0));
    dialog.setDefaultButton(dialog.addButton("OK", [&] {
        WindowPrinters printers{&dialog, "Statements"};
        viewIt(printers, list.value().text(), oApp().cDataDirectory(), leftOut);
    }));
    bool printAll = false;
    dialog.addButton("Print All", [&] {
        printAll = true;
        dialog.close();
    });
    dialog.addCloseButton();
    dialog.showModal();
    return printAll;
}

}  // namespace talvo
