/*
 * Takes the finished page files of a statement run to the printer, the preview, a named copy or a
 * PDF. Printing and PDF export both collect the pictures left out of the pages and report them
 * through one shared helper. For a named copy, the name and path checks come first, and PagesCopy
 * then does the writing without asking again.
 */
#include "screens/jib/statement_output.h"

#include "base/codes.h"
#include "base/error.h"
#include "base/paths.h"
#include "books/statements/jib.h"
#include "catalogue/install.h"
#include "output/html_pages.h"
#include "ui/app/user_files.h"
#include "ui/printing/report_preview.h"
#include "ui/printing/window_printers.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

SanityPageFile::SanityPageFile(const SanityResult& result)
{
    // The flush matters because pages() hands out only the file's name, and whoever opens it by
    // name must find the text already written. Throwing from the constructor means that no object
    // exists without its page.
    if (!file_.open() || file_.write(toCodePage(result.page.join("\r\n") + "\r\n")) < 0 || !file_.flush())
        throw Error("The Sanity Check has failed, and its report could not be written.");
}

namespace {

/// The pages go to the owners and leave a picture that cannot be shown out without a word: the operator is told
/// instead, once for each picture while the form is open, with how to have it shown.
void tellLeftOut(frm& form, const QStringList& leftOut)
{
    // The list is kept as a property of the form, so printing and PDF export share it and it ends
    // with the form.
    constexpr char told[] = "picturesLeftOutTold";
    QStringList already = form.property(told).toStringList();
    QStringList news;
    for (const QString& refusal : leftOut) {
        if (!already.contains(refusal)) news << refusal;
    }
    if (news.isEmpty()) return;
    form.setProperty(told, already + news);
    form.dialogs().warn("These pages leave out a picture that they name.\n\n" + news.join("\n\n"));
}

}  // namespace

void putOutPages(frm& form, const QStringList& pages, ReportMode mode, const QString& name)
{
    if (pages.empty()) return;
    QStringList leftOut;
    // Print goes straight to the printer. Any other mode opens the preview first and prints only
    // if that returns true.
    if (mode == ReportMode::Print ||
        reportPreview(pages, installSettings(form).value(install::mxpgprfile).integer(), &leftOut)) {
        WindowPrinters printers{&form, name};
        printIt(printers, pages, form.session().dataDirectory().path(), &leftOut);
    }
    // Reached after a declined preview too, since the preview itself can add to leftOut.
    tellLeftOut(form, leftOut);
}

bool isCopyNameValid(const frm& form, const QString& name)
{
    // The dot is refused separately because the extension is added later: "May" may pass,
    // "May.htm" does not.
    if (!name.contains('.') && isValidFilename(name)) return true;
    form.dialogs().warn(
        R"(File name should be a valid Windows file name.  It cannot contain the following characters -&/\.,* etc.  )"
        "Do not enter an extension.  The system automatically adds HTM as the extension.");
    return false;
}

bool mayWriteCopy(const frm& form, const QString& path, const QString& question)
{
    if (const std::optional<QString> refusal = refusalOfUserFile(path)) {
        form.dialogs().warn(*refusal);
        return false;
    }
    // The file is replaced when the copy is written, and stays as it is until then: the copy may never be made.
    return !existingUserFile(path) || form.dialogs().ask(question);
}

void PagesCopy::add(const QStringList& pages)
{
    for (const QString& page : pages) {
        bytes_ += readPlainFile(page, qint64(1) << 30);
    }
    // Writes everything gathered so far, not just the new part: after parts A and B the file holds
    // A followed by B, replacing the earlier A.
    writeUserFile(path_, bytes_);
}

bool savePagesAsPdf(frm& form, const QStringList& pages, const QString& name)
{
    // "May" becomes "May.pdf", while "May.PDF" is kept as it is.
    const QString fileName = name.endsWith(".pdf", Qt::CaseInsensitive) ? name : name + ".pdf";
    QStringList leftOut;
    // A name that is not a plain file name yields no PDF, and so ends in the same message as a
    // failed conversion.
    const std::optional<QByteArray> pdf =
        isPlainFileName(fileName)
            ? pdfOfPageFiles(pages, form.session().progress(), form.session().dataDirectory().path(), &leftOut)
            : std::nullopt;
    try {
        if (pdf) {
            writeUserFile(pathIn(form.session().dataDirectory().path(), fileName), *pdf);
            // Told only once the file has been written, so a failed export shows just its own
            // message.
            tellLeftOut(form, leftOut);
            return true;
        }
    } catch (const Error& failure) {
        form.dialogs().warn("There was a problem exporting to PDF.\n\n" + failure.message());
        return false;
    }
    form.dialogs().warn("There was a problem exporting to PDF.");
    return false;
}

}  // namespace talvo
