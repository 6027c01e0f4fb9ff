/*
 * Lays out a finished sale on paper: the rows arrive already changed, as before and after pairs,
 * and are not altered here. `printSale` keeps one `SaleReport` for the whole run, and `print`
 * takes a unit through its seller and then its receivers. Both go through the same heading,
 * fraction and suspense routines, so their columns line up. The page heading comes from the
 * `prthed` callback, which reads the unit that `print` noted last.
 */
#include "books/jib/sale_report.h"

#include "base/dates.h"
#include "base/picture.h"
#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/unit.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

constexpr int pageWidth = 132;
constexpr int columnStep = 17;
constexpr int toAfter = 57;  // From a figure before the sale to the same figure after it.

using Three = std::array<Column<Decimal>, 3>;
constexpr Three netSuspense{doi::netsusmon, doi::netsusytd, doi::netsusltd};
constexpr Three taxSuspense{doi::taxsusmon, doi::taxsusytd, doi::taxsusltd};

// Revenue, tax and expense, in the order of the heads that `printHeading` writes above them.
// `printint` counts `deck` from 1.
Three fractionsOf(int deck)
{
    return {doi::rev[deck], doi::tax[deck], doi::exp[deck]};
}

bool hasAny(const Record& row, const Three& columns)
{
    return std::ranges::any_of(columns, [&](const Column<Decimal>& column) { return !row[column].isZero(); });
}

bool hasSuspense(const Record& row)
{
    return hasAny(row, netSuspense) || hasAny(row, taxSuspense);
}

// With `first` at 10 the figures before the sale start at columns 10, 27 and 44, the arrow at 60,
// and the figures after it at 67, 84 and 101. A fraction's picture has 12 characters and starts at
// 10, a suspense picture has 10 and starts at 12, so both end at the same column.
void putFigures(LineText& line, const ChangedInterest& interest, const Three& columns, int first,
                const QString& picture, const QString& arrow = {})
{
    for (int i = 0; i < 3; ++i) line.at(first + i * columnStep, transform(interest.before[columns[i]], picture));
    line.at(60, arrow);
    for (int i = 0; i < 3; ++i)
        line.at(first + toAfter + i * columnStep, transform(interest.after[columns[i]], picture));
}

LineText& putHeads(LineText& line, const QStringList& heads)
{
    for (const int first : {15, 15 + toAfter})
        for (int i = 0; i < 3; ++i) line.at(first + i * columnStep, heads[i]);
    return line;
}

class SaleReport {
public:
    SaleReport(OldPrint& oprint, const InterestSale& sale)
        : oprint_(oprint), session_(oprint.session()), sale_(sale), company_(onFile(session_, sale.mcompnum))
    {
        // The callback holds `this`, so the destructor has to clear it: the printer outlives the
        // report.
        oprint.prthed = [this] { prthed(); };
    }
    ~SaleReport() { oprint_.prthed = {}; }

    void print(const UnitSale& unit);

private:
    QString named(const TableDef& master, const QString& tag, const QString& number) const;
    void prthed();
    void printHeading(const ChangedInterest& interest, const QString& section);
    void printint(const ChangedInterest& interest, const Record& seller, int statusColumn);
    void printsus(const ChangedInterest& interest);

    OldPrint& oprint_;
    DataSession& session_;
    const InterestSale& sale_;
    const CompanyHeading company_;
    QString unit_;
};

// A number that is not on file still prints, with empty brackets after it.
QString SaleReport::named(const TableDef& master, const QString& tag, const QString& number) const
{
    const std::optional<Record> row = session_.table(master).find(tag, {sale_.mcompnum, number});
    return number + "(" + (row ? row->value("name").text() : QString()) + ")";
}

void SaleReport::print(const UnitSale& unit)
{
    const Record& seller = unit.seller.before;
    // Must be set before the page break below, since the page heading prints it.
    unit_ = named(unit::table, unit::tag::unit, seller[doi::lnumber]);
    oprint_.pageChk(OldPrint::newPage);
    printHeading(unit.seller, "***  SELLING OWNER'S INTEREST  ***");
    printint(unit.seller, seller, 3);
    if (sale_.transsus && hasSuspense(seller)) printsus(unit.seller);

    QString section = "***  RECEIVING OWNER'S INTEREST  ***";
    for (const ChangedInterest& receiver : unit.receivers) {
        // The exchange empties `section`, so the first receiver gets the banner and later ones the
        // short heading.
        printHeading(receiver, std::exchange(section, {}));
        printint(receiver, seller, 4);
        // A receiver's own earlier suspense is shown even where the seller has none to pass on.
        if (sale_.transsus && (hasSuspense(seller) || hasSuspense(receiver.before))) printsus(receiver);
        oprint_.pageChk(1);
        LineText& status = oprint_.line().at(10, "Suspense Status: " + receiver.before[doi::suspense]);
        status.at(10 + toAfter, "Suspense Status: " + receiver.after[doi::suspense]);
    }
}

void SaleReport::prthed()
{
    oprint_.center(company_.name, pageWidth).at(111, "PAGE " + QString::number(oprint_.page));
    oprint_.center(company_.add1 + (isBlank(company_.add2) ? "" : ", ") + company_.add2, pageWidth);
    oprint_.center(company_.city + ", " + company_.state + " " + company_.zip, pageWidth);
    oprint_.center(" Unit Number:" + unit_, pageWidth);
    oprint_.line().at(48, "S E L L I N G  I N T E R E S T  R E P O R T");
    oprint_.line().at(48, "- - - - - - -  - - - - - - - -  - - - - - -");
    oprint_.line().at(64, dateText(session_.today())).line();
    // Counts the lines above: four centred, three placed and the blank one after the date.
    oprint_.linecnt = 8;
}

void SaleReport::printHeading(const ChangedInterest& interest, const QString& section)
{
    const QString owner = interest.before[doi::owner];
    const QString rule(127, '-');
    // The short heading takes three lines: a blank, the owner and the column heads. With a banner
    // there are six: rule, text, rule, owner, the BEFORE and AFTER line, and the column heads. The
    // numbers must follow the lines printed below, or a heading may be split between pages.
    oprint_.pageChk(section.isEmpty() ? 3 : 6);
    if (section.isEmpty())
        oprint_.line();
    else
        oprint_.line(rule).center(section, pageWidth).line(rule);
    LineText& line = oprint_.line("Owner Number: " + named(cust::table, cust::tag::cust, owner));
    if (sale_.transsus && owner == sale_.moldno) line.at(61, "Suspense Status : " + interest.before[doi::suspense]);
    if (!section.isEmpty()) line.line().at(24, "BEFORE TRANSFER").at(85, "AFTER TRANSFER");
    line.at(118, "% SHARE");
    putHeads(oprint_.line(" STA"), {"REV", "TAX", "EXP"}).at(116, interest.share.toString(10));
}

void SaleReport::printint(const ChangedInterest& interest, const Record& seller, int statusColumn)
{
    for (int deck = 1; deck <= deckCount; ++deck) {
        // Decks are chosen by the seller's fractions before the sale, for receivers too. Where the
        // seller had nothing, nothing is passed on, and the receiver's figures would be the same
        // on both sides.
        if (!hasAny(seller, fractionsOf(deck))) continue;
        oprint_.pageChk(1);
        LineText& line = oprint_.line().at(statusColumn, QString::number(deck));
        putFigures(line, interest, fractionsOf(deck), 10, "9.9999999999", "--->");
    }
}

void SaleReport::printsus(const ChangedInterest& interest)
{
    // Keeps the heads and both rows of figures on one page.
    oprint_.pageChk(3);
    putHeads(oprint_.line(), {"MTD", "YTD", "LTD"});
    putFigures(oprint_.line("SUS REV"), interest, netSuspense, 12, "###,###.##");
    putFigures(oprint_.line("SUS TAX"), interest, taxSuspense, 12, "###,###.##");
    if (!interest.isReleased) return;
    oprint_.pageChk(2);
    oprint_.line().line("All Suspense balances are released for the above Owner as he is not on Suspense.");
}

}  // namespace

void printSale(OldPrint& oprint, const InterestSale& sale, const std::vector<UnitSale>& units)
{
    SaleReport report(oprint, sale);
    for (const UnitSale& unit : units) report.print(unit);
}

}  // namespace talvo
