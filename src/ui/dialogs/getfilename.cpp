/*
 * Asks for a report's file name and checks it against every file that would be written. `chosen`
 * reads the fields for both the checks and the result, and `extensions` turns that choice into the
 * list of files.
 */
#include "ui/dialogs/getfilename.h"

#include "base/codes.h"
#include "base/paths.h"
#include "ui/app/user_files.h"
#include "ui/screen.h"

#include <algorithm>

namespace talvo {
namespace {

class getfilename : public frm_dialog {
public:
    explicit getfilename(bool pdfOnly) : frm_dialog({.caption = "Save As"}), pdfOnly_(pdfOnly)
    {
        if (pdfOnly) {
            body().note("File will be saved to PDF format.");
            return;
        }
        pdf_ = &body().add<chk>("PDF");
        excel_ = &body().beside().add<chk>("Excel");
        // Ticking one box disables the other, so PDF and Excel are not chosen together. With
        // neither ticked, the report goes to a text file.
        pdf_->onChange([this] { excel_->setEnabled(!pdf_->get_value()); });
        excel_->onChange([this] { pdf_->setEnabled(!excel_->get_value()); });
    }

    ReportFileName chosen() const
    {
        // When only a PDF is offered the two boxes do not exist, so `pdfOnly_` must be tested
        // before either pointer is used.
        return {fileName_.get_value().trimmed(), pdfOnly_ || pdf_->get_value(), !pdfOnly_ && excel_->get_value()};
    }

private:
    bool onFormValid() override
    {
        const QString name = chosen().name;
        if (name.isEmpty()) {
            dialogs().inform("File name required!");
            return false;
        }
        // A dot is refused because the extensions are appended to the name as it stands.
        if (name.contains('.') || !isValidFilename(name)) {
            dialogs().warn("File name should be a valid Windows file name.  It cannot contain the following characters "
                           "-&/\\.,* etc.  Do not enter an extension.  The system automatically adds .rpz as the "
                           "extension.");
            return false;
        }
        const auto file = [&](const QString& extension) {
            return pathIn(session().workplace().cDataDirectory, name + extension);
        };
        // Every file is checked for a refusal before the question about overwriting, so the user
        // is not asked about a name that cannot be used.
        for (const QString& extension : extensions())
            if (const std::optional<QString> refusal = refusalOfUserFile(file(extension))) {
                dialogs().warn(*refusal);
                return false;
            }
        const auto exists = [&](const QString& extension) { return existingUserFile(file(extension)).has_value(); };
        // The search stops at the first file that exists, so the question comes once however many
        // there are. Answering no keeps the dialog open.
        return std::ranges::none_of(extensions(), exists) ||
               dialogs().ask("This file already exists.  Do you want to overwrite it.");
    }

    /// Of the files that will be written.
    QStringList extensions() const
    {
        // For the name JAN, PDF gives JAN.rpz, JAN.txt and JAN.pdf; Excel gives JAN.rpz and
        // JAN.xlsx.
        if (pdfOnly_) return {".pdf"};
        if (chosen().vPdf) return {".rpz", ".txt", ".pdf"};
        return {".rpz", chosen().spreadsheet ? ".xlsx" : ".txt"};
    }

    bool pdfOnly_;
    txt& fileName_ = body().add<txt>("Save As", 40);
    chk* pdf_ = nullptr;
    chk* excel_ = nullptr;
};

}  // namespace

std::optional<ReportFileName> getFileName(bool pdfOnly)
{
    getfilename dialog(pdfOnly);
    return dialog.ask([&] { return dialog.chosen(); });
}

}  // namespace talvo
