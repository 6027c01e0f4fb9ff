// A year of random months. After each update every cent must be in exactly one place.
#include "books/jib/opsummry.h"
#include "catalogue/unit.h"
#include "months.h"
#include "support/pdf.h"

#include <random>

namespace talvo {
namespace {

using namespace revtotal;

// The parameter is the seed, and all choices come from the one generator in turn. A draw added or
// left out therefore changes everything that follows it for that seed.
class RandomYear : public MonthsTest, public testing::WithParamInterface<unsigned> {
protected:
    RandomYear()
    {
        for (const QString& well : wells) addUnit(well, {{unit::st, pick({"TX", "OK", "NM"})}});
        for (int number = 10001; number <= 10012; ++number) addOwnerWithInterests(QString::number(number));
        addOwnerWithInterests("99991");
    }

    // True for about one draw in `times`, which must not be 0.
    bool oneIn(unsigned times) { return random() % times == 0; }
    QString sometimes(unsigned times) { return flag::of(oneIn(times)); }
    // A choice listed twice is twice as likely: of "W", "W", "R" and "O", half the picks are "W".
    // The list must not be empty.
    QString pick(const QStringList& choices) { return choices[random() % choices.size()]; }
    // Whole cents from 0.01 up to the limit: upTo(600) gives 0.01 to 600.00 and never 0.
    Decimal upTo(unsigned dollars) { return Decimal::fromUnits(random() % (dollars * 100) + 1, 2); }
    // Ten decimal places, from 0 to just under 0.15. Each share is drawn alone, so those of a well
    // need not add up to one.
    Decimal fraction() { return Decimal::fromUnits(random() % 1'500'000'000, 10); }

    void addOwnerWithInterests(const QString& owner)
    {
        addOwner(owner, {{cust::netout, pick({"C", "C", "E", "E", "N", "N", ""})},
                         {cust::st, pick({"TX", "OK"})},
                         {cust::minckamt, oneIn(2) ? upTo(600) : 0},
                         {cust::bwhdrate, oneIn(4) ? 24 : 0},
                         {cust::taxwhd, sometimes(3)},
                         {cust::nonrsttaxg, sometimes(3)},
                         {cust::nonrsttaxn, sometimes(3)},
                         {cust::pasthsttax, sometimes(3)}});
        for (const QString& well : wells) {
            // An owner may miss some wells, and about one in 64 misses all three.
            if (oneIn(4)) continue;
            const QString type = pick({"W", "W", "R", "O"});
            // Only a working interest gets a second share, and only it may get an orgpre amount.
            const bool pays = type == ownerType::working;
            addInterest(owner, well, type, fraction(), pays ? fraction() : 0,
                        {{doi::netoutdoi, flag::of(!oneIn(3))}, {doi::orgpre, pays && oneIn(3) ? upTo(400) : 0}});
        }
    }

    void enterMonth()
    {
        for (const QString& well : wells) {
            if (!oneIn(5)) {
                // One sale in five is negative, which turns both postings round: sales of 200.00
                // are credited and 14.00 of tax debited, sales of -200.00 debited and 14.00
                // credited.
                const int sign = oneIn(5) ? -1 : 1;
                const Decimal sales = upTo(3000) * sign;
                post(well, oil, sales);
                post(well, severance, -percentOf(sales, 7).round(2));
            }
            // Mostly a cost, but one in five is a credit to the expense account.
            if (!oneIn(4)) post(well, pick({pumping, "71100"}), oneIn(5) ? upTo(900) : -upTo(2500));
        }
        session.update(doi::table, {}, [this](Record& interest) {
            // An interest on suspense is released one month in three, another is put on suspense
            // one month in eight. Either change dates begsusp to this month.
            const bool held = interest[doi::suspense] == flag::yes;
            if (oneIn(held ? 3 : 8)) interest.set(doi::suspense, flag::of(!held)).set(doi::begsusp, run.begdate);
        });
        // These settings must be drawn before the summary and the statements, which both read
        // `run`; turnTo leaves them alone.
        run.typreport = pick({"B", "B", "B", "R", "E"});
        run.donetout = !oneIn(4);
        run.subtneg = oneIn(2);
        run.relowhd = oneIn(6);
    }

    static Decimal amountAfter(const QString& text, const QString& label)
    {
        // "CHECK_AMT $ 1,234.56" gives 1234.56. A minus sign does not match, and a missing amount
        // counts as 0, as for an owner who gets no check. The label is part of the pattern, so it
        // must hold no special characters.
        const auto match = QRegularExpression(label + R"([ $*]*([\d,]+\.\d\d))").match(text);
        return Decimal::parseTyped(match.captured(1)).value_or(0);
    }

    static QString pagesOf(const QString& html, const QString& owner)
    {
        // The pages are split and picked while the markup is still there, since plain() takes out
        // the tags. The owner is found as a substring, which is enough as all numbers here have
        // five digits.
        return plain(html.split("<page>").filter("OWNERID=" + owner).join(' '));
    }

    /// The text of the preliminary summary, from each owner's heading on.
    QMap<QString, QString> preliminarySummary()
    {
        OldPrint oprint(session, printers);
        opsummry(oprint, run, figures(), false);
        // The text before the first heading is dropped. The first word after a heading is the
        // owner's number, and several parts for one owner are joined.
        QMap<QString, QString> byOwner;
        for (const QString& part : oprint.out().text().split("*** OWNER").mid(1))
            byOwner[part.simplified().section(' ', 0, 0)] += part;
        return byOwner;
    }

    std::mt19937 random{GetParam()};
    const QStringList wells{"WELL1", "WELL2", "WELL3"};
};

// The summary, the statements, the checks and the ledger must agree on each owner's check, and the
// books carry over from month to month.
TEST_P(RandomYear, AccountsForEveryCent)
{
    for (int month = 1; month <= 12; ++month) {
        turnTo({2021, month, 1});
        enterMonth();
        const QMap<QString, QString> summary = preliminarySummary();
        const QString html = runStatements();
        const Cursor totals = session.select(revtotal::table, startsWith(rlname, "OWNER TOTALS"));
        // A month without owner totals has nothing to compare, so it gets neither checks nor an
        // update.
        if (totals.empty()) continue;
        // The numbers compare as text: "10012" comes before "9999", but "99991" after it, so that
        // owner alone does not call for a check run.
        const bool hasChecks = totals.find(rcheckamt > 0 && rowner < "9999");
        if (hasChecks) printChecks();
        // The last job is the check run only until update() is handed the same printers.
        const QString checks = hasChecks ? pdfText(printers.jobs.last()) : QString();
        const Cursor legs = update();
        ASSERT_EQ(balanceOf(legs), 0) << "month " << month;

        // `legs` holds what this update wrote, while `ledger` holds all months. Checks and revenue
        // are compared with the first, the running balances of suspense and minimum checks with
        // the second.
        const Cursor ledger = session.select(tran::table, tran::tran_id > 0);
        const JibValues next = figures();
        for (const Record& row : next.owners) {
            const QString owner = row[cust::number];
            if (isOperatorAccount(owner)) continue;
            SCOPED_TRACE(QString("month %1, type %2, netting %3, subtracting %4, owner %5, method %6")
                             .arg(QString::number(month), run.typreport, flag::of(run.donetout), flag::of(run.subtneg),
                                  owner, row[cust::netout])
                             .toStdString());
            const auto on = [&](const QString& glnum) { return tran::reference == owner && tran::glnum == glnum; };
            const Cursor own = totals.where(rowner == owner);
            EXPECT_EQ(balanceOf(legs, on(account::revenueOffset)), own.sum(rostotrev) + own.sum(rostottax));
            EXPECT_EQ(-balanceOf(ledger, on(account::suspense)),
                      next.interests.where(doi::owner == owner).sum(doi::netsusltd));
            EXPECT_EQ(-balanceOf(ledger, on(account::minimumCheck)), row[cust::minwthytd]);

            // An owner whose total is negative gets no check, so -25.00 is expected as 0 in every
            // place below.
            const Decimal check = std::max<Decimal>(own.sum(rcheckamt), 0);
            EXPECT_EQ(amountAfter(pagesOf(html, owner), "Total Amount You Receive"), check);
            EXPECT_EQ(amountAfter(summary[owner], "CHECK_AMT"), check);
            EXPECT_EQ(amountAfter(checks, "OWNER " + owner + " NET CHECK"), check);
            EXPECT_EQ(-balanceOf(legs, on(cash)), check);
            // The count also takes in longer amounts that end in this one, as 5.00 does in 125.00,
            // so more than two is no failure.
            if (check > 0) EXPECT_GE(checks.count(check.grouped()), 2) << "on the stub and on the face";
        }
        // Later months build on these books, so they would only repeat the first error.
        if (HasFailure()) return;
    }
}

// The end of the range is left out: the seeds are 1 to 6.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomYear, testing::Range(1u, 7u));

}  // namespace
}  // namespace talvo
