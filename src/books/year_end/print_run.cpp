// The print program of Forms 1099-MISC and 1099-NEC: a pass that checks and counts, then a pass that prints each form
// and adds its payee to the e-file batch, the totals form and Form 1096.
#include "books/year_end/efile_batch.h"
#include "books/year_end/error_list.h"
#include "books/year_end/payee_checks.h"

#include "base/text.h"
#include "catalogue/glmhed.h"
#include "data/session.h"
#include "data/table_access.h"
#include "output/old_print.h"
#include "outside/installation.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

// Runs the year-end 1099 job from the first check to the saved e-file batch. own1099 builds a
// PrintRun, whose constructor already selects the payees, and go() takes them twice: checkAndCount
// fills formcnt_ and asks whether to go on, then printForms fills kount_, the totals and the batch
// under the same printed() test. offer1096 and fileBatch come last because they need what that
// second pass gathered. A false from the check or the printer set-up leaves with result_ as it
// stands, where b1096only set to true tells that no 1096 run is to follow.
constexpr int formsThatMustBeFiled = 250;

// A company without a header row gets a blank one, so its name becomes No Name and its empty state
// and Zip are left for filerIsComplete to judge. The tax number comes from the run, not from the
// row.
Payer payerOf(DataSession& session, const Run1099& run)
{
    const Record row =
        session.locate(glmhed::table, glmhed::compnum == run.mcompnum).value_or(session.table(glmhed::table).blank());
    Payer payer{.name = isBlank(row[glmhed::compname]) ? "No Name" : row[glmhed::compname],
                .add1 = row[glmhed::compadd1],
                .add2 = row[glmhed::compadd2],
                .city = row[glmhed::compcity],
                .zip = row[glmhed::compzip],
                .phone = row[glmhed::compph],
                .fax = row[glmhed::compfax],
                .contact = row[glmhed::contact],
                .email = row[glmhed::email],
                .state = row[glmhed::compstate],
                .tin = padRight(run.mcompid, 14),
                .tinType = row.value(glmhed::compidtype.qname()).integer()};
    payer.cityLine = usCityLine(payer.city, payer.state, payer.zip);
    return payer;
}

/// As the forms print it: a number with a control character in it is left off, as the check lists it.
Payer printedPayer(Payer payer)
{
    payer.tin = padRight(numberOrNone(payer.tin), 14);
    payer.phone = numberOrNone(payer.phone);
    payer.fax = numberOrNone(payer.fax);
    // Rebuilt because payerOf made the line from the raw Zip. The caller's payer keeps its own
    // values, which the checks and the batch still read.
    payer.cityLine = usCityLine(payer.city, payer.state, numberOrNone(payer.zip));
    return payer;
}

class PrintRun {
public:
    PrintRun(OldPrint& oprint, const Run1099& run, const Year1099& year, const Run1099Services& services)
        : oprint_(oprint), session_(oprint.session()), dialogs_(session_.dialogs()), run_(run), services_(services),
          word_(run.kind().word), payer_(payerOf(session_, run)), printer_(oprint, run, printedPayer(payer_)),
          payees_(selectPayees(run, year))
    {
        printer_.align.mln = 0;
    }

    Run1099Result go()
    {
        if (!filerIsComplete(dialogs_, payer_.name, payer_.state, payer_.zip, "1099"))
            return {.stopped = true, .b1096only = true};
        Batch1099 batch(run_, payer_, schema());
        if (!checkAndCount()) return result_;
        if (!setUpPrinting()) return result_;
        printForms(batch);
        if (kount_ > 0) offer1096();
        fileBatch(batch);
        return result_;
    }

private:
    QString schema() const
    {
        const Installation settings(session_.workplace().cProgramDirectory);
        return run_.efile ? settings.required("efile_batch_schema") : settings.value("efile_batch_schema");
    }

    /// The first pass. False when the operation or the run ends after it.
    bool checkAndCount()
    {
        SanityErrors errors(session_, SanityErrors::forms1099);
        if (run_.paper && !run_.countOnly) {
            dialogs_.inform("**** DO NOT LOAD FORMS IN PRINTER YET! **** \n"
                            "Will count forms and check data files, before printing forms.\n"
                            "ERRORS if any will be printed to printer!");
        }
        // The &= makes each check run even after an earlier failure, so the error list covers the
        // whole pass. Payees marked exempt are checked but not counted.
        bool ok = checkPayer(run_, payer_, errors);
        for (const Payee1099& payee : payees_) {
            ok &= checkPayee(run_, payee, errors);
            if (payee.printed()) ++formcnt_;
        }
        // One more for the totals form: 12 payee forms are announced as 13.
        const QString withTotals = QString::number(formcnt_ + 1);
        if (run_.countOnly) {
            dialogs_.inform("Total " + word_ + " Form Count is : " + (formcnt_ > 0 ? withTotals : QString("0 ")));
            return false;
        }
        const QString medium = run_.isFederal() ? "E-Filing" : "Magnetic Media";
        const QString forms = QString::number(formcnt_);
        // This test comes before the error question, since no answer could let such a batch go
        // out; the errors found so far are still reported first.
        if (const QStringList unfiled = ownersWithoutRecord(); makesBatch() && !unfiled.isEmpty()) {
            if (!ok) errors.report(oprint_.printers());
            dialogs_.stop(cannotFile(unfiled));
            return !endOperationIf(true);
        }
        if (!ok) {
            errors.report(oprint_.printers());
            // A 1096 run goes on past the errors without a question, and so past the tests for 250
            // forms and for none.
            if (run_.b1096only) return true;
            // Yes means abort here, so the answer is turned round; the closing questions ask
            // whether to go on and return it as it is.
            return !endOperationIf(dialogs_.ask("Data check failure (See messages printed on printer)!\n(Total " +
                                                word_ + " Forms to report = " + withTotals +
                                                ")\nYou should Abort and Correct information for Owners and "
                                                "Vendors.\n**Failure to have data correct can result in fines by "
                                                "I.R.S.\n\nWould you like to Abort the process?"));
        }
        // The limit counts payee forms without the totals form: at 249 the message would name 250
        // forms, yet this question is not asked.
        if (formcnt_ >= formsThatMustBeFiled) {
            const QString question = run_.b1096only
                                         ? "The 1096 will show a total of " + forms + " Forms " + word_ + ".\n" +
                                               medium + " REQUIRED for more than 249 Forms " + word_ + ". \n\n"
                                         : "Total " + word_ + " Forms to report = " + withTotals + ".\n" + medium +
                                               " REQUIRED for more than 249 forms.\n\n";
            return !endOperationIf(dialogs_.ask(question + "Would you like to Abort the process?"));
        }
        if (formcnt_ == 0) {
            dialogs_.inform("Nothing to Print for Specified Conditions.");
            return !endOperationIf(true);
        }
        if (run_.b1096only) {
            return dialogs_.ask("The 1096 will show a total of " + forms + " Forms " + word_ + ".\n" + medium +
                                " not required for those Forms " + word_ +
                                ".\nData file check, OK!  You're ready to print the 1096.\nOwners and Vendors coded "
                                "EXEMPT are not counted!\n\nWould you like to Print the Form 1096?");
        }
        return dialogs_.ask("Total " + word_ + " Forms to report = " + withTotals + ".\n" + medium +
                            " not required.\nData file check, OK!  You're ready to print 1099s.\nOwners and Vendors "
                            "coded EXEMPT won't get a 1099!\n\nWould you like to Continue the process?");
    }

    /// The run saves a batch for the review: a 1096 run after a first one makes none.
    bool makesBatch() const { return run_.efile && !run_.followUp; }

    /// The owners of the interests that get a form but have no owner record, whom the IRS could not take without
    /// a TIN, a name and an address.
    QStringList ownersWithoutRecord() const
    {
        QStringList numbers;
        for (const Payee1099& payee : payees_)
            if (payee.isOwner() && payee.printed() && !payee.record) numbers << payee.number;
        return numbers;
    }

    QString cannotFile(const QStringList& owners) const
    {
        const bool one = owners.size() == 1;
        return "The " + word_ + " e-file cannot be made: " + (one ? "owner " : "owners ") + owners.join(", ") +
               (one ? " is" : " are") + " in the Division of Interest but " + (one ? "has" : "have") +
               " no owner record, and the I.R.S. takes no form without the payee's TIN, name and address.\n\n" +
               (one ? "Enter the owner record" : "Enter their owner records") + ", or print the forms only.";
    }

    /// True when it ends the operation: no 1096 run follows.
    bool endOperationIf(bool ends)
    {
        if (ends) result_.b1096only = true;
        return ends;
    }

    bool setUpPrinting()
    {
        if (run_.paper) {
            printer_.align = {.mln = 2, .gnskip12 = 0, .gnskip23 = 0, .gnmargin = 5};
            if (!getAlign(run_.b1096only ? "1096" : word_)) return false;
        }
        if (!run_.b1096only && run_.paper && !oprint_.setupPrinter()) {
            dialogs_.inform("1099 has been canceled.");
            return false;
        }
        return true;
    }

    /// The alignment prompt, with a sample page each time the user asks for one. False when it is cancelled.
    bool getAlign(const QString& which)
    {
        const bool only1096 = which == "1096";
        AlignmentPrompt prompt{.which = which,
                               .values = printer_.align,
                               .asksGap12 = run_.prttype == FormStock::Laser && !only1096,
                               .asksGap23 = run_.form == Form1099::Nec};
        while (true) {
            if (only1096) prompt.values.mln = prompt.values.gnmargin = 4;
            const std::optional<AlignmentAnswer> answer = services_.getAlign(prompt);
            if (!answer) return false;
            // Set before the sample is printed, so that the page shows the values just entered.
            printer_.align = prompt.values = answer->values;
            if (!answer->printSample) return true;
            ++prompt.samplesPrinted;
            if (!oprint_.setupPrinter()) {
                dialogs_.inform(which == "1096" ? "1096 Alignment has been canceled."
                                                : "1099 Alignment has been canceled.");
                return true;
            }
            only1096 ? printer_.alignment1096() : printer_.alignmentPage();
            // Ends the sample's job before the prompt returns, so that the forms later start a job
            // of their own.
            oprint_.close();
        }
    }

    // Uses the same printed() test as the count, so kount_ ends equal to formcnt_. A payee's
    // position is passed counting from 0, and the totals form gets the final count. With no form
    // printed the totals form is left out, though make1099backup is still set.
    void printForms(Batch1099& batch)
    {
        for (const Payee1099& payee : payees_) {
            if (!payee.printed()) continue;
            batch.addPayee(payee);
            printer_.payeeForm(payee, kount_++);
            addToTotals(payee.boxes);
        }
        if (kount_ > 0) printer_.totalsForm(totals_, kount_);
        result_.make1099backup = true;
        oprint_.close();
    }

    // Adds the boxes, not the year amounts, so the totals agree with the forms: rents left out of
    // a box for being below the minimum stay out here too.
    void addToTotals(const Boxes& boxes)
    {
        totals_.royalties += boxes.royalties;
        totals_.rents += boxes.rents;
        totals_.other += boxes.other;
        totals_.attorney += boxes.attorney;
        totals_.substitute += boxes.substitute;
        totals_.nonEmpComp += boxes.nonEmpComp;
        totals_.fedWithheld += boxes.fedWithheld;
        totals_.stateWithheld += boxes.stateWithheld;
    }

    void offer1096()
    {
        // On a first run nothing is printed here; the answer is handed back in result_. Yes gives
        // false, which leaves the way open for a 1096 run.
        if (!run_.b1096only) {
            result_.b1096only = !dialogs_.ask("Would you like to print the 1096 Summary Form?");
            return;
        }
        if (run_.paper == false) {
            printer_.align = {.mln = 2, .gnskip12 = 0, .gnskip23 = 0, .gnmargin = 5};
            if (!getAlign("1096")) return;
        }
        if (!oprint_.setupPrinter()) return dialogs_.inform("1096 Summary has been canceled.");
        // Withheld federal tax goes to the form beside the income, not in it: rents of 700 and
        // royalties of 50 with 168 withheld are passed on as 750 and 168. The count is that of
        // payee forms, without the totals form.
        const Decimal reported = totals_.rents + totals_.royalties + totals_.other + totals_.substitute +
                                 totals_.attorney + totals_.nonEmpComp;
        printer_.form1096(formcnt_, totals_.fedWithheld, reported);
        oprint_.close();
    }

    void fileBatch(const Batch1099& batch)
    {
        // The count can be zero here when the checks found errors and the run went on, as that
        // path returns before the test for an empty run.
        if (formcnt_ == 0) {
            dialogs_.show({"Nothing to Print for Specified Conditions.", Icon::Information, Buttons::Ok, "Veldmarsh"});
            result_.b1096only = true;
            return;
        }
        if (!run_.efile || run_.followUp) return;
        QString path;
        try {
            path = saveEnvelope(session_.workplace().cDataDirectory, batch.envelope(run_.filingyear));
        } catch (const Error& refused) {
            // The forms have been through the print pass by now, so a failed save is told to the
            // user and the run ends normally, with savedBatch left unset.
            dialogs_.stop("The 1099 e-file batch could not be saved: " + refused.message());
            return;
        }
        // Without a review the file stays and its path goes to the caller, who then has to deal
        // with it.
        if (!services_.review) {
            result_.savedBatch = path;
            return;
        }
        // The review must be done with the file when it returns, since it is removed right after.
        // If it throws, the removal is not reached and the file stays.
        services_.review(path, payer_.email.trimmed());
        QFile::remove(path);
    }

    OldPrint& oprint_;
    DataSession& session_;
    Dialogs& dialogs_;
    const Run1099& run_;
    const Run1099Services& services_;
    QString word_;
    // Declared before printer_, which is built from it: members are initialised in the order of
    // declaration.
    Payer payer_;
    FormPrinter printer_;
    std::vector<Payee1099> payees_;
    Run1099Result result_;
    int formcnt_ = 0;
    int kount_ = 0;
    Boxes totals_;
};

}  // namespace

Run1099Result own1099(OldPrint& oprint, const Run1099& run, const Year1099& year, const Run1099Services& services)
{
    refuseIfOnlyRead(oprint.session().dataDirectory());
    return PrintRun(oprint, run, year, services).go();
}

// Hands out the plain name, after moving a file that already has it to the lowest free number. For
// company 07 and year 2023 an existing 072023_1099.zip becomes 072023_1099_1.zip, and the next
// time _2 if _1 is still there. The name comes back without the directory.
QString snapshotName(const QString& dataDirectory, const QString& comp, const QString& year)
{
    const QDir books(dataDirectory);
    const QString stem = comp + year + "_1099";
    const QString name = books.filePath(stem + ".zip");
    if (!QFileInfo::exists(name)) return stem + ".zip";
    for (int number = 1; number <= 9999; ++number) {
        const QString older = books.filePath(QString("%1_%2.zip").arg(stem).arg(number));
        if (QFileInfo::exists(older)) continue;
        QFile::rename(name, older);
        return stem + ".zip";
    }
    // All the numbers are taken: the newest snapshot replaces the one of the plain name.
    return stem + ".zip";
}

}  // namespace talvo
