/*
 * Compares the preliminary summary and share reports with known amounts and with the checks of a
 * real statement run. Tests post transactions, have the owners' values calculated from the books,
 * run a report and pick printed lines by a text they contain. The values depend on the postings,
 * so they are calculated after them. Reports also mark owners in the customer table, which the
 * tests read back or make fail. Printed output collects in a shared buffer that is cleared where a
 * test prints repeatedly.
 */
#include "books/jib/oppre.h"
#include "books/jib/opsummry.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/stored_run.h"
#include "catalogue/cust.h"
#include "catalogue/unit.h"
#include "report_test.h"
#include "xbase/files/file.h"

#include <random>

namespace talvo {
namespace {

using testing::ElementsAre;

const RunParameters march{.mcompnum = "01",
                          .begdate = {2021, 3, 1},
                          .enddate = {2021, 3, 31},
                          .donetout = true,
                          .subtneg = true,
                          .opmonth = "03/2021"};

JibValues valuesOf(DataSession& session)
{
    return DOI(session).calcJibValues({.comp = "01", .date = session.today()});
}

struct SampleSummary : LineReportTest {
    SampleSummary() : LineReportTest(Kind::Sample) {}
};

TEST_F(SampleSummary, EveryCheckIsThatOfTheRealRun)
{
    std::mt19937 random(7);
    // The upper bound is left out: cents(-30'000, 0) gives -300.00 to -0.01.
    const auto cents = [&](int low, int high) { return Decimal::fromUnits(low + int(random() % (high - low)), 2); };
    // Postings pile up from round to round, so later rounds compare larger and more mixed
    // balances.
    for (int round = 0; round < 8; ++round) {
        for (const Record& well : session.select(unit::table, unit::comp == "01")) {
            post(well[unit::number], "30100", cents(-200'000, 600'000));
            post(well[unit::number], "50100", cents(-30'000, 0));
            post(well[unit::number], "74100", cents(-300'000, 100'000));
        }
        // The three low bits of round switch one option each, so eight rounds cover the eight
        // combinations. Round 5, binary 101, sets donetout and relowhd and clears subtneg.
        RunParameters run = march;
        run.donetout = round & 1;
        run.subtneg = round & 2;
        run.relowhd = round & 4;
        run.minchkamt = 300;

        oprint.out() = {};
        opsummry(oprint, run, valuesOf(session), false);
        QStringList summary;
        const QStringList owners = lines("*** OWNER");
        // Owner headings and check lines are paired by position. The index advances in the if's
        // initializer, so an owner whose check is 0.00 is skipped without shifting the later ones.
        // The blank in " 0.00" keeps an amount such as 10.00 from matching.
        for (int i = 0; const QString& line : lines("CHECK_AMT"))
            if (const QString owner = owners[i++].section(' ', 2, 2); !line.endsWith(" 0.00"))
                summary << owner + " " + line.section(' ', -1);

        opstmthtml(session, ReportType::Statements, run, valuesOf(session));
        // From the real run, owner totals above zero are kept, in the same "owner amount" form as
        // the summary lines.
        QStringList checks;
        for (const Record& total : rows(revtotal::table))
            if (!isTrailerRow(total) && isOwnerTotalRow(total) && total[revtotal::rcheckamt] > 0)
                checks << total[revtotal::rowner] + " " + total[revtotal::rcheckamt].grouped();
        // Two empty lists would be equal, so at least one check must exist.
        EXPECT_FALSE(checks.empty());
        EXPECT_EQ(summary, checks) << round;
    }
}

struct Preliminary : LineReportTest {
    // The revenue shares add up to 1. Owner 1 has a minimum check of 50, owner 2 is in suspense
    // with 28 percent withholding and an outdated minimum-check mark, owner 3 has an interest but
    // no customer record, and 99991 bears the whole cost.
    Preliminary()
    {
        addUnit("W");
        addOwner("1", {{cust::minckamt, 50}});
        addOwner("2", {{cust::hasminchk, true}, {cust::bwhdrate, 28}});
        addOwner("99991");
        addInterest("1", "W", ownerType::royalty, 0.04_d);
        addInterest("2", "W", ownerType::royalty, 0.1_d, 0, {{doi::suspense, "Y"}});
        addInterest("3", "W", ownerType::overriding, 0.06_d);
        addInterest("99991", "W", ownerType::working, 0.8_d, 1);
    }
};

TEST_F(Preliminary, SummaryMarksOwnersAndSetsTheOperatorApart)
{
    post("W", "30100", 1000);
    post("W", "74100", -300);
    opsummry(oprint, march, valuesOf(session), false);

    // Owner 1's 40 is under the minimum of 50 and held back. Owner 2's 100 less 28 percent leaves
    // 72 for suspense. Checks are 60 for owner 3 and 800 - 300 = 500 for the operator, 560
    // together.
    EXPECT_THAT(lines("TOTAL CHECK AMOUNTS"), ElementsAre("TOTAL CHECK AMOUNTS ----------> 560.00 500.00 60.00"));
    EXPECT_THAT(lines("MINIMUM CHECK WITHHOLDING"), ElementsAre("MINIMUM CHECK WITHHOLDING ----> 40.00 0.00 40.00"));
    EXPECT_THAT(lines("TO SUSPENSE"), ElementsAre("TOTAL AMOUNT TO SUSPENSE -----> -72.00 0.00 -72.00"));
    EXPECT_THAT(lines("OWNER: 3"), ElementsAre("OWNER: 3 not found in CUST file. ( NETOUT: )"));
    const auto owners = rows(cust::table);
    // Marks are set and also taken back: owner 1 gains the minimum-check mark, while owner 2 loses
    // it and is marked as in suspense.
    EXPECT_TRUE(owners[0][cust::hasminchk] && !owners[0][cust::isonsus]);
    EXPECT_TRUE(!owners[1][cust::hasminchk] && owners[1][cust::isonsus]);
    EXPECT_THAT(dialogs.takeShown(), ElementsAre());
}

// One owner to a page on paper; the display window shows them one after another.
TEST_F(Preliminary, OwnersHaveAPageEachOnlyOnPaper)
{
    post("W", "30100", 1000);
    const auto pagesOf = [&](const QString& mpdf) {
        RunParameters run = march;
        run.perpage = true;
        run.mpdf = mpdf;
        oprint.out() = {};
        opsummry(oprint, run, valuesOf(session), false);
        return oprint.out().text().count('\f');  // The filter has a page of its own.
    };
    EXPECT_EQ(pagesOf("D"), 1);
    EXPECT_GE(pagesOf("P"), 1 + 4);  // And one after each of the four owners.
}

TEST_F(Preliminary, MarksThatCannotBeStoredAreReportedByOwner)
{
    // Takes the place of the disk for as long as the object lives; each write fails with errno set
    // to ENOSPC. The destructor takes it out again, so later tests can write.
    struct FullDisk : Disk {
        FullDisk() { use(this); }
        ~FullDisk() override { use(nullptr); }
        qint64 write(const QString&, int, Offset, std::string_view) override { return errno = ENOSPC, -1; }
    };
    post("W", "30100", 1000);
    // Posting and calculation come before the full disk is put in place, so that the failure falls
    // in the report's own writes.
    const JibValues values = valuesOf(session);
    FullDisk disk;
    // With 1000 of sales, owners 1 and 2 are the ones whose marks change, so they are the ones
    // named.
    EXPECT_THAT([&] { opsummry(oprint, march, values, true); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("could not be saved for Owner 1, 2.")));
}

TEST_F(Preliminary, SharesTakeNoBackupWithholdingFromALossAndLeaveOutStatusZero)
{
    post("W", "30100", -1000);
    post("W", "74100", -300);
    // The last argument gives this row status 0. It must count in the transaction total, -305, but
    // not in the disbursement total, -300.
    post("W", "74100", -5, 0);
    oppre(oprint, {.comp = "01"}, false);

    // Owner 2 bears a tenth of the -1000, and the 28 percent rate must take nothing from a loss.
    EXPECT_THAT(lines("Owner 2"), ElementsAre("2 s Owner 2 R -100.00 0.00 0.00 0.00 0.00 -100.00 -100.00 0.00 0.00"));
    // The -1300 splits into -200 for the interests without cost, 0.2 of -1000, and -1100 for the
    // working owner, -800 - 300.
    EXPECT_THAT(
        lines("   UNIT "),
        ElementsAre("UNIT DISBURSEMENT TOTAL -1000.00 0.00 0.00 0.00 -300.00 -1300.00 -200.00 -1100.00 -1100.00",
                    "UNIT TRANSACTION TOTAL -1000.00 0.00 0.00 0.00 -305.00 -1305.00"));
    EXPECT_TRUE(dialogs.takeShown().join("").contains("Status of '0'"));
}

}  // namespace
}  // namespace talvo
