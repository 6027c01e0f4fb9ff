// The review of a saved e-file batch and the dialogs of its sending: consent, naming, credentials and the order.
#include "books/efile/payee_editor.h"
#include "books/efile/sending.h"
#include "catalogue/glmhed.h"
#include "screens/year_end/efile_dialogs.h"
#include "ui/app/application.h"
#include "ui/app/task_manager.h"
#include "ui/dialogs/findintable.h"
#include "ui/forms/frm_dialog.h"
#include "ui/printing/report_pipeline.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// The order for a transmitted batch: Bill Me confirms it, Decline withdraws it.
class efile_transmit_confirm : public frm_dialog, public OrderSteps {
public:
    // Hands itself to confirmation_ as the steps it calls back for the affidavit, errors, receipt
    // and file names. The client is borrowed and has to live as long as the dialog.
    efile_transmit_confirm(WageFiler& client, const Order& order)
        : frm_dialog({.caption = "Transmit Confirmation"}), confirmation_(client, order, *this)
    {
        body().heading("Payer's Name - " + order.payerName);
        // Any form type containing 1099 is shown as it came, W2 as W2, and everything else as
        // unknown rather than under a wrong name.
        const QString form = order.formType.contains("1099") ? order.formType
                             : order.formType == "W2"        ? QString("W2")
                                                             : QString("Unknown Form Type");
        // Kept in a member because the receipt prints this wording too. efile_show::caption()
        // reads the same two codes, so a new service needs adding in both places.
        service_ = order.serviceNum == "1"    ? "Federal E-File"
                   : order.serviceNum == "20" ? "State E-File"
                                              : "Unknown Service";
        body().add<txtlabel>("Form Type").initially(form);
        body().add<txtlabel>("Service Selection").initially(service_);
        body().add<txtlabel>("Total Forms").initially(order.quantity);
        body().add<txtlabel>("Cost").initially("$" + order.totalCost);
        body().note("Forms for this Payer have been sent to the Web Service.");
        body().note("* Select the Decline button to cancel the Web Service processing of the forms.");
        body().note("* Agree and Select Bill Me to continue with the process. Invoices will be sent to the email "
                    "address in your Company Heading File.");
        agree_ = &body().add<chk>("I agree to paperless Efile billing");
        // Ticking the box has to refresh the form, since the condition on Bill Me below depends on
        // it.
        agree_->onChange([this] { refreshForm(); });
        cmdOk.caption("Bill Me");
        cmdOk.enabledWhen([this] { return agree_->get_value(); });
        cmdCancel.caption("  Decline");
        // The order is fetched from confirmation_ when the button is pressed, not copied when the
        // dialog is built.
        addButton("Print Receipt", [this] { printReceipt(confirmation_.order()); });
    }

    // Read by efile_show::confirmOrder() once the dialog has ended, and true only if billMe()
    // succeeded.
    bool confirmed = false;

private:
    bool onOk() override
    {
        confirmed = confirmation_.billMe();
        return confirmed;
    }

    // Leaving without billing means withdrawing the order, so closing tries decline() first. A
    // confirmed or declined order closes at once. If the decline did not succeed, the dialog stays
    // open unless confirmation_ reports a failure, in which case the user may choose to leave the
    // order unconfirmed; No is the default.
    bool onBeforeClose() override
    {
        if (confirmed || declined_) return true;
        // Guards against a second decline() if closing is asked for again while the first is still
        // running. Such a nested call goes straight on to the failure check below.
        if (!isCancelling_) {
            isCancelling_ = true;
            declined_ = confirmation_.decline();
            isCancelling_ = false;
            if (declined_) return true;
        }
        if (!confirmation_.hasFailed()) return false;
        // Offline, neither can finish: the user may still leave, and send the batch again later.
        return dialogs().show({"This batch has been transmitted but not confirmed.  It stays saved, and you can send "
                               "it again later.\n\nDo you want to leave this order unconfirmed?",
                               Icon::Warning, Buttons::YesNo, programTitle, Answer::No}) == Answer::Yes;
    }

    // Picks the affidavit by form type, with the W-2 one for anything that does not contain 1099.
    // Closing it without a result counts as not accepted.
    bool acceptAffidavit(const QString& formType) override
    {
        return oTaskManager()
            .loadFormClassRetVal<bool>(formType.contains("1099") ? "efile_1099_affidavit" : "efile_w2_affidavit")
            .value_or(false);
    }
    void showConfirmErrors(const QString& code, const QString& detail) override
    {
        oTaskManager().loadForm("efile_confirm_errors", FormType::Modal, {code, detail});
    }
    // Builds a one-row table for the report. The columns hold text, so quantity and cost are
    // printed just as the order gives them; the service is the wording worked out in the
    // constructor, not the order's code.
    void printReceipt(const Order& order) override
    {
        const Column<QString> payer{"payer", 30}, ordernum{"ordernum", 10}, totalforms{"totalforms", 5},
            cost{"cost", 15}, formtype{"formtype", 20}, service{"service", 50};
        Cursor receipt{Schema{payer, ordernum, totalforms, cost, formtype, service}};
        receipt.append()
            .set(payer, order.payerName)
            .set(ordernum, order.oid)
            .set(totalforms, order.quantity)
            .set(cost, order.totalCost)
            .set(formtype, order.formType)
            .set(service, service_);
        previewReport(Report::of(session().workplace(), "ereceipt", std::move(receipt)), this);
    }
    std::optional<QString> nameFile(const QString& path, const QString& type) override
    {
        return askFileName(dialogs(), path, type);
    }
    void showMagFileInfo(const MagFileInfo& info) override
    {
        // The two longer texts are memo columns, so they are not held to a fixed width as the due
        // date is.
        const Column<QString> mailto{"mailto", memo}, transform{"transform", memo}, due{"due", 15};
        Cursor curMagInfo{Schema{mailto, transform, due}};
        curMagInfo.append().set(mailto, info.mailto).set(transform, info.transform).set(due, info.due);
        previewReport(Report::of(session().workplace(), "maginfo", std::move(curMagInfo)), this);
    }

    // Carries the state of the order; the dialog itself remembers only whether it ended by billing
    // or by declining.
    OrderConfirmation confirmation_;
    QString service_;
    chk* agree_ = nullptr;
    // Set once decline() succeeds, so that a later close neither declines again nor asks.
    bool declined_ = false;
    bool isCancelling_ = false;
};

/// One batch as a grid of payees, from which it is named, corrected and sent.
class efile_show : public frm, public SendSteps {
public:
    // Lays out the screen from the arguments alone, as the batch has not been read yet. The
    // payer's name, the exact title, the grid columns and the state of the G-141 button follow in
    // read().
    efile_show(const QString& path, bool isNewFile, bool hasAlreadyBeenSent, const QString& email, bool w2)
        : frm({.caption = w2 ? "W2 E-File" : "1099 E-File", .area = w2 ? Area::Payroll : Area::None, .modal = true})
    {
        batch_.xmlFile = path;
        batch_.w2 = w2;
        batch_.isNewFile = isNewFile;
        batch_.hasAlreadyBeenSent = hasAlreadyBeenSent;
        batch_.emailAddress = email;
        payer_ = &body().heading("");
        grid_ = &body().grid("Payees");
        grid_->setVisibleRows(16);
        grid_->onActivate = [this] { edit("EDIT"); };
        // Adding, deleting and marking are offered for 1099 batches only. For a W-2 batch
        // formG141_ and markAll_ therefore stay null, which code shared by both kinds has to allow
        // for.
        if (!w2) {
            Panel& row = body().row();
            row.button("Add Payee", [this] { edit("ADD"); });
            row.button("Delete Payee", [this] { edit("DELETE"); });
            row.button("Delete Marked", [this] { deleteMarked(); });
            formG141_ = &row.button("Form G-141", [this] { addOklahomaTransmittal(); });
            markAll_ = &row.add<chk>("Mark All for Deletion");
            markAll_->onChange([this] { markAll(markAll_->get_value()); });
        }
        leftButtons().button(w2 ? "  Find" : "Find", [this] { findInTable(*grid_); });
        save_ = &addButton("Save", [this] { exportToExcel(); });
        // The screen closes only if nameBatch() reports success; otherwise the user is back in the
        // review.
        sendLater_ = &addButton("Send Later", [this] {
            if (nameBatch(batch_, *this)) close();
        });
        // A batch can be put off only while it is new and has not been sent before; sendNow() also
        // switches this off once the batch has been saved.
        sendLater_->enableIt(!hasAlreadyBeenSent && isNewFile);
        send_ = &addButton(hasAlreadyBeenSent ? "Send Again" : "Send Now", [this] { sendNow(); });
        print_ = &leftButtons().button(w2 ? "Print List of W2 E-files" : "  Print List of 1099-MISC E-files",
                                       [this] { printList(); });
        addCloseButton();
    }

private:
    // The lock is taken before the file is read, so two workstations do not review and change the
    // same batch at once. It is moved into batch_, which keeps it past the end of this method.
    // Without it the file is not even opened.
    bool onInit() override
    {
        std::optional<BatchLock> taken = BatchLock::take(batch_.xmlFile);
        if (taken) batch_.lock.emplace(std::move(*taken));
        if (!batch_.lock) {
            dialogs().warn("This batch is being reviewed on another workstation.  Please try again once it is closed.");
            return false;
        }
        return read();
    }

    // Loads the batch file and brings the heading, title, buttons and grid in line with it. It
    // runs at the start and again after changes to the payees, so the screen shows what the file
    // holds. If the file is refused, it returns before touching batch_ or the grid, and the
    // earlier contents stay on view.
    bool read()
    {
        QString refusal;
        const std::optional<BatchSummary> summary = summariseBatch(batch_.xmlFile, batch_.w2, &refusal);
        if (!summary) {
            dialogs().stop("Error loading " + batch_.xmlFile + ".  " + refusal + "  The batch is not opened.");
            return false;
        }
        batch_.summary = *summary;
        // A W-2 batch states its own quantity; for 1099s the payees are counted, so adding or
        // deleting one changes the number at the next read.
        batch_.quantity = batch_.w2 ? summary->quantity : QString::number(summary->payees.size());
        const QString name = batch_.payerName().trimmed();
        payer_->setText("Payer's Name - " + name);
        // caption() looks at batch_.summary, so the title can be set only after the new summary
        // has been stored.
        setWindowTitle(caption());
        // The constructor labels the button for 1099-MISC because the kind is unknown until the
        // file is read; it is corrected here.
        if (!batch_.w2 && !summary->hasForm1099Misc) print_->setText("Print List of 1099-NEC E-files");
        if (formG141_) {
            // Shown only when the batch has 1099-MISC forms and their agencies are exactly OK; a
            // list naming others as well hides it. When visible, it can be used only on a batch
            // that is not new and has no such payer yet.
            formG141_->setVisible(summary->hasForm1099Misc && summary->form1099MiscAgencies == "OK");
            formG141_->enableIt(!batch_.isNewFile && !summary->hasOkPayer);
        }

        // The grid gets a table of its own: the marked flag plus the columns on show, copied as
        // text by name. Marks are not carried over, so a re-read drops them. Rows are appended in
        // the order of the summary's payees, which makes row 0 the first payee.
        std::vector<Field> fields{Field("marked", FieldType::Logical)};
        const QStringList shown =
            batch_.w2 ? QStringList{"payeefname", "payeelname", "payeenum", "payeetin", "payeecity",
                                    "payeest",    "wages",      "fitwh",    "sswages",  "sswh",
                                    "medwages",   "medwh",      "stwages1", "sttaxwh1", "stname1"}
                      : QStringList{"payeefname", "payeelname", "payeeaname", "payeenum",   "payeetin", "payeecity",
                                    "payeest",    "rents",      "royalties",  "nonempcomp", "fitwithh", "statetax1",
                                    "othincome",  "stname1",    "attyprcds",  "subpymnts"};
        for (const QString& column : shown) fields.emplace_back(column, FieldType::Character, 30);
        Cursor rows{Schema(fields)};
        for (const auto& payee : summary->payees.rows()) {
            Record& row = rows.append();
            for (const QString& column : shown) row.setValue(column, payee.value(column));
        }
        // Columns are built at the first read and kept at later ones, so a re-read replaces just
        // the rows. The kind is coded as 1 for 1099 and 2 for W-2, against 0 for no columns yet.
        if (grid_->rows().schema().fields().empty() || columnsMade_ != batch_.w2 + 1) makeColumns();
        grid_->setRows(std::move(rows));
        return true;
    }

    void makeColumns()
    {
        grid_->clearColumns();
        // The box number in the state column's title depends on the form: Box6 for a batch without
        // 1099-MISC forms, Box16 otherwise. The summary must be stored before this runs.
        const bool nec = !batch_.summary.hasForm1099Misc;
        const std::vector<std::pair<QString, QString>> columns =
            batch_.w2 ? std::vector<std::pair<QString, QString>>{{"Payee's First Name", "payeefname"},
                                                                 {"Last Name", "payeelname"},
                                                                 {"Payee's Number", "payeenum"},
                                                                 {"ID", "payeetin"},
                                                                 {"City", "payeecity"},
                                                                 {"State", "payeest"},
                                                                 {"Wages", "wages"},
                                                                 {"Fed. Tax", "fitwh"},
                                                                 {"S.S. Wages", "sswages"},
                                                                 {"S.S. Tax", "sswh"},
                                                                 {"Med. Wages", "medwages"},
                                                                 {"Med. Tax", "medwh"},
                                                                 {"State Wages", "stwages1"},
                                                                 {"State Tax", "sttaxwh1"},
                                                                 {"State (Box15)", "stname1"}}
                      : std::vector<std::pair<QString, QString>>{{"Payee's First Name", "payeefname"},
                                                                 {"Last Name", "payeelname"},
                                                                 {"Association Name", "payeeaname"},
                                                                 {"Payee's Number", "payeenum"},
                                                                 {"ID", "payeetin"},
                                                                 {"City", "payeecity"},
                                                                 {"State", "payeest"},
                                                                 {"Rents", "rents"},
                                                                 {"Royalties", "royalties"},
                                                                 {"Nonemployee compensation", "nonempcomp"},
                                                                 {"Federal income tax withheld", "fitwithh"},
                                                                 {"State tax withheld", "statetax1"},
                                                                 {"Other Income", "othincome"},
                                                                 {nec ? "State (Box6)" : "State (Box16)", "stname1"},
                                                                 {"Attorney Proceeds", "attyprcds"},
                                                                 {"Substitute Payments", "subpymnts"}};
        // The tick box edits the marked field of the row itself, which is where deleteMarked()
        // looks. W-2 batches have no such column because they offer no deletion.
        if (!batch_.w2) grid_->check("Delete", marked_);
        // Rows stand in the order of the payees in the file, which the payee dialogs go by.
        for (const auto& [title, field] : columns) grid_->column(title, field).unsorted();
        columnsMade_ = batch_.w2 + 1;
    }

    // Derives the title from service, kind and form type. Service 1 with 1099-MISC forms and form
    // type 5 gives "1099-MISC Federal E-File (Correction)". The suffix applies to any 1099
    // service, even an unknown one, but never to a W-2.
    QString caption() const
    {
        const QString service = batch_.summary.serviceNum;
        QString text;
        if (batch_.w2)
            text = service == "1" ? "W2 Federal E-File" : service == "20" ? "W2 State E-File" : "W2 Unknown Service";
        else {
            const QString kind = batch_.summary.hasForm1099Misc ? "1099-MISC" : "1099-NEC";
            text = service == "1"    ? kind + " Federal E-File"
                   : service == "20" ? kind + " State E-File"
                   : service == "42" ? QString("Acceptance Testing")
                                     : QString("1099 Unknown Service");
            if (batch_.summary.formType == "5") text += " (Correction)";
        }
        return text;
    }

    // Changes the flags in place, then gives the rows back to the grid through setRows() so that
    // it takes up the new values.
    void markAll(bool marked)
    {
        for (Record& row : grid_->rows()) row.set(marked_, marked);
        grid_->setRows(std::move(grid_->rows()));
    }

    /// Opens the payee dialog on the current row, whose payee also serves as the model of a new one.
    void edit(const QString& action)
    {
        // The grid's row number doubles as the payee's position in the file. With no current row
        // nothing happens, and that includes adding, which needs a payee to model the new one on.
        const int row = grid_->currentRow();
        if (row < 0 || row >= grid_->rows().size()) return;
        std::optional<PayeeEditor> editor;
        try {
            editor.emplace(batch_.xmlFile, row, batch_.w2);
        } catch (const Error& error) {
            return dialogs().stop(error.message());
        }
        const QString dialog = batch_.w2                        ? "efile_edit_w2"
                               : batch_.summary.hasForm1099Misc ? "efile_edit_1099"
                                                                : "efile_edit_1099_nec";
        // The W-2 dialog is registered with one parameter and the 1099 ones with two, so the lists
        // must differ. The editor is passed by address and stays alive in this method while the
        // dialog runs.
        const FormParams params = batch_.w2 ? FormParams{&*editor} : FormParams{&*editor, action};
        // A dialog that was cancelled or changed nothing ends here, which spares the re-read and
        // keeps the marks.
        if (!oTaskManager().loadFormClassRetVal<bool>(dialog, params).value_or(false)) return;
        read();
        grid_->setFocus();
    }

    void deleteMarked()
    {
        std::vector<int> marked;
        // Gathers the row numbers in ascending order, which the shifting below relies on.
        for (int i = 0; i < grid_->rows().size(); ++i)
            if (grid_->rows()[i][marked_]) marked.push_back(i);
        if (marked.empty()) return dialogs().inform("No Payees marked for deletion.");
        if (!dialogs().ask("Are you sure you want to delete all marked Payees?", Answer::No)) return;
        try {
            int removed = 0;
            // Each removal moves the later payees up by one, so the number already removed is
            // taken off the row. Marked rows 1, 4 and 5 are deleted at positions 1, 3 and 3. A
            // fresh editor is opened each time because the file has just changed.
            for (const int row : marked) PayeeEditor(batch_.xmlFile, row - removed++, false).remove();
        } catch (const Error& error) {
            dialogs().stop(error.message());
        }
        // Done after an error as well: payees removed before it are gone from the file, and the
        // grid has to show that.
        read();
        markAll_->set_value(false);
    }

    void printList()
    {
        // Besides sparing an empty report, this guarantees the first payee row from which the
        // payer's details are read below.
        if (grid_->rows().empty()) return dialogs().inform("Nothing to print for specified conditions.");
        const BatchSummary& summary = batch_.summary;
        const QString layout = batch_.w2                 ? "efile_w2_list"
                               : summary.hasForm1099Misc ? "efile_1099_list"
                                                         : "efile_1099_nec_list";
        ReportManager variables;
        for (const auto& [name, column] : {std::pair{"PayerName", "payername"},
                                           {"PayerTin", "payertin"},
                                           {"PayerCity", "payercity"},
                                           {"PayerState", "payerst"}})
            variables.set(name, summary.payees.value(0, column).trimmed());
        variables.set("CurDate", today().toString("MM/dd/yyyy"));
        previewReport(Report::of(session().workplace(), layout, grid_->rows(), variables), this);
    }

    // Asks for two totals and has the editor add them to the batch. Cancelling the dialog changes
    // nothing; a refusal is explained by the text in why, and an exception by its own message.
    // Only success leads to a re-read, which then sets the G-141 button anew.
    void addOklahomaTransmittal()
    {
        const auto totals = oTaskManager().loadFormClassRetVal<std::pair<QString, QString>>("efile_ok_formg_141");
        if (!totals) return;
        try {
            QString why;
            if (!PayeeEditor(batch_.xmlFile, 0, false).addOklahomaTransmittal(totals->first, totals->second, &why)) {
                dialogs().show({why});
                return;
            }
        } catch (const Error& error) {
            return dialogs().stop(error.message());
        }
        read();
    }

    void exportToExcel()
    {
        WageFiler client(session(), eFileSettings(), oApp().wageFilerLogging);
        bool written = false;
        const QString saved = client.saveFile(batch_.xmlFile, &written);
        // Nothing was written, so there is no file to name and the button stays available.
        if (!written) return;
        // Declining to name the file also leaves Save enabled, so the user can try again; after a
        // successful save it is switched off for the rest of the review.
        if (!askFileName(dialogs(), saved, batch_.w2 ? "w2ex" : "1099ex")) return;
        save_->enableIt(false);
        dialogs().inform("Report has been saved to file.");
    }

    // Runs the whole sending through sendBatch(), which calls back into this screen for consent,
    // file names, credentials, errors and the order. The screen closes only on a Finished outcome;
    // any other leaves the batch open for correction or another attempt.
    void sendNow()
    {
        WageFiler client(session(), eFileSettings(), oApp().wageFilerLogging);
        // Lends the local client to confirmOrder() while sendBatch() runs. It is cleared
        // afterwards because the client ends with this method.
        client_ = &client;
        bool confirmed = false;
        const SendOutcome outcome = sendBatch(client, batch_, *this, &confirmed);
        client_ = nullptr;
        if (batch_.didSave) sendLater_->enableIt(false);
        if (outcome == SendOutcome::Finished) {
            // Set before close(), since onBeforeClose() uses it to choose whether to show the
            // reminder. A sending that finished without confirmation counts as not sent.
            didSend_ = confirmed;
            close();
        }
    }

    // Reminds the user where to find a batch that was saved but not confirmed as sent. It never
    // holds up the closing, and it says nothing if the batch was not saved.
    bool onBeforeClose() override
    {
        if (batch_.didSave && !didSend_)
            dialogs().inform(batch_.w2
                                 ? "You can send this file later by going to \n\nEOY\n  Send E-Files / Check "
                                   "Status\n    Send Saved W-2 E-File"
                                 : "You can send this file later by going to \n\nEOY\n  Send E-Files / Check Status");
        return true;
    }

    // Agreement needs both flags in the company's record. A missing record is reported apart from
    // a missing agreement, so the sending can tell the two cases apart.
    Consent consentStatus(const QString& company) override
    {
        const std::optional<Record> row = session().locate(glmhed::table, glmhed::compnum == company);
        if (!row) return Consent::NotFound;
        return (*row)[glmhed::e_agree_10] && (*row)[glmhed::usrconsent] ? Consent::Agreed : Consent::NotAgreed;
    }

    bool askConsent(const QString& company) override
    {
        return oTaskManager().loadFormClassRetVal<bool>("efile_memo_understand", {company}).value_or(false);
    }

    std::optional<QString> nameFile(const QString& path, const QString& type) override
    {
        return askFileName(dialogs(), path, type);
    }

    // Passes on the pair in the order askCredentials() gives it; a cancelled dialog yields no
    // credentials rather than blank ones.
    std::optional<Credentials> credentials() override
    {
        const std::optional<std::pair<QString, QString>> given = askCredentials(dialogs());
        if (!given) return std::nullopt;
        return Credentials{given->first, given->second};
    }

    void showTransmitErrors(const QString& code, const QString& validation) override
    {
        oTaskManager().loadForm("efile_transmit_errors", FormType::Modal, {code, validation});
    }

    // Needs client_, which is set only during sendNow(). The answer is taken from the dialog's
    // confirmed flag after it ends, so declining and leaving the order unconfirmed both come back
    // as false.
    bool confirmOrder(const Order& order) override
    {
        efile_transmit_confirm dialog(*client_, order);
        dialog.run();
        return dialog.confirmed;
    }

    // The one definition of the mark column, used by the tick box, markAll() and deleteMarked().
    // Its name must match the logical field that read() puts in the grid's table.
    static constexpr Column<bool> marked_{"marked"};
    // Shared by review and sending: read() refreshes its summary and quantity, and sendBatch() and
    // nameBatch() work on the same object.
    ReviewedBatch batch_;
    // Null except while sendNow() is running; not owned.
    WageFiler* client_ = nullptr;
    QLabel* payer_;
    Grid* grid_;
    chk* markAll_ = nullptr;
    cmd* formG141_ = nullptr;
    cmd* print_;
    cmd* save_;
    cmd* sendLater_;
    cmd* send_;
    int columnsMade_ = 0;
    bool didSend_ = false;
};

class efile_show_1099 : public efile_show {
public:
    // The e-mail address comes before the sent flag here but after it in the base class, so the
    // arguments change places on the way.
    efile_show_1099(const QString& path, bool isNewFile, const QString& email, bool hasAlreadyBeenSent)
        : efile_show(path, isNewFile, hasAlreadyBeenSent, email, false)
    {
    }
};

class efile_show_w2 : public efile_show {
public:
    efile_show_w2(const QString& path, bool isNewFile, const QString& email, bool hasAlreadyBeenSent)
        : efile_show(path, isNewFile, hasAlreadyBeenSent, email, true)
    {
    }
};

// Opened with the batch's path, whether it is new, the payer's e-mail address and whether it was accepted before.
const FormClass<efile_show_1099, QString, bool, QString, bool> show1099{"efile_show_1099"};
// Takes the same parameters in the same order as the 1099 form, so a caller can choose between
// them by name alone.
const FormClass<efile_show_w2, QString, bool, QString, bool> showW2{"efile_show_w2"};

}  // namespace
}  // namespace talvo
