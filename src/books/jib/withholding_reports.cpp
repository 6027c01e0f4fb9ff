/*
 * Prints two kinds of withholding report. `prtaxwhd` lists owners and vendors with their federal
 * and state amounts, while `oktaxown` and `oktaxco` use a shared `StateTaxForm` to print one
 * state's tax, either a page for each owner or a single company list. The state forms work the
 * revenue back from the tax and the rate in the settings. Each report installs its heading in
 * `prthed` before it asks for a new page, and the heading sets `linecnt` itself.
 */
#include "books/jib/withholding_reports.h"

#include "base/dates.h"
#include "base/picture.h"
#include "books/masters/on_file.h"
#include "catalogue/accounts.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr int pageWidth = 80;

void withholdingHeading(OldPrint& oprint, const QString& company, const QString& party)
{
    oprint.line();
    oprint.center(company, pageWidth);
    oprint.center("FEDERAL BACKUP & STATE TAX WITHHOLD REPORT", pageWidth)
        .at(71, "PAGE " + QString::number(oprint.page));
    oprint.center("------- ------ - ----- --- -------- ------", pageWidth);
    oprint.center(dateText(oprint.session().today()), pageWidth).line();
    oprint.line(party).at(32, "Print ").at(40, "Fed. Backup Withheld").at(62, "State Tax Withheld");
    oprint.line("Number & Name").at(32, "1099's").at(40, "Rate     YTD Amount").at(62, " W/H    YTD Amount");
    oprint.line(QString(29, '-')).at(32, QString(6, '-')).at(40, QString(20, '-')).at(62, QString(18, '-'));
    // The heading's nine lines, counting the blank ones at the top and after the date.
    oprint.linecnt = 9;
}

/// One company's owners or vendors, which have these columns alike.
void printWithholding(OldPrint& oprint, const Cursor& rows, const QString& party)
{
    // Returns before a page is begun, which lets `prtaxwhd` tell from the page number that nothing
    // was printed.
    if (rows.empty()) return;
    const auto money = [](const Decimal& amount) { return transform(amount, "##,###,###.##"); };
    // `party` and the company name are copied into the callback because it stays installed after
    // this function returns. The name is looked up once, from the first row, so the rows must
    // belong to one company.
    oprint.prthed = [&oprint, party, company = onFile(oprint.session(), rows[0][cust::comp]).name] {
        withholdingHeading(oprint, company, party);
    };
    oprint.pageChk(OldPrint::newPage);
    for (const Record& row : rows) {
        oprint.pageChk(1);
        // The name starts at 7 and is cut to 25 characters, so it ends before the 1099 column.
        LineText& line = oprint.line(row[cust::number]).at(7, row[cust::name].left(25)).at(34, row[cust::prt1099]);
        line.at(40, transform(row[cust::bwhdrate], "##.##") + "%").at(47, money(row[cust::bwhdamt]));
        line.at(64, row[cust::taxwhd]).at(67, money(row[cust::taxwhdamt]));
    }
    oprint.line().at(47, "  -----------").at(67, "  -----------");
    oprint.line().at(37, "Total -->").at(47, money(rows.sum(cust::bwhdamt))).at(67, money(rows.sum(cust::taxwhdamt)));
}

// Answers a blank row when the settings table is empty, so callers can read columns without a
// check.
Record settingsOf(DataSession& session)
{
    const Table table = session.table(install::table);
    return table.first().value_or(table.blank());
}

Decimal rateOf(const Record& settings, StateTax kind)
{
    // Indexed by the value of `kind`, so the order here must match the order of `StateTax`. `at`
    // throws for a value past the end.
    static constexpr std::array rates{install::nonrrateg, install::pasthrate, install::nonrraten, install::twhdrate};
    return settings[rates.at(static_cast<size_t>(kind))];
}

/// What the owners' pages and the company's list have in common.
class StateTaxForm {
public:
    // Rate and company are read once, for the whole report. `request` is kept by reference and
    // must outlive the form.
    StateTaxForm(OldPrint& oprint, const StateTaxRequest& request)
        : oprint_(oprint), request_(request), rate_(rateOf(settingsOf(oprint.session()), request.kind)),
          company_(findCompanyHeading(oprint.session(), request.params.comp).value_or(notFound()))
    {
    }
    // The headings in `oktaxown` and `oktaxco` refer to the form, so they must not stay installed
    // after it is gone.
    ~StateTaxForm() { oprint_.prthed = {}; }

    void heading();
    void columnHeads();
    /// Answers the revenue on which the tax was withheld.
    Decimal detail(const Record& owner);
    void amounts(const QString& text, const Decimal& revenue, const Decimal& tax);
    void closingText();

private:
    // Stands in for a company that is not on file, so the form still prints and shows what is
    // lacking. State and zip are not filled in.
    static CompanyHeading notFound()
    {
        const QString text = "Not Found";
        return {.name = text, .add1 = text, .add2 = text, .city = text, .id = text, .phone = text};
    }
    QString title() const;

    OldPrint& oprint_;
    const StateTaxRequest& request_;
    const Decimal rate_;
    const CompanyHeading company_;
};

QString StateTaxForm::title() const
{
    const QString nonResident = " Tax Commission Form - Non Resident";
    switch (request_.kind) {
    case StateTax::Oklahoma: return "OK" + nonResident;
    case StateTax::OklahomaPassThrough: return "OK" + nonResident + " Pass Through Entity";
    case StateTax::NewMexico: return "NM" + nonResident;
    case StateTax::Other: break;
    }
    return "Other State Tax Report";
}

void StateTaxForm::heading()
{
    // Dashes replace the letters and leave the spaces, so the underline follows the words of
    // whichever title is chosen.
    QString underline = title();
    for (QChar& letter : underline)
        if (letter != ' ') letter = '-';
    // Always twelve lines: an empty `add2` is still printed as a line, and the line counts set by
    // the callers depend on a fixed height.
    const QStringList lines{company_.name,
                            company_.add1,
                            company_.add2,
                            company_.city + ", " + company_.state + "  " + company_.zip,
                            company_.phone,
                            "TAX ID: " + company_.id,
                            "",
                            title(),
                            underline,
                            "Beginning Quarter:" + dateText(request_.params.begDate) +
                                "  Ending Quarter:" + dateText(request_.params.endDate),
                            "",
                            "Report Date: " + dateText(request_.reportDate)};
    for (const QString& line : lines) oprint_.center(line, pageWidth);
}

void StateTaxForm::columnHeads()
{
    oprint_.line("  Recipient                         S.S/Fed I.D.   Revenue Paid   State Tax Whd");
    oprint_.line("  ----------                        ------------   ------------   -------------");
}

Decimal StateTaxForm::detail(const Record& owner)
{
    const Decimal tax = owner[tran::gltranamt];
    // Tax of 50.00 at a rate of 5 gives revenue of 1000.00. A rate of zero answers zero instead of
    // dividing by it.
    const Decimal revenue = rate_.isZero() ? 0 : divide(tax * 100, rate_, 2);
    oprint_.pageChk(1);
    // Two spaces, the name padded to 32 and two more put `fedid` after 36 characters, under its
    // column head.
    amounts("  " + padRight(owner[cust::name], 32) + "  " + owner[cust::fedid], revenue, tax);
    return revenue;
}

/// The revenue is worked back from the tax, so without a rate it is left blank.
void StateTaxForm::amounts(const QString& text, const Decimal& revenue, const Decimal& tax)
{
    const QString picture = "####,###.##";
    oprint_.line(text).at(53, rate_.isZero() ? "" : transform(revenue, picture)).at(69, transform(tax, picture));
}

void StateTaxForm::closingText()
{
    // The other states' report names no tax commission, so it ends without this text.
    if (request_.kind == StateTax::Other) return;
    const QString state = request_.kind == StateTax::NewMexico ? "New Mexico" : "Oklahoma";
    const QString paid = rate_.toString(2) + "% on Revenue Paid from Non-Resident's of the State";
    // Both wordings come to four lines, which `oktaxco` counts on when it reserves room.
    QStringList lines{"This information is being reported to the " + state + " Tax Commission."};
    if (request_.kind == StateTax::OklahomaPassThrough)
        lines << "This is important information of Oklahoma State Pass Through Tax "
              << "Withheld at " + paid << "of Oklahoma for the period listed above.";
    else
        lines << "This is important information of " + state + " State Tax Withheld at " << paid + " of " + state
              << "for the period listed above.";
    for (const QString& line : lines) oprint_.line().at(11, line);
}

void printRecipient(OldPrint& oprint, const Record& owner)
{
    oprint.blankLines(3);
    oprint.line("  Recipient:  " + owner[cust::number]).blankLines(2);
    QStringList address{owner[cust::name], owner[cust::add1]};
    // The second address line is left out when blank, so the block is three or four lines long.
    if (!isBlank(owner[cust::add2])) address << owner[cust::add2];
    // A foreign address takes its own province and postcode columns and ends with the country in
    // capitals.
    if (owner[cust::foreign1])
        address << owner[cust::city] + ", " + owner[cust::province1] + "  " + owner[cust::postcode1] + "  " +
                       getCountry(oprint.session(), owner[cust::coucode1]).toUpper();
    else
        address << owner[cust::city] + "," + owner[cust::st] + " " + owner[cust::zip];
    for (const QString& line : address) oprint.line("  " + line);
    oprint.blankLines(5);
}

}  // namespace

void prtaxwhd(OldPrint& oprint, const Cursor& owners, const Cursor& vendors, bool mprtzero)
{
    // Without `mprtzero` one amount other than zero is enough to be listed, and a negative one
    // counts. With it the empty condition lets every row through.
    const Condition listed = mprtzero ? Condition() : cust::bwhdamt != 0 || cust::taxwhdamt != 0;
    printWithholding(oprint, owners.where(listed), "Owner");
    printWithholding(oprint, vendors.where(listed), "Vendor");
    // Relies on `oprint` arriving with no page printed yet; otherwise the message would not appear
    // for an empty report.
    if (oprint.page > 0) return;
    oprint.session().dialogs().show(
        {.text = "Nothing to print for specified conditions", .icon = Icon::Information, .title = "Veldmarsh"});
}

QString stateTaxAccount(DataSession& session, StateTax kind)
{
    // Must stay ahead of the lookup: the array has no entry for this kind, and `at` would throw.
    if (kind == StateTax::Other) return account::stateWithholding;
    static constexpr std::array accounts{install::ok_nr_gl, install::ok_pt_gl, install::nm_nr_gl};
    return settingsOf(session)[accounts.at(static_cast<size_t>(kind))];
}

void oktaxown(OldPrint& oprint, const StateTaxRequest& request, const Cursor& withheld)
{
    StateTaxForm form(oprint, request);
    for (const Record& owner : withheld) {
        // Installed anew for each owner, because the heading prints that owner's address. It has
        // to be in place before the page break that calls for it.
        oprint.prthed = [&] {
            form.heading();
            printRecipient(oprint, owner);
            form.columnHeads();
            oprint.linecnt = 31;
        };
        oprint.pageChk(OldPrint::newPage);
        form.detail(owner);
        oprint.blankLines(3);
        form.closingText();
    }
}

void oktaxco(OldPrint& oprint, const StateTaxRequest& request, const Cursor& withheld)
{
    StateTaxForm form(oprint, request);
    oprint.prthed = [&] {
        form.heading();
        oprint.blankLines(6);
        form.columnHeads();
        // Twelve lines of heading, six blank ones and two of column heads.
        oprint.linecnt = 20;
    };
    // The page is begun before any row is read, so an empty `withheld` still gives a form, with
    // zero owners. `oktaxown` prints nothing in that case.
    oprint.pageChk(OldPrint::newPage);
    Decimal revenue;
    // Adds up the revenues as rounded for each owner, so the total agrees with the lines above it.
    for (const Record& owner : withheld) revenue += form.detail(owner);
    // Room for the whole ending: the rule, the totals, the number of owners, two blank lines and
    // four of closing text.
    oprint.pageChk(9);
    oprint.line().at(52, "------------   -------------");
    form.amounts("  Totals:", revenue, withheld.sum(tran::gltranamt));
    oprint.line("  Total Number of Owners:").at(27, QString::number(withheld.size())).blankLines(2);
    form.closingText();
}

}  // namespace talvo
