// One unit on an owner's statement: its postings by account, the totals of its categories, and how it comes out.
#include "base/dates.h"
#include "base/picture.h"
#include "books/statements/statement_pages.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"

namespace talvo {
namespace {

using enum Prt::TableKind;
using enum StatementOption;

/// Takes the lines of the first category off the front of `lines`.
std::span<const SharedPosting> takeCategory(std::span<const SharedPosting>& lines)
{
    // Needs at least one line, and postings of a category standing together: a category that came
    // back later would be taken as a second one.
    const int category = lines.front().posting->category;
    const auto end = std::ranges::find_if(lines, [&](const auto& line) { return line.posting->category != category; });
    const std::span taken(lines.begin(), end);
    lines = lines.subspan(taken.size());
    return taken;
}

// Tells whether the description already speaks of the volume, by a word of measure or by the whole
// number itself, so that revenueRow need not print it again. With a volume of 250, "SALE 250" is
// enough.
bool statesItsVolume(const QString& desc, const Decimal& volume)
{
    for (const char16_t* word : {u"MMBTU", u"MCF", u"BBL", u"VOL", u"GROSS"})
        if (desc.contains(QStringView(word), Qt::CaseInsensitive)) return true;
    return !volume.isZero() && desc.contains(QString::number(volume.toInt()));
}

/// What stands before the label of a total that is invoiced. The net revenue's has a second, short line.
QString invoicePrefix(const QString& neginv, bool secondLine = false)
{
    if (neginv.isEmpty()) return {};
    return "Invoice: " + neginv + QString("&nbsp;").repeated(40) + "\r\n" +
           (secondLine ? "&nbsp;&nbsp;&nbsp;\r\n" : "");
}

}  // namespace

// Relies on the revenue categories coming before the expense groups. Revenue is taken off the
// front of the lines first, its totals follow, and what is left goes out as expenses, one category
// at a time.
void StatementPages::writeUnit(const UnitStatement& unit)
{
    // A unit without postings has only a suspense release to show, so it gets a short block in
    // place of the heading and details.
    if (unit.lines.empty()) {
        susp_Rel(unit);
        return unitTot(unit);
    }
    unitHeading(unit);
    Lines rest = unit.lines;
    // Only the first category stands right under the unit heading, so only it starts without a
    // blank row.
    for (bool first = true; !rest.empty() && rest.front().posting->category < firstExpenseGroup; first = false)
        details(takeCategory(rest), first);
    // A release is normally a row of the revenue totals. Without revenue those are not written, so
    // it needs a block of its own.
    if (unit.hasRevenue())
        revenueTotals(unit);
    else if (!unit.netrelamt.isZero())
        releaseBeforeExpenses(unit);
    while (!rest.empty()) expenses(takeCategory(rest));
    unitTot(unit);
}

void StatementPages::unitHeading(const UnitStatement& unit)
{
    const int headingLines = has(HeadingOnFirstPageOnly) && page_ > 1 ? 7 : 21;
    // Nothing is written here: the full count leaves the page turn to the next pageChk1, even when
    // no heading row follows.
    if (run_.perpage && linecnt_ > headingLines) linecnt_ = fullPage;
    const auto heading = [&](const Decimal& height, const Prt::Cell& cell) {
        pageChk1(height);
        oprt_.startTable(Standard);
        oprt_.row({cell});
        oprt_.endTable();
    };
    if (has(UnitNumber) || has(UnitName)) heading(1.051_d, {R"(CLASS="newunit")", unitLine(unit)});
    if (!isStatementRun())
        heading(1, {{}, "Suspense Detail From " + dateText(unit.begdate) + " To " + dateText(unit.enddate)});
}

QString StatementPages::unitLine(const UnitStatement& statement) const
{
    // The unit's row can be missing, and its fields are then empty. The number comes from the
    // statement, so it can still be shown.
    const auto field = [&](const Column<QString>& column) {
        return statement.unit ? typed((*statement.unit)[column].trimmed()) : QString();
    };
    QString html = "Unit: ";
    if (has(UnitNumber)) html += bold(typed(statement.number));
    if (has(UnitName)) html += " " + bold(statement.unit ? field(unit::name) : "Unit Not in Unit File!");
    if (has(UnitName) && has(CountyAndState)) html += " -" + bold(" " + field(unit::county) + ", " + field(unit::st));
    if (statement.owntyp == ownerType::royalty) html += " (Royalty)";
    if (statement.owntyp == ownerType::overriding) html += " (Override)";
    if (statement.owntyp == ownerType::working) html += " (Working Int)";
    return html;
}

// Serves revenue and expenses alike, and tells them apart by the category of each posting. It
// closes the table that it leaves open between rows.
void StatementPages::details(Lines lines, bool followsHeading)
{
    QString account;
    for (const SharedPosting& line : lines) {
        // The flag is used up by the first line even when that line is not listed, so an account
        // heading after it is spaced.
        const bool spaced = !std::exchange(followsHeading, false);
        // Unlisted postings are left out of the rows only; expenses() still counts them in its
        // totals.
        if (!line.isListed) continue;
        const UnitPosting& posting = *line.posting;
        // The exchange comes first in the condition, so the account is followed even when neither
        // option asks for a heading.
        if (std::exchange(account, posting.glnum) != posting.glnum && (has(AccountNumber) || has(AccountDescription)))
            accountHeading(posting, spaced);
        pageChk1(1);
        // Rows of one account share a table. accountHeading closes it, and the next row opens a
        // new one here, after the page check.
        if (!oprt_.openTable()) oprt_.startTable(Detail);
        if (posting.category >= firstExpenseGroup) {
            expenseRow(line);
        } else {
            revenueRow(line);
            if (has(OwnerVolume)) volumeRow(line);
        }
    }
    oprt_.endTable();
}

void StatementPages::accountHeading(const UnitPosting& posting, bool spaced)
{
    // The heading is a table of its own, so the detail rows before it must be closed off first.
    oprt_.endTable();
    pageChk1(Prt::rowHeight(format_.cborderdetail));
    oprt_.startTable(Standard);
    if (spaced) {
        pageChk1(1);
        oprt_.row({{{}, "&nbsp;"}});
    }
    QString html;
    if (has(AccountNumber)) html += "<I>" + typed(posting.glnum) + "</I>&nbsp;";
    if (has(AccountDescription)) html += bold("<I>" + typed(posting.gdesc) + "</I>");
    oprt_.row({{R"(CLASS="gl")", html}});
    oprt_.endTable();
}

void StatementPages::expenseRow(const SharedPosting& line)
{
    const Record& row = line.posting->row;
    const bool described = has(UserDescription);
    // Blanks as wide as a name keep the descriptions of a statement in one column, with names or without.
    constexpr int nameWidth = 17;
    // The width of 17 is the two blanks before a name plus the 15 to which getRefName pads it.
    // Without descriptions no name is looked up.
    const QString reference = !described        ? QString()
                              : has(VendorName) ? "  " + typed(getRefName(row))
                                                : QString(nameWidth, ' ');
    oprt_.rowDetailItemGL7(described ? typed(row[tran::desc].trimmed()) : "", reference, line.percent,
                           asExpense(line.posting->tamount), asExpense(line.osamt));
}

// Answers the name behind a posting's reference, padded for expenseRow. Each pair of type and
// reference is looked up once and then remembered. The company is not part of the key, because
// every lookup uses the run's.
QString StatementPages::getRefName(const Record& posting)
{
    const QString typ = posting[tran::typ];
    const QString reference = posting[tran::reference];
    if (const auto known = referenceNames_.constFind(typ + ':' + reference); known != referenceNames_.cend())
        return *known;

    const auto nameIn = [&](const TableDef& table, const Condition& key, const Column<QString>& name) {
        const std::optional<Record> row = session_.locate(table, key && !Condition::deleted());
        return row ? (*row)[name] : QString();
    };
    const QString& comp = run_.mcompnum;
    QString name;
    // Owners and customers share a table, where the same number may stand under either code, so
    // the type must match too.
    if (typ == source::owner || typ == source::customer)
        name = nameIn(cust::table, cust::comp == comp && cust::number == reference && cust::code == typ, cust::name);
    else if (typ == source::vendor)
        name = nameIn(vendor::table, vendor::comp == comp && vendor::number == reference, vendor::name);
    else if (typ == source::employee)
        name = nameIn(emp::table, emp::comp == comp && emp::enumb == reference, emp::ename);
    constexpr int width = 15;
    // A reference that is not found, or a type without a table here, is remembered as blanks, so
    // it is not searched for again.
    return referenceNames_[typ + ':' + reference] = padRight(name, width);
}

void StatementPages::revenueRow(const SharedPosting& line)
{
    const Record& row = line.posting->row;
    const Decimal volume = row[tran::produnits];
    QString desc = has(UserDescription) ? row[tran::desc] : "";
    QString production;
    // The volume is added only beside a description that is shown and does not state it already.
    if (has(UserDescription) && !volume.isZero() && !statesItsVolume(desc, volume)) {
        const Decimal price = row[tran::uprice];
        const QString quantity = transform(volume, "########.##");
        production = quantity + (price.isZero() ? "" : " @" + transform(price, "###.##"));
        constexpr int roomBesideVolume = 20;
        // A description of 20 characters still shares the row with its volume; one of 21 does not.
        if (desc.size() > roomBesideVolume) {
            // The description goes on a line of its own, and the volume on the next stands where the others do.
            pageChk1(1);
            pageChk1(1);
            // The exchange empties the description, so the row below carries only the volume and
            // the amounts.
            oprt_.rowDetailItemDescOnly(typed(std::exchange(desc, {})));
            // Both forms come to the same width when the pictures are filled: 2 + 11 + 2 + 6 = 21
            // with a price, 3 + 11 + 7 = 21 without.
            production = price.isZero() ? "   " + quantity + QString(7, ' ') : "  " + production;
        }
    }
    oprt_.rowDetailItem(typed(desc), production, line.percent, line.posting->tamount, line.osamt);
}

void StatementPages::volumeRow(const SharedPosting& line)
{
    const Record& row = line.posting->row;
    const Decimal volume = row[tran::produnits];
    const QString prod = row[tran::prod];
    // Only oil and gas have a measure here; other products get no row, and no line is reserved for
    // them.
    if (volume.isZero() || (prod != product::oil && prod != product::gas)) return;
    QString measure = prod == product::gas ? " MCF" : " BBL";
    if (format_.baltdetaillayout && row[tran::desc].contains("DTH")) measure = " DTH";
    pageChk1(1);
    // The percentage is a fraction at this point: 1,000 MCF at 0.125 is stated as 125 MCF for the
    // owner.
    oprt_.rowDetailItemDescOnly(oprt_.money(volume).trimmed() + measure + typed(" x Int. -> ") +
                                oprt_.money(volume * line.percent).trimmed() + measure);
}

void StatementPages::revenueTotals(const UnitStatement& unit)
{
    const Withholding& withheld = unit.withheld;
    const auto rowIfAny = [&](const char* label, const Decimal& amount) {
        if (!amount.isZero()) oprt_.rowCatTot(label, amount);
    };
    oprt_.startTable(Standard);
    // With nothing withheld, one row can carry both the unit's revenue and what goes to suspense.
    // Otherwise the taxes have to stand between the two, so the amount to suspense gets its own
    // row after them.
    if (unit.ownsusp && withheld.total().isZero()) {
        oprt_.rowCatTot("Net Revenue Suspense This Unit", unit.unitrev, unit.nettosus);
    } else if (unit.ownsusp || has(RevenueSubtotals)) {
        oprt_.rowCatTot(invoicePrefix(unit.neginv, true) + "Net Revenue This Unit", unit.unitrev,
                        unit.ostotrev + unit.ostottax);
        // Taxes are held as positive amounts and shown negated, as deductions from the net revenue
        // above: 5.00 withheld is printed as -5.00.
        rowIfAny("Fed. Backup Withheld This Unit", -withheld.mbwhdamt);
        rowIfAny("State Tax Withheld This Unit", -withheld.mtwhdamt);
        rowIfAny("OK Non-Resident State Tax Withheld This Unit", -withheld.nnonrsttaxg);
        rowIfAny("NM Non-Resident State Tax Withheld This Unit", -withheld.nnonrsttaxn);
        rowIfAny("OK Pass Through Entity State Tax Withheld This Unit", -withheld.npasthsttax);
        if (unit.ownsusp) oprt_.rowCatTot("Amount To Suspense This Unit", unit.nettosus);
    }
    // Stands outside the choice above, so a release is shown even when revenue subtotals are
    // switched off.
    rowIfAny("Suspense Release This Unit", unit.netrelamt);
    oprt_.endTable();
}

void StatementPages::releaseBeforeExpenses(const UnitStatement& unit)
{
    oprt_.startTable(Standard);
    // Carries the invoice number that revenueTotals would otherwise have shown.
    oprt_.rowCatTot(invoicePrefix(unit.neginv) + "Suspense Release This Unit", unit.netrelamt);
    for (const auto& [label, amount] : {std::pair("State Tax Withheld", unit.withheld.mtwhdamt),
                                        {"OK Non-Resident State Tax Withheld", unit.withheld.nnonrsttaxg},
                                        {"NM Non-Resident State Tax Withheld", unit.withheld.nnonrsttaxn},
                                        {"OK Pass Through Entity State Tax Withheld", unit.withheld.npasthsttax}})
        if (!amount.isZero()) oprt_.rowCatTot(label, amount);
    oprt_.endTable();
}

// Needs at least one line, which takeCategory ensures, as the heading is taken from the first. The
// category heading stands directly above the details, so they start unspaced.
void StatementPages::expenses(Lines lines)
{
    const QString heading = title(lines.front().posting->category);
    oprt_.tableCatHead(heading);
    details(lines, true);
    if (!has(ExpenseGroupSubtotals)) return;

    Decimal cattot, oscattot;
    for (const SharedPosting& line : lines) {
        cattot += line.posting->tamount;
        oscattot += line.osamt;
    }
    pageChk1(1.510_d);
    oprt_.startTable(Standard);
    oprt_.rowCatTotDes("Total " + heading, asExpense(cattot), asExpense(oscattot));
    oprt_.endTable();
}

void StatementPages::susp_Rel(const UnitStatement& unit)
{
    // Unlike unitHeading, this asks for a new page however little the current one holds.
    if (run_.perpage) linecnt_ = fullPage;
    pageChk1(2);
    oprt_.startTable(Standard);
    oprt_.row({{{}, unitLine(unit)}});
    oprt_.endTable();
    pageChk1(1);
    if (!unit.neginv.isEmpty()) oprt_.line("INVOICE: " + unit.neginv);
    oprt_.startTable(Standard);
    oprt_.row({{R"(ALIGN="RIGHT" WIDTH="68%")", bold("Suspense Release This Unit")},
               {R"(ALIGN="RIGHT" WIDTH="32%" COLSPAN="2")", bold(oprt_.money(unit.netrelamt) + "&nbsp;")}});
    oprt_.endTable();
}

void StatementPages::unitTot(const UnitStatement& unit)
{
    const bool showsExpenses = has(ExpenseSubtotals) && !unit.ostotexp().isZero();
    // A balance that is not netted is shown only if the run lists balances.
    const bool showsBalance = !unit.unitbalfwd.isZero() && (run_.listbal || unit.netsBalance());
    // The interest is read only when the run nets at all, and must then be there.
    const bool mayNet = run_.donetout && (*unit.interest)[doi::netoutdoi] == flag::yes;
    const bool hasComments = unit.unit && !isBlank((*unit.unit)[unit::comment1] + (*unit.unit)[unit::comment2]);
    // The heading is settled before any row is written, so these conditions have to be kept in
    // step with the rows below.
    if (!unit.invnum.isEmpty() || showsExpenses || unit.osnetrev() > 0 || showsBalance || mayNet || hasComments) {
        pageChk1(Prt::rowHeight(format_.cborderunittothead));
        oprt_.line(R"(<TABLE CLASS="heading"><TR>)");
        oprt_.coloredCell(R"(TH CLASS="unittot")", format_.unitTotalHeading, "Unit Total");
        oprt_.line("</TR></TABLE>");
    }
    if (showsExpenses) expenseTotal(unit);

    oprt_.startTable(Standard);
    if (unit.preused > 0) {
        oprt_.rowUnitTot2("Pre-Payment Applied This Unit", unit.preused);
        // With 500 prepaid and 200 of it applied, 300 remains.
        oprt_.rowUnitTot2("Pre-Payment Remaining After This Run", unit.prepay - unit.preused);
    }
    if (showsBalance) {
        // The sign is told by the label, a positive balance being owed by the owner, so the amount
        // itself is printed without one.
        const QString hedtot = unit.unitbalfwd > 0 ? "Prior Balance Due This Unit" : " Prior Credits This Unit";
        oprt_.rowUnitTot2((unit.netsBalance() ? "" : "(NOT NETTED) ") + hedtot, unit.unitbalfwd.abs());
    }
    unitOutcome(unit);
    oprt_.endTable();
    if (hasComments && isStatementRun()) unitComments(*unit.unit);
    pageChk1(1);
    oprt_.line("<BR>");
}

void StatementPages::expenseTotal(const UnitStatement& unit)
{
    // Expenses are held as negative amounts, so a share above zero is a credit. The owner's sign
    // decides for the gross amount too, which keeps both columns under one label.
    const bool isCredit = unit.ostotexp() > 0;
    const QString label = isCredit ? "Total Credit This Unit" : "Total Expenses This Unit";
    const Decimal gross = isCredit ? unit.unitexp : asExpense(unit.unitexp);
    const Decimal share = isCredit ? unit.ostotexp() : asExpense(unit.ostotexp());
    pageChk1(Prt::rowHeight(format_.cborderunittothead));
    oprt_.startTable(Standard);
    if (unit.invnum.isEmpty())
        oprt_.rowUnitTot3(label, gross, share);
    else
        oprt_.rowUnitTot4("Invoice:  " + unit.invnum, label, gross, share);
}

void StatementPages::unitOutcome(const UnitStatement& unit)
{
    // The amount due is negative when the owner owes. With 300 to pay out and -120 due, netting
    // leaves one row, 180 to receive; without netting there are two, 300 to receive and 120 owed.
    // With 100 and -120, netting gives 20 owed.
    const bool netted = unit.code != netting::none;
    const Decimal received = netted ? unit.tochk + unit.amtdue : unit.tochk;
    const Decimal owed = netted ? -received : -unit.amtdue;
    if (received > 0 && isStatementRun()) oprt_.rowUnitTot2("Amount You Receive This Unit", received);
    if (received > 0 && distribution_.reptype() == ReportType::ReleasedSuspense)
        oprt_.rowUnitTot2("Suspense Released This Unit", received);
    if (owed > 0) oprt_.rowUnitTot2("Amount You Owe This Unit", owed);
    if (unit.creditexp > 0) oprt_.rowUnitTot2("Credit To You This Unit", unit.creditexp);
}

void StatementPages::unitComments(const Record& row)
{
    const QString border = QString(R"( STYLE="border:%1px solid")").arg(format_.cborderunitcomments);
    // The row holds two comments, one under the other, hence the extra line.
    pageChk1(Prt::rowHeight(format_.cborderunitcomments) + 1);
    oprt_.startTable(Standard);
    oprt_.row({{R"(WIDTH="10%")" + border, bold("Unit Comments:")},
               {R"(WIDTH="90%")" + border, typed(row[unit::comment1]) + "<BR>" + typed(row[unit::comment2])}});
    oprt_.endTable();
}

}  // namespace talvo
