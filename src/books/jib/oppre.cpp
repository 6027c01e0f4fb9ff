/*
 * Shares out a company's postings, unit by unit, among the owners who hold an interest in each
 * unit, and sets what was shared beside what was posted. One pass first loads postings, owners and
 * units into hashes, because every later step looks them up by number. The interests are then
 * walked in unit order, and each owner's shares go into a line, the unit totals and the company
 * totals. The disbursement and transaction totals are built independently, so a gap between them
 * shows rounding, interests that do not add up to 100 %, or postings with an unusable status.
 */
#include "books/jib/oppre.h"

#include "base/dates.h"
#include "base/picture.h"
#include "books/masters/on_file.h"
#include "books/statements/jib.h"
#include "books/statements/taxes.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "output/old_print.h"

namespace talvo {
namespace {

// Revenue, taxes and expenses carry the sign of their postings, credits positive, so a cost is
// normally negative. Withholdings are kept positive and subtracted in net(): revenue 1000, taxes
// -50, expenses -200 and state tax 30 give 720.
struct Figures {
    Decimal revenue;
    Decimal taxes;
    Decimal expenses;
    Decimal backup;
    Decimal stateTax;
    Decimal royaltyProfit;
    Decimal workingProfit;
    Decimal companyProfit;

    Decimal net() const { return revenue + taxes + expenses - backup - stateTax; }
    // Tests each amount by itself, since amounts that offset each other, such as revenue 100 and
    // expenses -100, must still be printed.
    bool hasAmounts() const { return revenue != 0 || taxes != 0 || expenses != 0 || backup != 0 || stateTax != 0; }

    void add(const Figures& other)
    {
        // Lists the members by pointer: a new figure must be added here too, or it stays zero in
        // the unit and company totals.
        for (const auto amount :
             {&Figures::revenue, &Figures::taxes, &Figures::expenses, &Figures::backup, &Figures::stateTax,
              &Figures::royaltyProfit, &Figures::workingProfit, &Figures::companyProfit})
            this->*amount += other.*amount;
    }
    QString amounts() const
    {
        // The withholdings are printed negated, so the columns of a line add up to the net at its
        // end. The order and widths must match the column heads in prthed().
        return str(revenue, 12, 2) + str(taxes, 11, 2) + str(-backup, 11, 2) + str(-stateTax, 11, 2) +
               str(expenses, 12, 2) + str(net(), 12, 2);
    }
    QString profits() const
    {
        return str(royaltyProfit, 12, 2) + str(workingProfit, 12, 2) + str(companyProfit, 12, 2);
    }
};

// One ledger entry reduced to what sharing needs: which figure it feeds, and which series of
// interest columns its status selects from.
struct Posting {
    Decimal Figures::*figure;
    const Series<Decimal, 1, deckCount>* decks;
    int status;
    Decimal amount;  ///< Credits are positive.
};

constexpr int amountsColumn = 28;

class ShareReport {
public:
    // The heading hook captures this object, hence the destructor clears it. Without an install
    // record the state tax is worked out from a blank one.
    ShareReport(OldPrint& oprint, const ParamObject& params, bool perpage, const Cursor& badDecks)
        : oprint_(oprint), session_(oprint.session()), params_(params), perpage_(perpage), badDecks_(badDecks),
          company_(onFile(session_, params.comp).name),
          otax_(session_.locate(install::table, {}).value_or(session_.table(install::table).blank()))
    {
        oprint.printwide = true;
        oprint.linecnt = OldPrint::newPage;
        oprint.prthed = [this] { prthed(); };
    }
    ~ShareReport() { oprint_.prthed = {}; }

    void print();

private:
    void read();
    void printUnit(const QString& number, const std::vector<Record>& interests);
    Figures shareOut(const Record& interest, const Record* unit, const std::vector<Posting>& postings);
    void printTotals(const QString& title, const QString& word, const Figures& distributed, Figures posted);
    void printBadDecks(const QString& unit);
    void printCompany();
    void prthed();
    void printConditions();

    // session_ must stay declared before company_ and otax_, as both are initialised by reading
    // through it.
    OldPrint& oprint_;
    DataSession& session_;
    const ParamObject& params_;
    const bool perpage_;
    const Cursor& badDecks_;
    const QString company_;
    const JIB_StateTax otax_;
    QHash<QString, std::vector<Posting>> postings_;
    QHash<QString, Record> owners_;
    QHash<QString, Record> units_;
    Figures distributed_;
    Figures posted_;
    bool hasBadStatus_ = false;
};

void ShareReport::read()
{
    const Condition live = !Condition::deleted();
    session_.scan(tran::table, params_.buildWhere() && tran::tran_id > 0 && live, [&](const Record& row) {
        const QString glnum = row[tran::glnum];
        // Anything not marked as a debit counts as a credit, so a debit of 200 to an expense
        // account becomes -200.
        const Decimal amount = row[tran::cd] == side::debit ? -row[tran::gltranamt] : row[tran::gltranamt];
        const auto take = [&](Decimal Figures::*figure, const Series<Decimal, 1, deckCount>& decks) {
            postings_[row[tran::lease]].push_back({figure, &decks, row[tran::status], amount});
        };
        // The account decides both the figure and the series of percentages. A transaction on an
        // account that passes none of these tests leaves no posting.
        if (account::isRevenue(glnum)) take(&Figures::revenue, doi::rev);
        if (account::isProductionTax(glnum)) take(&Figures::taxes, doi::tax);
        if (account::isBillableExpense(glnum)) take(&Figures::expenses, doi::exp);
    });
    session_.scan(cust::table, cust::comp == params_.comp && live,
                  [&](const Record& row) { owners_.insert(row[cust::number], row); });
    session_.scan(unit::table, unit::comp == params_.comp && live,
                  [&](const Record& row) { units_.insert(row[unit::number], row); });
}

void ShareReport::print()
{
    read();
    // The order by unit is what the grouping below relies on: each unit's interests must lie
    // together, or the unit would be printed in pieces.
    const Cursor interests =
        session_.select(doi::table, doi::comp == params_.comp && !Condition::deleted(), {doi::lnumber, doi::owner});
    for (auto first = interests.begin(); first != interests.end();) {
        const QString unit = (*first)[doi::lnumber];
        const auto end =
            std::find_if(first, interests.end(), [&](const Record& row) { return row[doi::lnumber] != unit; });
        // Units without postings are passed over. The check also ensures that the lookup in
        // printUnit() finds an entry instead of inserting an empty one.
        if (postings_.contains(unit)) printUnit(unit, {first, end});
        first = end;
    }

    if (posted_.hasAmounts())
        printCompany();
    else
        session_.dialogs().show(
            {.text = "Nothing to print for specified conditions.", .icon = Icon::Information, .title = "Veldmarsh"});
    // The flag is raised in shareOut(), so it means something only after all units have been
    // worked through.
    if (!hasBadStatus_) return;
    session_.dialogs().inform("Transactions with a Status of '0' cannot be processed.\n\n"
                              "Only DOI status levels 1-8 for a Unit are used for Operating Statements "
                              "for G/L numbers 3xxxx, 5xxxx, 71xxx-75xxx.  \n\n"
                              "Print Transactions by Unit Report to correct the status for each transaction.");
}

void ShareReport::printUnit(const QString& number, const std::vector<Record>& interests)
{
    const std::vector<Posting>& postings = postings_[number];
    const auto found = units_.constFind(number);
    const Record* unit = found == units_.cend() ? nullptr : &*found;
    Figures posted;
    // Every posting counts here, whatever its status, while shareOut() leaves out those outside
    // the decks. With 100 in status 1 and 50 in status 0, the transaction total is 150 and at most
    // 100 is shared at full interests.
    for (const Posting& posting : postings) posted.*posting.figure += posting.amount;
    if (posted.hasAmounts()) {
        oprint_.pageChk(perpage_ ? OldPrint::newPage : 2);
        // A unit that is not on file is shown without a name and with status 1.
        oprint_.line(padRight(number, 8) + " " + (unit ? (*unit)[unit::name] : QString()) + " (Status " +
                     QString::number(unit ? (*unit)[unit::status] : 1) + ")");
        oprint_.line();
    }

    Figures distributed;
    for (const Record& interest : interests) {
        const Figures share = shareOut(interest, unit, postings);
        distributed.add(share);
        // Owners with nothing to show get no line, though their share has already been added to
        // the totals.
        if (!share.hasAmounts()) continue;
        const QString owner = interest[doi::owner];
        const QString name = owners_.contains(owner) ? owners_[owner][cust::name].left(14) : "Owner Not Found!";
        oprint_.pageChk(1);
        LineText& line = oprint_.line(owner).at(6, interest[doi::suspense] == flag::yes ? "s" : " ").at(8, name);
        line.at(25, interest[doi::owntype]).at(amountsColumn, share.amounts() + share.profits());
    }
    distributed_.add(distributed);
    posted_.add(posted);
    if (!posted.hasAmounts()) return;

    // Room for the rule, both totals and the blank line, so that they stay together on a page.
    oprint_.pageChk(4);
    oprint_.line().at(30, "----------  ---------  ---------  ---------  ----------  ----------  ----------  "
                          "----------  ----------");
    printTotals("   UNIT", "TOTAL", distributed, posted);
    oprint_.line();
    printBadDecks(number);
}

// Adds up one interest's part of every posting, then derives the withholdings from those sums, and
// last the profits from the net. The order matters, as each stage reads the one before.
Figures ShareReport::shareOut(const Record& interest, const Record* unit, const std::vector<Posting>& postings)
{
    const bool isWorking = interest[doi::owntype] == ownerType::working;
    Figures share;
    for (const Posting& posting : postings) {
        // Expenses fall to working interests alone; the other owner types are charged none.
        if (posting.figure == &Figures::expenses && !isWorking) continue;
        // The status is the index of the percentage column, from 1 to deckCount. A posting with
        // status 3 is shared by the third column of its series; one with status 0 is left out and
        // raises the warning.
        if (posting.status >= 1 && posting.status <= deckCount)
            share.*posting.figure += shareOf(posting.amount, interest[(*posting.decks)[posting.status]]);
        else
            hasBadStatus_ = true;
    }
    // The withholding rate and tax details are in the owner's record, so an owner who is not on
    // file has nothing withheld. State tax needs the unit's record as well.
    if (const auto owner = owners_.constFind(interest[doi::owner]); owner != owners_.cend()) {
        share.backup = backupWithholding({.ostotrev = share.revenue, .ostottax = share.taxes}, interest[doi::owntype],
                                         (*owner)[cust::bwhdrate]);
        if (unit) share.stateTax = otax_.calcStTax1({interest, *owner, *unit}, share.revenue).total();
    }
    (isWorking ? share.workingProfit : share.royaltyProfit) = share.net();
    // Repeats a profit already counted as working or royalty, so the three profit columns must not
    // be added together.
    if (interest[doi::cowner] == flag::yes) share.companyProfit = share.net();
    return share;
}

// Postings know no withholdings, so the distributed ones are copied into the posted figures.
// Otherwise the two nets would differ by the withholdings even when everything was shared.
void ShareReport::printTotals(const QString& title, const QString& word, const Figures& distributed, Figures posted)
{
    posted.backup = distributed.backup;
    posted.stateTax = distributed.stateTax;
    oprint_.line(title + " DISBURSEMENT " + word).at(amountsColumn, distributed.amounts() + distributed.profits());
    oprint_.line(title + " TRANSACTION  " + word).at(amountsColumn, posted.amounts());
}

void ShareReport::printBadDecks(const QString& unit)
{
    static const QHash<QString, QString> kinds{{"REV", "Revenue"}, {"TAX", "Taxes  "}, {"EXP", "Expense"}};
    bool any = false;
    for (const Record& deck : badDecks_) {
        if (deck[doi::lnumber] != unit) continue;
        any = true;
        oprint_.pageChk(1);
        // Ten decimals are shown, since a deck may miss 100 % by very little.
        oprint_.line("*** Status for " + kinds[deck[badDeck::type]] + " " + QString::number(deck[badDeck::status]) +
                     " (" + str(deck[badDeck::percent], 12, 10) + ") is not equal to 100 %.");
    }
    if (!any) return;
    oprint_.line();
    ++oprint_.linecnt;
}

void ShareReport::printCompany()
{
    oprint_.pageChk(perpage_ ? OldPrint::newPage : 3);
    printTotals("ALL UNITS", "TOT", distributed_, posted_);
    // The transaction line has no profits, so the rule under the profit columns goes on its free
    // end, directly below the disbursement profits. The rule for the amounts follows on the next
    // line.
    oprint_.out().append("  ==========  ==========  ==========");
    oprint_.line().at(30, "==========  =========  =========  =========  ==========  ==========");
    // On the display the warning appears only as the message from print(); other output carries it
    // in the report too.
    if (!hasBadStatus_ || oprint_.pdf == OutputKind::Display) return;
    oprint_.pageChk(3);
    oprint_.line("Warning:");
    oprint_.line("  Transactions with a Status of '0' cannot be processed.  Only DOI status levels 1-8 for a Unit are "
                 "used for Operating Statements");
    oprint_.line("  for G/L numbers 3xxxx, 5xxxx, 71xxx-75xxx.  Print Transactions by Unit Report to correct the "
                 "status for each transaction.");
}

void ShareReport::prthed()
{
    const bool isFirst = oprint_.page == 1;
    if (!isFirst) oprint_.line();
    oprint_.center(company_, 126);
    oprint_.line().at(51, "OWNERS SHARE BY UNIT REPORT").at(118, "PAGE " + QString::number(oprint_.page));
    oprint_.line().at(28, "This Report does not consider such things as Balance Forward and Suspense!");
    oprint_.line().at(61, dateText(session_.today()));
    if (isFirst) printConditions();
    const QString rule(132, '-');
    oprint_.line(rule);
    oprint_.line("OWNER  NAME           TYPE      REVENUE      TAXES BACKUP W/H ST_TAX W/H    EXPENSES  NET PROFIT  "
                 "R.O.PROFIT  W.I.PROFIT COMP PROFIT");
    oprint_.line(rule);
    // Four title lines and three of column heads make 7, and the six conditions on the first page
    // make 13. The blank line that opens later pages is not counted. Adding a heading line means
    // changing these numbers.
    oprint_.linecnt = isFirst ? 13 : 7;
}

void ShareReport::printConditions()
{
    const auto condition = [this](int column, const QString& text, const QString& note = {}) {
        oprint_.line().at(column, text).at(92, note);
    };
    condition(49, "Beginning Unit Number: " + params_.begUnit);
    condition(50, "Ending Unit Number: " + params_.endUnit, "Disbursement total may vary by pennies");
    condition(49, "Beginning G/L Number: " + params_.begGL, "from transaction total due to rounding");
    condition(50, "Ending G/L Number: " + params_.endGL, "when multiplying owners' interest.");
    condition(46, "Beginning Transaction Date: " + dateText(params_.begDate), "G/L will not be out of balance.");
    condition(47, "Ending Transaction Date: " + dateText(params_.endDate));
}

}  // namespace

void oppre(OldPrint& oprint, const ParamObject& params, bool perpage, const Cursor& badDecks)
{
    // The report is a temporary, so its heading hook is removed from the printer before this
    // function returns.
    ShareReport(oprint, params, perpage, badDecks).print();
}

}  // namespace talvo
