/*
 * Turns the pay of a run into ledger postings that balance, and into one register row for each
 * form. `PayrollPostings` gathers rows in memory as `post` is called for each employee, adding up
 * the pay and the company's taxes; `postRunTotals` then makes the matching debits and writes both
 * tables in one transaction. `checkGL` comes before all this and looks up the accounts named by
 * the same settings. Afterwards `payTranImbalance` can prove the postings, and
 * `offerPayrollRegisters` prints from the register rows, so it has to follow `postRunTotals`.
 */
#include "books/payroll/payroll_postings.h"

#include "base/picture.h"
#include "base/text.h"
#include "books/checks/check_run.h"
#include "books/masters/on_file.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payreg.h"
#include "catalogue/paytran.h"
#include "data/session.h"
#include "output/old_print.h"

#include <array>

namespace talvo {
namespace {

// Both arrays run parallel and count from 0, while `paqtrytd::tded` is used from 1: deduction 3
// has its account and caption at index 2 and its amount in `tded[3]`.
const std::array<const Column<QString>*, 5> deductionAccounts{&install::ded1gl, &install::ded2gl, &install::ded3gl,
                                                              &install::ded4gl, &install::ded5gl};
const std::array<const Column<QString>*, 5> deductionHeadings{&install::hedded1, &install::hedded2, &install::hedded3,
                                                              &install::hedded4, &install::hedded5};

// Any value other than `flag::yes`, a blank included, counts as off.
bool isOn(const Record& settings, const Column<QString>& option)
{
    return settings[option] == flag::yes;
}

/// In the order in which a missing one is reported.
std::vector<QString> accountsToCheck(const Record& settings)
{
    std::vector<QString> accounts;
    // The company's FICA and Medicare bring two accounts each: one that `payToTran` credits with
    // the amount owed, and an expense account that `postRunTotals` debits.
    for (const Column<QString>* account :
         {&install::empficagl, &install::coficagl, &install::coeficagl, &install::empmedgl, &install::comedgl,
          &install::coemedgl, &install::payexpgl, &install::fedtaxgl, &install::ded1gl, &install::ded2gl,
          &install::ded3gl, &install::ded4gl})
        accounts.push_back(settings[*account]);
    if (isOn(settings, install::useded5)) accounts.push_back(settings[install::ded5gl]);
    // These three are used only with the pre-tax option on, the same condition under which
    // `payToTran` posts to them.
    if (isOn(settings, install::usepreded)) {
        for (const Column<QString>* account : {&install::dedreim1gl, &install::dedpre1gl, &install::dedpre2gl})
            accounts.push_back(settings[*account]);
    }
    accounts.push_back(settings[install::spded1gl]);
    accounts.push_back(settings[install::spded2gl]);
    return accounts;
}

// The account numbers in the list are fixed text that shows the usual layout, not the user's
// settings. Only `glnum` comes from those, and a blank one leaves a gap in the first line.
QString noGlMessage(const QString& glnum, bool preTax)
{
    QStringList lines{
        "Missing G/L number " + glnum + " in Company Chart of Accounts!",
        "",
        "When you SET-UP the Payroll Module, you specified that you wanted to make it interactive.  However, I can't "
        "find all the GL accounts in your Company Chart of Accounts for the specified Company.",
        "The SET-UP Utility is used to designate which accounts to update forPayroll. The following Accounts are "
        "normally used to Interact with the G/L.",
        "",
        "Liability Accounts (2xxxx-xx)     ",
        "--------------------------------------------------",
        "(22100) Employee FICA Withholding ",
        "(22110) Employer(Company) FICA Share ",
        "(22120) Federal Tax Withholding ",
        "(22130) Deduction 1 ",
        "(22140) Deduction 2 ",
        "(22150) Deduction 3 ",
        "(22160) Deduction 4 ",
    };
    if (preTax)
        lines << "(22165) Deduction 5 "
              << "(23334) Pre Tax 1 "
              << "(23344) Pre Tax 2 "
              << "(23314) Reimbursement 1 ";
    lines << "(22170) Sp. Deduction 1 (or State Tax)"
          << "(22180) Sp. Deduction 2 "
          << "(22105) Employee Medicare Withholding"
          << "(22115) Employer Medicare Share"
          << ""
          << "Expense Accounts (7xxxx-xx)"
          << "--------------------------------------------------"
          << "(77100) Payroll Expense "
          << "(77200) Employer(Company) FICA Exp "
          << "(77205) Employer(Company) Medicare ";
    return lines.join('\n');
}

}  // namespace

bool checkGL(DataSession& session, const QString& comp)
{
    const Record settings = session.table(install::table).read(1);
    const Table chart = session.table(gl::table);
    bool found = true;
    // The loop goes on after a missing account, so the user learns of all of them in one attempt.
    // An account that serves two settings is reported twice.
    for (const QString& glnum : accountsToCheck(settings)) {
        // A blank setting counts as missing without a look at the chart.
        if (!glnum.trimmed().isEmpty() && chart.find(gl::tag::gl, {comp, glnum})) continue;
        session.dialogs().warn(noGlMessage(glnum, isOn(settings, install::usepreded)));
        found = false;
    }
    return found;
}

// The settings are read once, so every posting of the run uses the same accounts and captions.
PayrollPostings::PayrollPostings(DataSession& session, const QString& comp, const QString& glChecking, QDate checkDate)
    : session_(session), comp_(comp), glChecking_(glChecking), checkDate_(checkDate),
      settings_(session.table(install::table).read(1))
{
}

// Takes one employee's share of a run that balances. With pay of 1000.00, federal tax of 100.00,
// FICA of 62.00 and Medicare of 14.50, the credits are 823.50 net plus 176.50 withheld, which meet
// the 1000.00 that goes into `totalPay_`. The company's own 62.00 and 14.50 are credited as well
// and met by the two expense debits. Nothing is written to the tables yet.
void PayrollPostings::post(const QString& number, const Record& employee, const Record& pending)
{
    const QString enumb = employee[emp::enumb];
    const bool deposit = number == depositNumber;
    // `chkprinted` and `dirdep` are always opposites, and the registers choose their rows by
    // `dirdep`. A row is kept even for a net pay of zero, though the posting below is then left
    // out.
    checks_.push_back(session_.table(payreg::table)
                          .blank()
                          .set(payreg::comp, comp_)
                          .set(payreg::number, enumb)
                          .set(payreg::chkno, number)
                          .set(payreg::name, employee[emp::ename])
                          .set(payreg::ckamt, pending[paqtrytd::tnetpay])
                          .set(payreg::chkprinted, flag::of(!deposit))
                          .set(payreg::dirdep, flag::of(deposit)));
    // Gives, for example, "CK#DD00000000 PR 00001" on a deposit advice, so advices are told apart
    // by the employee number.
    tranUpd(side::credit, glChecking_, pending[paqtrytd::tnetpay], "CK#" + number + " PR " + enumb, enumb);
    payToTran(pending);

    // Only `postRunTotals` uses these sums. They have to grow with each employee's credits, or the
    // run would not balance.
    totalPay_ += pending[paqtrytd::ttotpay];
    companyFica_ += pending[paqtrytd::tcomfica];
    companyMedicare_ += pending[paqtrytd::tcommed];
}

// Posts what is withheld from one employee and what the company owes on his pay. Amounts of zero
// are passed along freely, since `tranUpd` drops them.
void PayrollPostings::payToTran(const Record& pending)
{
    const QString enumb = pending[paqtrytd::tenumb];
    const auto credit = [&](const Column<QString>& account, const Decimal& amount, const QString& desc) {
        tranUpd(side::credit, settings_[account], amount, desc, enumb);
    };
    // The wording of these descriptions matters beyond the printout: where several kinds of amount
    // share an account, the description is what tells them apart.
    credit(install::empficagl, pending[paqtrytd::tempfica], "P/R Tot Employee FICA");
    credit(install::coficagl, pending[paqtrytd::tcomfica], "P/R Tot Employer FICA");
    credit(install::empmedgl, pending[paqtrytd::tempmed], "P/R Tot Emp'ee Medicare");
    credit(install::comedgl, pending[paqtrytd::tcommed], "P/R Tot Emp'er Medicare");
    credit(install::fedtaxgl, pending[paqtrytd::tfedtax], "P/R Tot Federal Tax");
    // The caption from the settings completes the description: a deduction headed "Union Dues" is
    // posted as "P/R Tot Union Dues".
    for (int n = 1; n <= 5; ++n)
        credit(*deductionAccounts[n - 1], pending[paqtrytd::tded[n]],
               "P/R Tot " + settings_[*deductionHeadings[n - 1]]);
    const bool preTax = isOn(settings_, install::usepreded);
    if (preTax) {
        credit(install::dedpre1gl, pending[paqtrytd::tdedpre1], "P/R Tot " + settings_[install::heddedpre1]);
        credit(install::dedpre2gl, pending[paqtrytd::tdedpre2], "P/R Tot " + settings_[install::heddedpre2]);
    }
    credit(install::spded1gl, pending[paqtrytd::tspded1], "P/R Tot " + settings_[install::hedspded1]);
    credit(install::spded2gl, pending[paqtrytd::tspded2], "P/R Tot " + settings_[install::hedspded2]);
    // The one debit among an employee's rows. A reimbursement is paid out to him rather than
    // withheld, so it sits opposite the credits.
    if (preTax)
        tranUpd(side::debit, settings_[install::dedreim1gl], pending[paqtrytd::treimbrs1],
                "P/R Tot " + settings_[install::hedreimb1], enumb);
}

void PayrollPostings::postRunTotals()
{
    // The flag is set before any work, so a second call returns at once and cannot double the
    // rows, even if the first ended in an exception.
    if (std::exchange(totalsPosted_, true)) return;
    // These debits belong to the run and not to one employee, hence the empty reference. They must
    // join `postings_` before the loop below writes it. If nobody was posted, all three are zero
    // and no row is made.
    tranUpd(side::debit, settings_[install::payexpgl], totalPay_, "P/R Tot Expenses", {});
    tranUpd(side::debit, settings_[install::coeficagl], companyFica_, "P/R Tot Emp'er FICA Exp", {});
    tranUpd(side::debit, settings_[install::coemedgl], companyMedicare_, "P/R Tot Emp'er Medi Exp", {});
    // Register and postings share the transaction and are committed after the last row, so that
    // neither table is filled without the other.
    Transaction writing{session_};
    Table checks = session_.table(payreg::table);
    for (const Record& row : checks_) checks.append(row);
    Table postings = session_.table(paytran::table);
    for (const Record& row : postings_) postings.append(row);
    writing.commit();
}

// Adds one row to the list in memory; the sign of `amount` is kept, so a negative credit stays on
// the credit side.
void PayrollPostings::tranUpd(const QString& cd, const QString& glnum, const Decimal& amount, const QString& desc,
                              const QString& reference)
{
    if (amount.isZero()) return;
    // A long caption can make the description wider than its column, so it is cut to the column's
    // width.
    postings_.push_back(session_.table(paytran::table)
                            .blank()
                            .set(paytran::tcd, cd)
                            .set(paytran::tglnum, glnum)
                            .set(paytran::tgltranamt, amount)
                            .set(paytran::tdesc, desc.left(paytran::tdesc.width))
                            .set(paytran::tcomp, comp_)
                            .set(paytran::treference, reference)
                            .set(paytran::ttrandt, checkDate_));
}

// Takes in all rows, whatever their company. Debits of 1076.50 against credits of 1076.50 give
// zero; with a credit of 62.00 gone the result would be 62.00. An empty table gives zero as well,
// so zero does not show that a run is there.
Decimal payTranImbalance(DataSession& session)
{
    Decimal balance;
    session.table(paytran::table).scan([&](const Record& row) {
        balance += row[paytran::tcd] == side::debit ? row[paytran::tgltranamt] : -row[paytran::tgltranamt];
    });
    return balance;
}

namespace {

// Prints one of the two registers; `deposits` picks both the title and the rows.
class RegisterPrinter {
public:
    RegisterPrinter(OldPrint& oprint, const QString& comp, QDate checkDate, bool deposits)
        : oprint_(oprint), comp_(comp), checkDate_(checkDate), deposits_(deposits)
    {
    }

    void heading()
    {
        const std::optional<CompanyHeading> company = findCompanyHeading(oprint_.session(), comp_);
        oprint_.center(company ? company->name.trimmed() : "Company Not Found", 80);
        if (deposits_)
            oprint_.line().at(22, "PAYROLL DIRECT DEPOSIT CHECK REGISTER");
        else
            oprint_.line().at(31, "PAYROLL CHECK REGISTER");
        oprint_.line()
            .at(32, "Check Date:")
            .at(44, checkDate_.toString("MM/dd/yyyy"))
            .at(79, "PAGE")
            .at(84, QString::number(oprint_.page));
        const QString rule = "    " + QString(80, '-');
        oprint_.line(rule);
        oprint_.line("    CHK NO      EMPLOYEE NAME                                  AMOUNT   ** REMARK **");
        oprint_.line(rule);
    }

    void body()
    {
        // The picture is 12 characters wide, the same as the line of equals signs under the total.
        constexpr char picture[] = "#####,###.##";
        const QString remark(12, '_');
        Decimal total;
        // Forms with no net pay have a register row but are not listed.
        for (const Record& row : oprint_.session().select(
                 payreg::table, payreg::comp == comp_ && payreg::dirdep == flag::of(deposits_) && payreg::ckamt > 0,
                 {payreg::comp, payreg::number})) {
            // `payreg::number` is the employee's number; the check number is in `chkno`. Employees
            // whose number starts with 9999 are left out of the list and of the total alike.
            if (row[payreg::number].startsWith("9999")) continue;
            oprint_.pageRegChk(1);
            const QString name = row[payreg::name];
            // A name cut to 35 characters from column 23 stops just short of column 58, where the
            // amounts start.
            oprint_.line()
                .at(5, row[payreg::chkno])
                .at(17, row[payreg::number])
                .at(23, deposits_ ? name.left(35) : name.trimmed());
            oprint_.line().at(58, transform(row[payreg::ckamt], picture)).at(73, remark);
            total += row[payreg::ckamt];
        }
        oprint_.line();
        oprint_.line().at(48, "TOTAL -->").at(58, transform(total, picture)).at(73, remark);
        oprint_.line().at(58, QString(12, '='));
    }

private:
    OldPrint& oprint_;
    QString comp_;
    QDate checkDate_;
    bool deposits_;
};

}  // namespace

void offerPayrollRegisters(OldPrint& oprint, const QString& comp, QDate checkDate, bool checks, bool deposits)
{
    // `false` comes first, so the check register is offered before the one of the deposits.
    for (const bool ofDeposits : {false, true}) {
        if (!(ofDeposits ? deposits : checks)) continue;
        RegisterPrinter printer(oprint, comp, checkDate, ofDeposits);
        // The callbacks hold `printer` by reference, and it ends with this turn of the loop, so
        // they may be called only while `offerRegister` is running.
        offerRegister(oprint, {.name = ofDeposits ? "Direct Deposit Register" : "Check Register",
                               .warnsOfChecks = !ofDeposits,
                               .heading = [&] { printer.heading(); },
                               .body = [&] { printer.body(); },
                               .reminder = "Please make sure you don't still have checks in printer.",
                               .fileName = ofDeposits ? "Payroll Direct Deposit Register" : "Payroll Check Register"});
    }
}

}  // namespace talvo
