/*
 * Prints what a statement update posts: a line for each ledger leg, a balance for each owner and a
 * closing summary by account. begin picks printer or screen and has to come first. leg prints and
 * also adds to three sums, those of its role, the grand totals and ownerBalance_, which endOwner
 * prints and clears. finish may change the output device, then prints the summary from the
 * collected sums and closes. Room is asked of pageChk before lines are printed, and prtHed is the
 * heading that the printing object calls back.
 */
#include "books/statements/update_listing.h"

#include "base/dates.h"
#include "base/picture.h"
#include "base/text.h"
#include "catalogue/codes.h"
#include "catalogue/install.h"

namespace talvo {
namespace {

constexpr int pageWidth = 80;
const QString amountPicture = "###,###,###.##";
// As wide as the 13 dashes over each amount column of the summary, so the two must change
// together.
const QString totalPicture = "##,###,###.##";

// The account takes 6 places and the label 23 with its indent, which matches the 8 and 20 dashes
// of the rule and the blanks after them. A credit of 70 and a debit of 100 print as -70, 100 and
// 30.
QString summaryLine(const QString& glnum, const QString& label, const Decimal& credit, const Decimal& debit)
{
    return padRight(glnum, 6) + padRight("   " + label, 23) + " " + transform(-credit, totalPicture) + " " +
           transform(debit, totalPicture) + " " + transform(debit - credit, totalPicture);
}

QString nettingNote(const QString& nettedOut)
{
    if (nettedOut == netting::combined) return "   (OWNER NETTED BY COMBINING ALL UNITS)";
    if (nettedOut == netting::eachUnit) return "   (OWNER NETTED ON EACH UNIT INDIVIDUALLY)";
    return nettedOut == netting::none ? "   (OWNER WAS *NOT* NETTED)" : "";
}

}  // namespace

// The accounts come from the request, from fixed codes and from the installation's settings. Their
// order here is also the order of the rows in the summary.
UpdateListing::UpdateListing(DataSession& session, Printers& printers, const StatementUpdate& update)
    : update_(update), oprint_(session, printers), roles_{{
                                                       {update.request.glprepay, "Prepayment"},
                                                       {account::suspense, "Suspense Revenue"},
                                                       {account::minimumCheck, "Minimum Check W/H"},
                                                       {account::federalWithholding, "Federal Backup W/H"},
                                                       {account::stateWithholding, "State Tax Withhold"},
                                                       {update.settings[install::ok_nr_gl], "OK Non-Res St Tax WH"},
                                                       {update.settings[install::nm_nr_gl], "NM Non-Res St Tax WH"},
                                                       {update.settings[install::ok_pt_gl], "OK Pass Th St.Tax WH"},
                                                       {account::receivable, "Accounts Receivable"},
                                                       {update.request.glcash, "Revenue Checks"},
                                                       {update.request.gljiboff, "JIB Billing Offset"},
                                                       {update.request.glrevoff, "Revenue Distr Offset"},
                                                   }}
{
    // The heading callback set here holds this object's address, so the listing must stay where it
    // was built for as long as it prints.
    oprint_.title = "Operating Statement Update";
    oprint_.prthed = [this] { prtHed(); };
}

// The printer is used from the start only when both prtout and prtgl are set; otherwise the
// listing goes to the display. False means that the printer could not be set up, and nothing has
// been listed then.
bool UpdateListing::begin()
{
    const UpdateRequest& request = update_.request;
    if (!request.prtout || !request.prtgl)
        oprint_.setupDisplay();
    else if (!oprint_.setupPrinter())
        return false;
    oprint_.pageChk(OldPrint::newPage);
    if (request.prtout) conditions("This Update is for Op. Statements printed on ");
    return true;
}

void UpdateListing::heading(const QString& text)
{
    // Two lines are asked for, so that the blank line and its heading stay on one page.
    oprint_.pageChk(2);
    oprint_.line().line(text);
}

void UpdateListing::line(const QString& text)
{
    oprint_.pageChk(1);
    oprint_.line(text);
}

void UpdateListing::amount(const QString& label, const Decimal& amount, int labelWidth)
{
    // leftJustified does not cut, so a label longer than labelWidth is printed whole and pushes
    // the amount to the right.
    line(label.leftJustified(labelWidth) + transform(amount, amountPicture));
}

void UpdateListing::amountIfAny(const QString& label, const Decimal& figure)
{
    if (figure != 0) amount(label, figure);
}

void UpdateListing::leg(Role role, const QString& cd, const Decimal& amount, const QString& desc)
{
    const bool isDebit = cd == side::debit;
    RoleTotal& total = totalOf(role);
    (isDebit ? total.debit : total.credit) += amount;
    (isDebit ? debits_ : credits_) += amount;
    // Debits count as positive, so an owner whose documents all balance ends with an ownerBalance_
    // of zero.
    const Decimal withSign = isDebit ? amount : -amount;
    ownerBalance_ += withSign;
    line((isDebit ? "Debit  " : "Credit ") + total.glnum + " for     " + transform(withSign, amountPicture) + "  " +
         desc);
}

// Takes a reversal out of both sides and leaves the net as it was. With 100 credited to a
// withholding account and 20 debited back, an amount of 20 turns credit 100, debit 20 into credit
// 80, debit 0: still -80.
void UpdateListing::countAsReversal(Role withholding, const Decimal& amount)
{
    for (const Role role : {withholding, Role::RevenueOffset}) {
        totalOf(role).debit -= amount;
        totalOf(role).credit -= amount;
    }
}

void UpdateListing::endOwner(const QString& nettedOut)
{
    oprint_.pageChk(2);
    // The exchange also resets the balance, without which the next owner would start with this
    // one's.
    oprint_.line(" Total Debits+Credits" + transform(std::exchange(ownerBalance_, 0), totalPicture) +
                 nettingNote(nettedOut));
    oprint_.line(QString(53, '-'));
}

void UpdateListing::finish()
{
    // In this case begin had sent the listing to the display, and only the summary is wanted on
    // paper. The page count starts again there, and the conditions are printed because begin left
    // them out.
    if (!update_.request.prtout && update_.request.prtgl) {
        oprint_.close();
        if (oprint_.setupPrinter()) {
            oprint_.page = 0;
            oprint_.pageChk(OldPrint::newPage);
            conditions("Update completed for Op. Stmts. printed on ");
        } else {
            oprint_.setupDisplay();  // The summary cannot be had again, so it is shown at least.
        }
    }
    summary();
    oprint_.close();
}

void UpdateListing::prtHed()
{
    const QString month = update_.prodMonth.isEmpty() ? "" : "  Prod Month:" + update_.prodMonth;
    // The month is padded even when it is empty, which keeps the page number in the same column.
    oprint_.line("OPERATING STATEMENT UPDATE  Date:" + dateText(update_.request.trandate) + padRight(month, 23) +
                 "Page" + str(oprint_.page, 5));
    oprint_.line();
    // Counts the heading and the blank line just printed, so a change to the number of heading
    // lines must be made here too.
    oprint_.linecnt = 2;
}

void UpdateListing::conditions(const QString& opening)
{
    oprint_.pageChk(2);
    oprint_.center(opening + update_.run.runDate + " at " + update_.run.runTime, pageWidth);
    oprint_.center("for below conditions", pageWidth);
    for (const QString& text : update_.run.filterLines("            Stmt. Type      ")) line(text);
}

void UpdateListing::summary()
{
    int lines = 15;
    // Each of these three accounts asks for one line more if it has a credit, as the comparison
    // adds 1 or 0: credits in two of them make 17.
    for (const Role role : {Role::OkNonResident, Role::NmNonResident, Role::OkPassThrough})
        lines += totalOf(role).credit != 0;
    // Asked for in one go, before the first line, because the rows below are printed without a
    // page check of their own.
    oprint_.pageChk(lines);

    const QString rule = "-------- -------------------- ------------- ------------- -------------";
    oprint_.line().center("G/L ACCOUNTS SUMMARY", pageWidth).line();
    oprint_.line("G/L NO.  DESCRIPTION                 CREDIT         DEBIT    G/L TOTALS").line(rule);
    for (const RoleTotal& total : roles_) {
        if (total.debit != 0 || total.credit != 0)
            oprint_.line(summaryLine(total.glnum, total.label, total.credit, total.debit));
    }
    // The totals are those that leg collected, not a sum over the rows above.
    oprint_.line(rule).line(summaryLine("TOTALS", "", credits_, debits_));
}

}  // namespace talvo
