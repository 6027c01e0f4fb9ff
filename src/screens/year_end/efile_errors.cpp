// The windows around a sent batch: what the service refused and why, the affidavits before an order, and the
// Oklahoma transmittal's totals.
#include "books/efile/error_texts.h"
#include "ui/forms/frm_dialog.h"
#include "ui/printing/report_pipeline.h"
#include "ui/screen.h"

#include <QPlainTextEdit>

namespace talvo {
namespace {

/// Previews the one-row error report of `text`.
void printError(frm& form, const QString& title, const QString& code, const QString& text)
{
    // The width of 25 is exactly that of both titles passed in below, "E-FILE TRANSMISSION ERROR"
    // and "E-FILE CONFIRMATION ERROR"; a longer title needs a wider column.
    const Column<QString> errtitle{"errtitle", 25};
    const Column<QString> errorcode{"errorcode", 3};
    // The text goes into a memo field because its length has no fixed limit, unlike the title and
    // the code.
    Cursor rows{Schema{errtitle, errorcode, Field("transerror", FieldType::Memo)}};
    rows.append().set(errtitle, title).set(errorcode, code).setValue("transerror", text);
    previewReport(Report::of(form.session().workplace(), "erreport", std::move(rows)), &form);
}

/// The service's words, as much of them as a window shows, in a box that scrolls.
void readOnlyText(Panel& panel, const QString& text, const QString& name)
{
    // The shortening concerns the box alone. Callers keep the full text and pass that to
    // printError, so a printout can hold more than the window.
    auto* box = new QPlainTextEdit(shownInWindow(text));
    box->setReadOnly(true);
    // Tab moves on to the next control, so a keyboard user is not held in a box where nothing can
    // be typed.
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setTabStopDistance(box->fontMetrics().averageCharWidth() * 4);
    // The box has no caption of its own, so a screen reader announces this name.
    box->setAccessibleName(name);
    // The size is counted in characters and lines of the current font, 70 by 14, and so grows with
    // a larger font.
    box->setMinimumSize(box->fontMetrics().averageCharWidth() * 70, box->fontMetrics().lineSpacing() * 14);
    panel.place(box, true);
}

// Shows why a transmission was refused. It is a plain frm, not a frm_dialog, because it gives no
// answer back: its buttons print the error or close the window. The code and the text are kept as
// members since the Print button reads them long after the constructor has ended.
class efile_transmit_errors : public frm {
public:
    efile_transmit_errors(const QString& code, const QString& validation)
        : frm({.caption = "Transmit Errors", .modal = true}), code_(code)
    {
        const TransmitErrorText error = transmitErrorText(code, validation);
        // Carriage returns become line feeds so that the text breaks into lines. This comes before
        // text_ is shown, and the printout uses the same converted text.
        text_ = QString(error.text).replace('\r', '\n');
        body().heading("There has been a problem sending the E-File");
        body().note("The following error was returned:");
        body().heading(error.heading);
        readOnlyText(body().section(error.label), text_, error.label);
        body().note("Corrections need to be made to the corresponding errors listed above before resubmitting E-File ");
        addButton("  Print", [this] {
            printError(*this, "E-FILE TRANSMISSION ERROR", code_, text_);
        }).setIcon(QIcon::fromTheme("document-print"));
        addCloseButton("  Close");
    }

private:
    QString code_;
    QString text_;
};

// Shows why a confirmation failed, using the dialog's two standard buttons under other captions:
// OK prints and Cancel closes.
class efile_confirm_errors : public frm_dialog {
public:
    efile_confirm_errors(const QString& code, const QString& detail)
        : frm_dialog({.caption = "Confirmation Error"}), code_(code), text_(confirmErrorText(code, detail))
    {
        body().heading("There has been a problem with the confirmation");
        readOnlyText(body(), text_, "Error");
        cmdOk.caption("  Print");
        cmdCancel.caption("  Close");
    }

private:
    bool onOk() override
    {
        printError(*this, "E-FILE CONFIRMATION ERROR", code_, text_);
        // False keeps OK from ending the dialog, so the user can print again or read on; no result
        // is set.
        return false;
    }

    QString code_;
    QString text_;
};

// Both affidavits include this paragraph, so a change here alters the two of them.
constexpr char warranty[] =
    "Veldmarsh Systems, Inc. grants no implied warranties, including those of merchantability or fitness for a "
    "particular purpose, and is not liable for lost profits, for any claim against the filer by any other party, or "
    "for consequential damages, even if it was advised of their possibility.";

// The common part of the affidavits: a derived class supplies the caption, the label of the submit
// button and the paragraphs, and this class shows them and records the consent.
class affidavit : public frm_dialog {
public:
    affidavit(const QString& caption, const QString& submit, const QStringList& paragraphs)
        : frm_dialog({.caption = caption})
    {
        // The caption is repeated as the first line of the text, and a blank line separates it and
        // each paragraph from the next. The text can be read and scrolled but not changed.
        body().add<edt>("", 14).initially(caption + "\n\n" + paragraphs.join("\n\n")).readOnly();
        body().note("IMPORTANT NOTICE: Once you submit your returns, they are processed through an automated system. "
                    "We cannot make any changes to your forms once they are submitted.");
        cmdOk.caption(submit);
    }

private:
    bool onOk() override
    {
        // The result becomes true through the submit button alone; a caller that finds no true
        // must not send the order.
        vRetVal = true;
        return true;
    }
};

class efile_1099_affidavit : public affidavit {
public:
    efile_1099_affidavit()
        : affidavit("1099 Affidavit", "Submit 1099s",
                    {"By clicking 'Submit 1099s' below you authorize Veldmarsh Systems, Inc. to file the Form 1099 "
                     "electronically on behalf of the payer, or of the other person required to file it. As an "
                     "authorized agent, Veldmarsh does not relieve the payer of the responsibility for filing "
                     "correct, complete and timely information returns, nor of any penalty for not doing so.",
                     warranty, "Keep a copy of each Form 1099 and of the material that supports it."})
    {
    }
};

class efile_w2_affidavit : public affidavit {
public:
    efile_w2_affidavit()
        : affidavit("W-2 Affidavit", "Submit W-2s",
                    {"By clicking 'Submit W-2s' below you authorize Veldmarsh Systems, Inc. to file the Form W-2 "
                     "electronically on behalf of the filer. Veldmarsh is not an agent of the filer.",
                     "The filer alone answers for the accuracy of the form data put in and given out, and for filing "
                     "a correct, complete and timely Form W-2, and is not relieved of any penalty for not doing so.",
                     warranty, "Keep a copy of each Form W-2 and of the material that supports it."})
    {
    }
};

/// The two totals of the Oklahoma annual transmittal; the review form writes them into the batch.
class efile_ok_formg_141 : public frm_dialog {
public:
    // The body is empty because the two fields are created by their member initialisers, which run
    // after the base class has made the body. Their order of declaration is their order on the
    // screen.
    efile_ok_formg_141() : frm_dialog({.caption = "Oklahoma Form G-141"}) {}

private:
    bool onOk() override
    {
        // The totals leave as text with two decimals, the reported amount first and the paid
        // amount second.
        vRetVal = std::pair{reported_.get_value().toString(2), paid_.get_value().toString(2)};
        return true;
    }

    txtnumeric& reported_ = body().add<txtnumeric>("Total Amount Reported", "999999999.99");
    txtnumeric& paid_ = body().add<txtnumeric>("Total Amount Paid", "999999999.99");
};

// The types after the class are the constructor's arguments, here the error code and the service's
// detail, in that order. The string is the name the form is registered under.
const FormClass<efile_transmit_errors, QString, QString> transmitErrors{"efile_transmit_errors"};
const FormClass<efile_confirm_errors, QString, QString> confirmErrors{"efile_confirm_errors"};
const FormClass<efile_1099_affidavit> affidavit1099{"efile_1099_affidavit"};
const FormClass<efile_w2_affidavit> affidavitW2{"efile_w2_affidavit"};
const FormClass<efile_ok_formg_141> formG141{"efile_ok_formg_141"};

}  // namespace
}  // namespace talvo
