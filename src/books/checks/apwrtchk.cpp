/*
 * Prints the A/P checks and direct deposits of one run. The chosen invoices are grouped into one
 * payment for each vendor, tested and counted before any form is printed. Checks go first and
 * deposits second, through the same printPass, which records the forms in the register and writes
 * their numbers back to the caller's invoices. At the end the user may ask for another round, or
 * else is offered the registers.
 */
#include "books/checks/apwrtchk.h"

#include "base/codes.h"
#include "base/dates.h"
#include "base/picture.h"
#include "books/checks/ap_check_register.h"
#include "books/checks/payable_stub.h"
#include "catalogue/apcheck.h"
#include "catalogue/vendor.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr char stubPicture[] = "####,###.##";

/// What one vendor is paid.
struct Payment {
    QString vendor;
    bool byDeposit;
    // These point into the caller's `apchecks`, so that numbers can be written back. No row may be
    // added or removed there while a Payment is in use.
    std::vector<Record*> invoices;
    Decimal total;
};

bool isPrintable(const Record& row)
{
    // A negative amount passes here, so a credit can reduce what the vendor is paid: 300.00 and
    // -50.00 make 250.00.
    return !row[apcheck::ckamt].isZero() && row[apcheck::ck_fk_inv] > 0 && !isBlank(row[apcheck::ckinv]);
}

/// By vendor, and each one's invoices by number.
std::vector<Payment> chosenPayments(const ApCheckRun& run, Cursor& apchecks)
{
    // The first row listed for a vendor decides whether it is paid and by which means. A vendor
    // that is not listed is not paid.
    QHash<QString, const Record*> listed;
    for (const Record& row : run.curChecks)
        if (!listed.contains(row[apcheck::ckvend])) listed[row[apcheck::ckvend]] = &row;

    std::vector<Record*> rows;
    for (Record& row : apchecks) {
        const Record* choice = listed.value(row[apcheck::ckvend]);
        if (row[apcheck::ckcomp] == run.company && isPrintable(row) && choice && choice->value("printit").logical())
            rows.push_back(&row);
    }
    // The grouping below looks only at the last payment, so a vendor's invoices must be
    // neighbours; otherwise the vendor would get more than one payment.
    std::ranges::stable_sort(
        rows, {}, [](const Record* row) { return std::pair(row->value(apcheck::ckvend), row->value(apcheck::ckinv)); });

    std::vector<Payment> payments;
    for (Record* row : rows) {
        const QString number = (*row)[apcheck::ckvend];
        if (payments.empty() || payments.back().vendor != number)
            payments.push_back({number, (*listed[number])[vendor::directdep]});
        payments.back().invoices.push_back(row);
        payments.back().total += (*row)[apcheck::ckamt];
    }
    return payments;
}

QString stubRow(const Record& invoice)
{
    // The picture is eleven characters wide, so the amounts end at columns 38, 51, 64 and 77,
    // under the right ends of the headings in formFor.
    const auto amount = [&](const Column<Decimal>& column) { return transform(invoice[column], stubPicture); };
    LineText row;
    row.at(6, invoice[apcheck::ckinv]).at(28, amount(apcheck::ckamt)).at(41, amount(apcheck::ckdsc));
    return row.at(54, amount(apcheck::ckbwhdamt)).at(67, amount(apcheck::cktwhdamt)).text();
}

class Writer {
public:
    Writer(OldPrint& oprint, const ApCheckRun& run, Cursor& apchecks, Table checkRegister)
        : oprint_(oprint), dialogs_(oprint.session().dialogs()), run_(run),
          composer_(oprint, run.stock, checkType::payable), payments_(chosenPayments(run, apchecks)),
          register_(oprint, std::move(checkRegister), run.company, run.checkDate)
    {
    }

    CheckRunResult write()
    {
        if (composer_.isPrinting()) dialogs_.inform(QString(doNotLoadChecks) + "\n\n" + willCountChecks);
        // Stops at the first payment with a fault, so the messages concern one vendor at a time.
        if (!std::ranges::all_of(payments_, [&](const Payment& payment) { return isSound(payment); })) return {};
        if (!countChecks()) return {};
        if (composer_.isPrinting() && !setUpCheckPrinter(composer_, alignmentCheck())) return {};
        if (!confirmCounts(dialogs_, checks_, deposits_) || !printChecks() || !printDeposits()) return {};

        // Asks the table and not this run, so rows that were in it beforehand count too.
        const bool didPrint = !register_.isEmpty();
        if (!didPrint) dialogs_.inform("No checks to print for specified conditions");
        if (!composer_.isPrinting() && checks_ + deposits_ > 0) oprint_.showTempFile();
        // The registers are held back while another round is wanted, because it may replace the
        // numbers in them.
        if (wantsToPrintAgain()) return {didPrint, true};
        if (checks_ > 0) register_.offerChecks();
        if (deposits_ > 0) register_.offerDeposits();
        return {didPrint, false};
    }

private:
    // Reports only the first faulty invoice. With a fault in the second of three, the third turn
    // of the loop returns at once; with a fault in the last, a total of zero or less brings a
    // second message.
    bool isSound(const Payment& payment)
    {
        const auto amount = [](const Decimal& number) { return transform(number, "###,###.##").trimmed(); };
        const QString whose = "\nComp = " + run_.company + "  Vendor = " + payment.vendor;
        const QString noDamage = "\nNo damage done!  Please fix the errors and then try again.";
        bool sound = true;
        for (const Record* invoice : payment.invoices) {
            if (!sound) return false;  // After a fault in the last invoice the total is still tested.
            const Record& row = *invoice;
            const QString faults = run_.sanity(row);
            sound = faults.isEmpty();
            if (sound) continue;
            dialogs_.inform(
                faults + whose + "  Inv = " + row[apcheck::ckinv] + "\nCheck Amount = " + amount(row[apcheck::ckamt]) +
                "\nDiscount = " + amount(row[apcheck::ckdsc]) + "\nBackup W/H =" + amount(row[apcheck::ckbwhdamt]) +
                "\nTax W/H = " + amount(row[apcheck::cktwhdamt]) + noDamage);
        }
        if (payment.total > 0) return sound && amountFitsCheck(dialogs_, "Vendor " + payment.vendor, payment.total);
        const QString fault = payment.total < 0 ? "Total Check Amount for Vendor is negative!"
                                                : "Total Check Amount for Vendor is $0.00!";
        dialogs_.inform(fault + whose + "\nChkAmt=" + amount(payment.total) + noDamage);
        return false;
    }

    /// The forms that the stock needs, although a preview of two stubs may show fewer.
    bool countChecks()
    {
        const int rows = composer_.layout().rowsPerStub(composer_.layout().secondStub.has_value());
        // Has to come before the count, which divides by `rows`.
        if (!stubHoldsRows(dialogs_, rows)) return false;
        for (const Payment& payment : payments_) {
            // A deposit counts once however many invoices it covers, while checks are counted by
            // form, rounded up: at 12 rows a stub, 13 invoices need (13 + 11) / 12 = 2.
            if (payment.byDeposit)
                ++deposits_;
            else
                checks_ += (static_cast<int>(payment.invoices.size()) + rows - 1) / rows;
        }
        return true;
    }

    bool printChecks()
    {
        // Answering true lets write() go on to the deposits; false ends the run.
        if (checks_ == 0) return true;
        const std::optional<qint64> entered = run_.getCheckNumber();
        if (!entered || !dialogs_.ask(QString("Printing AP Checks .....\n") + wantToContinue)) return false;
        CheckNumbers numbers(composer_.layout(), *entered, checks_);
        printPass(false, [&] { return QString::number(numbers.take()); });
        return true;
    }

    bool printDeposits()
    {
        if (deposits_ == 0) return true;
        const QString paper = checks_ > 0 ? "REPLACE CHECKS WITH PAPER NOW\n" : "";
        if (!dialogs_.ask(paper + "Printing AP Direct Deposits .....\n" + wantToContinue)) return false;
        printPass(true, [] { return directDepositNumber; });
        return true;
    }

    /// Nothing is recorded until the printer has taken the job.
    void printPass(bool byDeposit, const std::function<QString()>& nextNumber)
    {
        if (composer_.isPrinting()) oprint_.reSetupPrinter();
        DataSession& session = oprint_.session();
        const Table vendors = session.table(vendor::table);
        const int rowsPerStub = composer_.rowsPerStub();
        std::vector<ApCheckRegister::Entry> entries;
        std::vector<std::pair<Record*, QString>> numbered;
        for (const Payment& payment : payments_) {
            if (payment.byDeposit != byDeposit) continue;
            // A vendor that is not on file does not stop the pass; its form is made up from a
            // blank record.
            const Record master =
                vendors.find(vendor::tag::vendor, {run_.company, payment.vendor}).value_or(vendors.blank());
            const Payee payee = payeeOf(session, master, master[vendor::useaddvn]);
            QStringList rows;
            for (const Record* invoice : payment.invoices) rows << stubRow(*invoice);

            Decimal amount = payment.total;
            auto invoice = payment.invoices.begin();
            for (const QStringList& stub : splitIntoStubs(rows, rowsPerStub)) {
                const QString number = nextNumber();
                // Only the first form carries the amount. The exchange leaves zero for the rest,
                // which formFor then marks void: at 12 rows a stub, 30 invoices take three forms,
                // with the total, 0 and 0.
                CheckForm form = formFor(payee, master[vendor::acctnum], std::exchange(amount, 0), byDeposit);
                // The register gets the padded number, while the invoices get the plain one.
                form.number = byDeposit ? number : padCheckNum(number);
                form.stub += stub;
                composer_.print(form);
                entries.push_back({payment.vendor, payee.name, form.number, form.amount});
                // Hands the form's number to the next invoices in step with the split, 12, 12 and
                // 6 in the case of 30. `invoice` runs on from one stub to the next.
                for (int listed = 0; listed < rowsPerStub && invoice != payment.invoices.end(); ++listed)
                    numbered.emplace_back(*invoice++, number);
            }
        }
        // Entries and numbers are only held in memory up to here, so an exception before this
        // point leaves the register and the invoices as they were.
        oprint_.close();
        register_.record(entries);
        for (const auto& [invoice, number] : numbered) invoice->set(apcheck::chkno, number);
    }

    /// With the heading of its stub, and no number yet.
    CheckForm formFor(const Payee& payee, const QString& account, const Decimal& amount, bool byDeposit) const
    {
        CheckForm form{.date = dateText(run_.checkDate), .amount = amount, .payee = payee, .memo = account};
        // Built while the payee still has its own number; the void mark replaces that only at the
        // end, so the stub's first line is not affected by it.
        form.stub << payeeStubLine(source::vendor, form, stubPicture);
        if (byDeposit) {
            form.stub << "     Vendor Direct Deposit";
            form.extraStubLines = 1;
        }
        form.stub << ""
                  << "     INVOICE               AMOUNT PAID     DISCOUNT   BACKUP W/H      TAX W/H";
        if (amount.isZero()) form.payee.number = voidMark;
        return form;
    }

    CheckForm alignmentCheck() const
    {
        // The amount of zero turns the sample into a void form.
        return formFor({"00001", "ALIGNME VENDOR", "5000 PAYME", "SUITE 1", "ANYPLACE, CA  80000"}, "1234-567-8", 0,
                       false);
    }

    bool wantsToPrintAgain()
    {
        const QString deposits = QString::number(deposits_) + " A/P Direct Deposit(s) created";
        // Without checks there is no question to answer. Deposits alone give a notice and false; a
        // run with neither gives true, which write() passes on as a wish for another round.
        if (checks_ == 0) {
            if (deposits_ > 0) dialogs_.show({deposits + "/printed."});
            return deposits_ == 0;
        }
        const QString printed = deposits_ > 0 ? deposits + ". The A/P Checks/Direct Deposits have been printed."
                                              : "The A/P Checks have been printed.";
        return dialogs_.ask(printed + "  No files have been updated yet, therefore in case of Printer Mishap, "
                                      "you can print again.\n\nDo you want to Print Again?");
    }

    OldPrint& oprint_;
    Dialogs& dialogs_;
    const ApCheckRun& run_;
    CheckComposer composer_;
    std::vector<Payment> payments_;
    ApCheckRegister register_;
    int checks_ = 0;
    int deposits_ = 0;
};

}  // namespace

CheckRunResult apwrtchk(OldPrint& oprint, const ApCheckRun& run, Cursor& apchecks, Table checkRegister)
{
    // A Writer serves one run: it chooses its payments when built, and its counts add up from
    // zero.
    return Writer(oprint, run, apchecks, std::move(checkRegister)).write();
}

}  // namespace talvo
