/*
 * Selects the totals rows that are to be paid, matches each to its owner, prints the check forms
 * and writes check numbers and marks back into the caller's rows. `Writer::write` keeps a fixed
 * order: the tables are checked and `payments_` filled, stubs are built and counted, the printer
 * and the counts are settled, then forms are printed and the rows marked. Each payment points into
 * the caller's cursor, so marks outlive the `Writer`. Giving up before the marking returns an
 * empty result and leaves those rows as they were. The registers read the rows again rather than
 * `payments_`.
 */
#include "books/checks/revchk.h"

#include "base/codes.h"
#include "base/dates.h"
#include "base/picture.h"
#include "base/text.h"
#include "books/checks/revenue_stub.h"
#include "books/masters/on_file.h"
#include "catalogue/cust.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr char noChecks[] = "No Revenue Checks to print for specified conditions.!!!";
constexpr char mustUpdate[] = "Even if there is no checks to print, you still must Update the files.";

// Selection and registers share this test, so they agree on which rows count. Zero and negative
// totals fail it, as do rows that are not owner totals.
bool isPaid(const Record& total)
{
    return total[revtotal::rlname].startsWith("OWNER TOTALS") && total[revtotal::rcheckamt] > 0 &&
           !isOperatorAccount(total[revtotal::rowner]);
}

/// What one owner is paid.
struct Payment {
    // Points into the caller's cursor, so that cursor must neither gain nor lose rows while a
    // `Writer` is at work.
    Record* total;
    Record owner;
    std::vector<QStringList> stubs;  ///< One for each form; none for a direct deposit.
    // Stays at padded zero for a direct deposit, which has no stub and so takes no number in
    // `printChecks`.
    QString number = padCheckNum(0);

    Decimal amount() const { return (*total)[revtotal::rcheckamt]; }
    bool byDeposit() const { return owner[cust::directdep]; }
};

class Writer {
public:
    Writer(OldPrint& oprint, const RevenueCheckRun& run, Cursor& revtotals)
        : oprint_(oprint), session_(oprint.session()), dialogs_(session_.dialogs()), run_(run), totals_(revtotals),
          composer_(oprint, run.stock, checkType::revenue), stubs_(composer_, run.company)
    {
    }

    CheckRunResult write()
    {
        if (!isSound()) return {};
        countChecks();
        // False for a view and for a run of deposits alone; neither sets up the check printer.
        const bool printing = composer_.isPrinting() && checks_ > 0;
        if (printing && !setUpCheckPrinter(composer_, alignmentCheck())) return {};
        // The counts are confirmed before a check number is asked for. With no checks
        // `printChecks` is skipped, so a run of deposits alone goes on to the marking without a
        // number.
        if (!confirmCounts(dialogs_, checks_, deposits_) || (checks_ > 0 && !printChecks())) return {};
        // Marking waits until every form has been printed, so that a run given up earlier changes
        // no row. The two flags are opposites: a deposit gets `dirdep` yes and `chkprinted` no, a
        // check the reverse.
        for (Payment& payment : payments_) {
            payment.total->set(revtotal::rchecknum, payment.number)
                .set(revtotal::chkprinted, flag::of(!payment.byDeposit()))
                .set(revtotal::dirdep, flag::of(payment.byDeposit()));
        }

        // Rows that are all unpaid or out of range are no fault to `isSound`, so an empty run can
        // come this far.
        if (payments_.empty()) {
            dialogs_.inform(QString(noChecks) + '\n' + mustUpdate);
            return {};
        }
        // Printing again skips the registers. The marks of this pass stay in the rows, and a later
        // pass overwrites them for the owners it takes in.
        if (wantsToPrintAgain()) return {true, true};
        if (checks_ > 0) offer("Check Register", false);
        if (deposits_ > 0) offer("Direct Deposit Register", true);
        return {true, false};
    }

private:
    // Also fills `payments_`, on which every later step depends, so it has to run first.
    bool isSound()
    {
        const QStringList faults = findPayments();
        for (const QString& fault : faults) dialogs_.warn(fault + "\nNo damage done! Please correct and try again!");
        if (!faults.isEmpty()) {
            dialogs_.inform(QString(noChecks) + "  " + mustUpdate);
            return false;
        }
        // A deposit uses no form, so neither the size of its amount nor the depth of the stub
        // matters.
        const auto printable = [&](const Payment& payment) {
            if (payment.byDeposit()) return true;
            return amountFitsCheck(dialogs_, "Owner " + payment.owner[cust::number], payment.amount()) &&
                   (!composer_.layout().printsDetail || stubHoldsRows(dialogs_, composer_.rowsPerStub()));
        };
        // Stops at the first payment that does not fit; an empty list passes.
        return std::ranges::all_of(payments_, printable);
    }

    /// Answers what is wrong with the run's tables.
    QStringList findPayments()
    {
        const StatusScope status(session_.progress(), {}, "Checking Sanity of the Revenue Check file");
        const auto where = [&](const Record* row) {
            return "\nCo.=" + run_.company + "   Owner=" + (row ? (*row)[revtotal::rowner] : "") +
                   "   Unit=" + (row ? (*row)[revtotal::runit] : "");
        };
        QStringList faults;
        if (session_.table(revstub::table).count() == 0) {
            faults << "REVSTUB is empty!!  Must not have run Op. Statements." +
                          where(totals_.empty() ? nullptr : &totals_[0]);
        }
        if (totals_.empty()) faults << "REVTOTAL is empty!!  Must not have run Op. Statements." + where(nullptr);

        const Condition inRange = within(revtotal::rowner, run_.begOwn.trimmed(), run_.endOwn.trimmed());
        // Filled when the first payable row turns up, so a run with nothing to pay never scans the
        // owners.
        std::optional<QHash<QString, Record>> owners;
        for (Record& total : totals_) {
            if (!isPaid(total) || !inRange.matches(total)) continue;
            if (!owners) owners = ownersOfCompany();
            const auto owner = owners->constFind(trimRight(total[revtotal::rowner]));
            // The first unknown owner ends the search. `payments_` may be partly filled by then,
            // but `write` goes no further once there is a fault.
            if (owner == owners->cend())
                return faults << "OWNER not found in CUST file for this company!!" + where(&total);
            payments_.push_back({&total, *owner});
        }
        return faults;
    }

    /// By number, in one pass rather than a seek for each payment: the first of a number in the index's order, trailing
    /// blanks not counting, as a seek finds it.
    QHash<QString, Record> ownersOfCompany() const
    {
        QHash<QString, Record> owners;
        session_.table(cust::table).scan(cust::tag::cust, {run_.company}, {run_.company}, [&](const Record& row) {
            const QString number = trimRight(row[cust::number]);
            if (!owners.contains(number)) owners.insert(number, row);
        });
        return owners;
    }

    // The registers cover rows of earlier passes too, whose owners need not be in `payments_`, so
    // each is looked up here.
    std::optional<Record> ownerOf(const Record& total) const
    {
        return session_.table(cust::table).find(cust::tag::cust, {run_.company, total[revtotal::rowner]});
    }

    /// The stubs are made first, so that the count is of the forms that will really be used.
    void countChecks()
    {
        ProgressScope bar(session_.progress(), "Counting Checks", std::ssize(payments_));
        for (Payment& payment : payments_) {
            const QString owner = payment.owner[cust::number];
            bar.step("Owner " + owner);
            if (payment.byDeposit())
                ++deposits_;
            else
                payment.stubs = stubs_.stubsOf(owner, stubTitle(owner, payment.amount()));
            // Counts forms, not owners: one owner with a single stub, one with three and one
            // deposit give `checks_` 4 and `deposits_` 1.
            checks_ += static_cast<int>(payment.stubs.size());
        }
    }

    QString stubTitle(const QString& owner, const Decimal& amount) const
    {
        return dateText(run_.checkDate) + "    OWNER " + padRight(owner, cust::number.width) + " NET CHECK " +
               amountInFigures(amount) + "    PRODUCTION MONTH: " + run_.prodMonth.trimmed();
    }

    bool printChecks()
    {
        // No number means the user gave up; nothing has been printed yet, and `write` then leaves
        // the rows unmarked.
        const std::optional<qint64> entered = run_.getCheckNumber();
        if (!entered) return false;
        if (composer_.isPrinting()) oprint_.reSetupPrinter();
        // One number is taken for each form, void ones included, which is why `checks_` has to be
        // the total of all stubs.
        CheckNumbers numbers(composer_.layout(), *entered, checks_);
        // Under a single stub the check follows the whole list, so the void forms come first.
        const bool checkComesLast = composer_.layout().stubOnTop && !composer_.printsTwoStubs();
        for (Payment& payment : payments_) {
            const Payee payee = payeeOf(session_, payment.owner, payment.owner[cust::useaddrv]);
            for (const QStringList& stub : payment.stubs) {
                // Compares addresses, so the loop must go over the stubs by reference. Of three
                // stubs the third is the real check when the check comes last, otherwise the
                // first; the other two are void and carry amount 0.
                const bool real = &stub == (checkComesLast ? &payment.stubs.back() : &payment.stubs.front());
                CheckForm form{padCheckNum(numbers.take()), dateText(run_.checkDate), real ? payment.amount() : 0,
                               payee};
                form.stub = stub;
                form.dollarText = real ? form.dollarText.toUpper() : "****   V   O   I   D   ****";
                // Void forms use up numbers too, but only the real form's number is kept and
                // reaches `revtotal::rchecknum`.
                if (real) payment.number = form.number;
                composer_.print(form);
            }
        }
        oprint_.close();
        return true;
    }

    // Made of sample values with number and amount zero, so aligning the paper uses up none of the
    // run's check numbers.
    CheckForm alignmentCheck() const
    {
        const Payee sample{"12345", "ALIGNME OWNER", "5000 PAYME", "SUITE 1", "ANYPLACE, CA  80000"};
        return {.number = padCheckNum(0),
                .date = dateText(run_.checkDate),
                .payee = sample,
                .stub = stubs_.heading(sample.number, stubTitle(sample.number, 0)),
                .dollarText = "***00000000*DOLLARS*AND*00*CENTS***"};
    }

    bool wantsToPrintAgain()
    {
        // With deposits alone there is no paper that could be spoiled, so the count is shown and
        // no second printing is offered.
        if (checks_ == 0) {
            dialogs_.show({QString::number(deposits_) + " Revenue Direct Deposit(s) created."});
            return false;
        }
        if (!composer_.isPrinting()) oprint_.showTempFile();
        return dialogs_.ask("Revenue Checks have been printed.\n"
                            "No files have been Updated yet, therefore, in case of Printer Mishap, "
                            "you can print again, starting with any owner.\n\nDo you want to Print Again?");
    }

    void offer(const QString& name, bool deposits)
    {
        // The callbacks hold `deposits` by reference, so they may only be run before this method
        // returns.
        offerRegister(oprint_,
                      {name, !deposits, [&] { printRegisterHeading(deposits); }, [&] { printRegisterRows(deposits); }});
    }

    void printRegisterHeading(bool deposits)
    {
        const QString rule(83, '-');
        oprint_.center(findCompanyHeading(session_, run_.company).value_or(CompanyHeading()).name.trimmed(), 80);
        oprint_.center(deposits ? "DIRECT DEPOSIT REGISTER" : "REVENUE CHECK REGISTER", 80);
        oprint_.center((deposits ? "DIRECT DEPOSIT DATE: " : "CHECK DATE: ") + dateText(run_.checkDate), 80)
            .at(71, "PAGE " + QString::number(oprint_.page));
        oprint_.line(rule);
        oprint_.line("CHK NO      OWNER  NAME                                       AMOUNT   ** REMARK **");
        oprint_.line(rule);
    }

    /// Of all passes since the form opened, not only of this one's owners.
    void printRegisterRows(bool deposits)
    {
        constexpr char picture[] = "#####,###.##";
        const QString remark(12, '_');
        Decimal sum;
        for (const Record& total : totals_) {
            // The mark for this kind of register must be set, which leaves out rows that no pass
            // has reached.
            if (!isPaid(total) || total[deposits ? revtotal::dirdep : revtotal::chkprinted] != flag::yes) continue;
            const std::optional<Record> owner = ownerOf(total);
            // The owner's present `directdep` must agree with the register as well; a row that
            // fails here is left out of the total too.
            if (!owner || (*owner)[cust::directdep] != deposits) continue;
            sum += total[revtotal::rcheckamt];
            oprint_.pageChk(1);
            oprint_.line(total[revtotal::rchecknum])
                .at(13, total[revtotal::rowner])
                .at(20, (*owner)[cust::name].left(35));
            oprint_.out().at(57, transform(total[revtotal::rcheckamt], picture)).at(72, remark);
        }
        oprint_.line().at(47, "TOTAL -->").at(57, transform(sum, picture)).at(72, remark);
        oprint_.line().at(53, QString(12, '='));
    }

    OldPrint& oprint_;
    DataSession& session_;
    Dialogs& dialogs_;
    const RevenueCheckRun& run_;
    Cursor& totals_;
    // Must be declared before `stubs_`, which keeps a reference to it and reads its layout while
    // being constructed.
    CheckComposer composer_;
    RevenueStubs stubs_;
    // Filled in stages: rows and owners by `findPayments`, stubs by `countChecks`, numbers by
    // `printChecks`.
    std::vector<Payment> payments_;
    int checks_ = 0;
    int deposits_ = 0;
};

}  // namespace

// Each call starts with fresh counts and payments; what carries over from one pass to the next is
// the marks in `revtotals`.
CheckRunResult revchk(OldPrint& oprint, const RevenueCheckRun& run, Cursor& revtotals)
{
    return Writer(oprint, run, revtotals).write();
}

}  // namespace talvo
