#include "screens/jib/statement_output.h"

#include "base/codes.h"
#include "base/error.h"
#include "books/statements/jib.h"
#include "catalogue/install.h"
#include "output/html_pages.h"
#include "ui/printing/report_preview.h"
#include "ui/printing/window_printers.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

SanityPageFile::SanityPageFile(const SanityResult& result)
{
    if (!file_.open() || file_.write(toCodePage(result.page.join("\r\n") + "\r\n")) < 0 || !file_.flush())
        throw Error("The Sanity Check has failed, and its report could not be written.");
}

void putOutPages(frm& form, const QStringList& pages, ReportMode mode, const QString& name)
{
    if (pages.empty()) return;
    if (mode != ReportMode::Print && !reportPreview(pages, installSettings(form).value(install::mxpgprfile).integer()))
        return;
    WindowPrinters printers{&form, name};
    printIt(printers, pages);
}

bool isCopyNameValid(const frm& form, const QString& name)
{
    if (!name.contains('.') && isValidFilename(name)) return true;
    form.dialogs().warn(
        R"(File name should be a valid Windows file name.  It cannot contain the following characters -&/\.,* etc.  )"
        "Do not enter an extension.  The system automatically adds HTM as the extension.");
    return false;
}

bool savePagesAsPdf(const frm& form, const QStringList& pages, const QString& name)
{
    if (runPdfConvert(pages, name, form.session().dataDirectory().path(), form.session().progress())) return true;
    form.dialogs().warn("There was a problem exporting to PDF.");
    return false;
}

}  // namespace talvo
