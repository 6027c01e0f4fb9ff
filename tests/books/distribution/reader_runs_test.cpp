// One who may only read the books runs the preliminary summary and the suspense reports as a colleague does: what
// they would store (the owners' marks, the setting that prints owners on suspense) stays in memory for him, and not a
// byte of the books changes; the colleague's runs store it as ever.
#include "books/jib/opsummry.h"
#include "books/mods/m_jib.h"
#include "catalogue/doi.h"
#include "catalogue/unit.h"
#include "months.h"
#include "support/desks.h"
#include "xbase/errors.h"

#include <QTemporaryDir>

namespace talvo {
namespace {

class ReaderRuns : public MonthsTest {
protected:
    /// March's oil of an owner on suspense, posted; April's run releases it, and April's oil and pumping wait.
    ReaderRuns()
    {
        addUnit("WELL1", {{unit::st, "TX"}});
        addOwner("10001");
        addInterest("10001", "WELL1", ownerType::working, 1, 1);
        change(doi::table, {{doi::suspense, "Y"}, {doi::begsusp, run.begdate}});
        post("WELL1", oil, 1000);
        post("WELL1", severance, -100);
        runStatements();
        update();
        turnTo({2021, 4, 1});
        change(doi::table, {{doi::suspense, "N"}});
        runStatements();
        update();
        turnTo({2021, 5, 1});
        post("WELL1", oil, 640.50_d);
        post("WELL1", pumping, -120.25_d);
        // The owner is still marked on suspense, and the settings print no such owner's statement: the suspense
        // reports print him all the same, and the summary marks him afresh.
        change(cust::table, {{cust::isonsus, true}, {cust::minckamt, 1000}});
        setOption(StatementOption::SuspenseOwners, false);
        session.closeTables();
    }

    /// What `desk` is shown of the summary for each kind of statement and with the totals alone, then of the released
    /// and held suspense reports, each after the step of its form that sets the suspense owners' option.
    std::string shownTo(Workstation& desk)
    {
        desk.clock.set(clock.now());
        desk.workplace.today = workplace.today;
        const JibValues values = DOI(desk.session).calcJibValues({.comp = firstCompany, .date = workplace.today});
        std::string shown;
        for (const QString& kind : {statementType::revenue, statementType::expenses, statementType::both}) {
            for (const bool totalsOnly : {false, true}) {
                RunParameters summary = run;
                summary.typreport = kind;
                OldPrint oprint(desk.session, printers);
                opsummry(oprint, summary, values, totalsOnly);
                shown += oprint.out().text().toStdString() + "\n";
            }
        }
        for (const ReportType report : {ReportType::ReleasedSuspense, ReportType::HeldSuspense}) {
            JIB(desk.session).setPrintForSusp(true);
            // The colleague keeps the suspense dates; he is not asked.
            if (!desk.session.dataDirectory().mayOnlyRead()) desk.dialogs.willAnswer({Answer::No});
            const RunParameters suspense{.mcompnum = firstCompany, .stmdate = "05/31/2021"};
            for (const QString& page : opstmthtml(desk.session, report, suspense, values).aprintfiles) {
                shown += plain(QString::fromLatin1(fileContent(page))).toStdString() + "\n";
                QFile::remove(page);
            }
        }
        // All that he is told, but the question that only the colleague is asked.
        QStringList told = desk.dialogs.takeShown();
        told.removeIf([](const QString& text) { return text.startsWith("The Released Suspense Detail Report is"); });
        return shown + "told: " + told.join(" / ").toStdString();
    }
};

TEST_F(ReaderRuns, OneWhoMayOnlyReadSeesTheSummaryAndTheSuspenseReportsAsAColleagueDoesAndTheBooksStayAsTheyWere)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    QTemporaryDir shared;
    const QString books = desks::shareWithAReader(programPath(), shared.path());
    const std::map<QString, QByteArray> before = folderContents(books);
    const auto runAs = [&](uid_t user) {
        return desks::asDesk(user, [&]() -> std::string {
            Workstation desk(books, shared.path(), user == desks::deskA ? 2 : 3);
            if (desk.session.dataDirectory().mayOnlyRead() != (user == desks::deskB)) return "not the desk meant";
            return "shown:" + shownTo(desk);
        });
    };
    const std::string his = runAs(desks::deskB);
    ASSERT_TRUE(his.starts_with("shown:")) << his;
    EXPECT_THAT(his, testing::HasSubstr("*** OWNER 10001 TOTALS ***"));
    EXPECT_THAT(his, testing::HasSubstr("Released Suspense Revenue Detail Report"));
    EXPECT_THAT(his, testing::HasSubstr("Total Suspense Released 900.00"));
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());
    EXPECT_EQ(runAs(desks::deskB), his) << "again";
    EXPECT_THAT(changedFiles(books, before), testing::IsEmpty());

    // The colleague sees the same, and her runs store the marks and the setting.
    EXPECT_EQ(runAs(desks::deskA), his);
    const QString changed = changedFiles(books, before).join(' ').toUpper();
    EXPECT_TRUE(changed.contains("CUST.DBF") && changed.contains("INSTALL.DBF")) << changed.toStdString();
}

}  // namespace
}  // namespace talvo
