/*
 * Tests the owner reports, which split the amounts of a unit by the interest each owner held when
 * an update ran, and the mailing of them. The fixture builds that past by hand: distributed
 * entries, interest snapshots with their stamps, and one history row per update, owner and unit. A
 * report has to pair each update with the latest snapshot before it, so the order of the stamps
 * carries the whole setup. The mail tests send to a local SMTP server, and the last test goes
 * through a real distribution to compare its totals with the report.
 */
#include "base/picture.h"
#include "books/ledger/op_stamp.h"
#include "books/masters/doi_history.h"
#include "books/mods/m_doi.h"
#include "books/statements/distribution.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "catalogue/cust.h"
#include "catalogue/doihist.h"
#include "catalogue/esetup.h"
#include "catalogue/jibhist.h"
#include "data/param_object.h"
#include "reports_test.h"
#include "support/recording_printers.h"
#include "support/smtp_server.h"
#include "ui/app/task_manager.h"
#include "xbase/files/file.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::StartsWith;

/// June and July were distributed. Between the two updates 10001 sold a third of WELL1 to 10002.
class OwnerReports : public ReportsTest {
protected:
    OwnerReports()
    {
        // Marks the entries that belong to a unit as distributed. The large one posted next comes
        // after this and stays unmarked, so it would spoil the totals if a report took it in.
        change(tran::table, {{tran::opupd, 1}, {tran::ctime, QDateTime()}}, tran::lease != "");
        post("30100", 99999, july, "WELL1");  // Not distributed yet.
        for (const Record& interest : rows(doi::table)) snapshot(interest, {{2021, 1, 1}, {8, 0}});
        // As text, the stamp of nine in the morning sorts before that of two at night.
        update({2021, 6, 30}, {{2021, 7, 1}, {2, 0}}, {"10001", "20001"});
        const Condition seller = doi::owner == "10001" && doi::lnumber == "WELL1";
        // The new shares come after the update of June, whose stamp is two o'clock on July 1, and
        // are recorded at nine. June thus keeps the old share of 0.6 in the oil, and July gets
        // 0.4.
        change(doi::table, {{doi::rev[1], 0.4_d}, {doi::tax[1], 0.4_d}, {doi::exp[1], 0.5_d}}, seller);
        addOwner("10002");
        // The buyer's first snapshot carries the hour of the sale, so there is none in force for
        // June.
        snapshot(addInterest("10002", "WELL1", "W", 0.2_d, 0.25_d), {{2021, 7, 1}, {9, 0}});
        snapshot(*session.locate(doi::table, seller), {{2021, 7, 1}, {9, 0}});
        update({2021, 7, 31}, {{2021, 8, 1}, {9, 0}}, {"10001", "10002", "20001"});
    }

    // Adds a row and leaves the older ones alone, for the reports need the interest as it stood at
    // each moment.
    void snapshot(const Record& interest, const QDateTime& moment)
    {
        Table history = table(doihist::table);
        history.append(history.blank().assign(interest).set(doihist::stamp, stampAt(moment)));
    }

    void update(QDate periodEnd, const QDateTime& moment, const QStringList& owners)
    {
        for (const QString& owner : owners) {
            for (const char* well : {"WELL1", "WELL2"}) {
                // An owner without an interest in the well gets no history row, so callers may
                // list owners who hold just one of the two.
                if (!session.locate(doi::table, doi::owner == owner && doi::lnumber == well)) continue;
                addRow(jibhist::table, {{jibhist::comp, "01"},
                                        {jibhist::owner, owner},
                                        {jibhist::lnumber, well},
                                        {jibhist::erb, "B"},
                                        {jibhist::san_date, periodEnd},
                                        {jibhist::stamp, stampAt(moment)}});
            }
        }
    }

    // Takes the same owner for both ends of the range, and starts at June 1 so that both updates
    // are covered. The ending date is left as the form gives it.
    void requestFor(const QString& entry, const QString& owner)
    {
        request("Add-Ons > " + entry);
        type("Beginning Owner", owner);
        type("Ending Owner", owner);
        type("Beginning Date", "06012021");
    }
};

// The oil is 8,000 in June and 12,345.67 in July, so 4,800.00 + 4,938.27 = 9,738.27 falls to the
// seller. Less tax of 345.68, pumping of 750.01 and 1,800.00 for WELL2, the net is 6,842.58.
TEST_F(OwnerReports, SharesFollowTheInterestInForceAtEachUpdate)
{
    requestFor("Owner P&L", "10001");
    // 60% of June's oil and 40% of July's.
    EXPECT_THAT(printed("Detail"),
                IsSupersetOf({"30100 Oil Sales 20,345.67 9,738.27", "50100 Production Tax (864.20) (345.68)",
                              "74100 Pumping (1,500.02) (750.01)", "Net for WELL2 (2,000.00) (1,800.00)"}));
    EXPECT_THAT(printed("Summary"), Contains("NET PROFIT (LOSS) 15,981.45 6,842.58"));
    // The end of the range is raised before its beginning, which keeps the two in order while they
    // are typed.
    type("Ending Owner", "20001");
    type("Beginning Owner", "10002");
    // The buyer has no part in June, and a royalty none in expenses. Half a cent goes to the owner's charge.
    EXPECT_THAT(printed("Summary"),
                IsSupersetOf({"30100 Oil Sales 12,345.67 2,469.13", "74100 Pumping (1,500.02) (375.01)",
                              "NET PROFIT (LOSS) 21,481.47 4,296.29"}));
}

// The layouts group the entries differently but start from the same shares, so one net line must
// appear in them all.
TEST_F(OwnerReports, TheDetailAndTheChartComeToTheSameNet)
{
    requestFor("Owner Detail Report", "10001");
    for (const char* type : {"Jib Listing", "Period to Period", "Jib Listing (Recap)", "Period To Period (Recap)"})
        EXPECT_THAT(printed(type), Contains("NET PROFIT (LOSS) 15,981.45 6,842.58"));
    press("Close");
    requestFor("Owner Summary Chart", "10001");
    EXPECT_THAT(printed(), IsSupersetOf({"Net profit of $6,842.58", "LEASE OPERATING (1,500.02) (750.01)"}));
}

TEST_F(OwnerReports, AfterAnUpdateItsRangesAreFixed)
{
    // These are the ranges that the form is opened with in place of typed ones. They end on June
    // 30, so the report holds the first month alone: 8,000.00, of which the royalty owner's fifth
    // is 1,600.00.
    const ParamObject updated{.comp = "01",
                              .begReference = "20001",
                              .endReference = "2ZZZZ",
                              .endUnit = "ZZZZZZZZ",
                              .begDate = {1900, 1, 1},
                              .endDate = {2021, 6, 30}};
    run([&] { oTaskManager().loadForm("addon_reports_ownerdetail", FormType::Modal, {updated}); });
    shot("After update");
    // The form shows this date although the parameters begin in 1900.
    EXPECT_EQ(text("Beginning Date"), "01/01/2011");
    EXPECT_FALSE(isEnabled("Beginning Owner"));
    EXPECT_THAT(printed(), Contains("NET PROFIT (LOSS) 8,000.00 1,600.00"));
}

TEST_F(OwnerReports, EachOwnerWhoAsksIsMailedOnlyTheirOwn)
{
    addOwner("30001");
    // Three owners ask for mail, and each meets another outcome: 10001 has an address and figures,
    // 10002 has no address, and 30001 has an address but no interest in a well.
    change(cust::table, {{cust::emailowpnl, true}}, cust::number != "20001" && cust::number != "99999");
    change(cust::table, {{cust::email, "ann@example.com"}}, cust::number != "10002");
    request("Add-Ons > Owner P&L");
    press("Email");
    expectMessage("SMTP Server not specified.");

    SmtpServer server;
    change(esetup::table, {{esetup::smtpserver, server.settings().host},
                           {esetup::smtpport, server.settings().port},
                           {esetup::replyemail, "office@example.com"}});
    press("Email");
    expectMessage("3 owner(s)", Yes);
    const QString outcome = expectMessage("1 report(s) sent.");
    EXPECT_TRUE(outcome.contains("settings:\n10002") && outcome.contains("Nothing to report for:\n30001"));
    // The reports written for mailing are cleared away once it is done.
    EXPECT_TRUE(QDir(dataPath() + "/OwnerDetailReports").isEmpty());
    const std::vector<ReceivedMail> mails = server.received();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].headers["Subject"], "Your Owner P&L Report");
    // pdfText() reads from a file, so the attachment is written out and flushed first.
    QFile attachment(dataPath() + "/mailed.pdf");
    ASSERT_TRUE(attachment.open(QFile::WriteOnly) && attachment.write(mails[0].attachments.first()) > 0 &&
                attachment.flush());
    const QString text = pdfText(attachment.fileName());
    // The net is that of July alone, 4,938.27 - 345.68 - 750.01 - 1,800.00 = 2,042.58, and the
    // other owner's number must not occur.
    EXPECT_TRUE(text.contains("NET PROFIT (LOSS) 7,981.45 2,042.58") && !text.contains("20001"));
}

/// Lays a link to `secret` in the place of each report as soon as it is written into `folder`, as a colleague who
/// watches the folder may, before the program reads it back.
class SwappingDisk : public Disk {
public:
    // Remembers the folder by its device and inode, because renameAt() is handed a descriptor and
    // not a path. The folder must therefore exist before this object is made.
    SwappingDisk(const QString& folder, QString secret) : secret_(std::move(secret))
    {
        ::stat(QFile::encodeName(folder).constData(), &folder_);
    }
    // Lets the real rename happen first, then swaps the finished report, and returns the rename's
    // own result so that the program notices nothing. Other folders and other kinds of file pass
    // through untouched.
    int renameAt(int folder, const QString& from, const QString& to) override
    {
        const int renamed = Disk::renameAt(folder, from, to);
        struct stat into {};
        if (renamed != 0 || !to.endsWith(".pdf", Qt::CaseInsensitive) || ::fstat(folder, &into) != 0 ||
            into.st_ino != folder_.st_ino || into.st_dev != folder_.st_dev)
            return renamed;
        const QByteArray name = QFile::encodeName(to.section('/', -1));
        ::unlinkat(folder, "laid.lnk", 0);
        // symlinkat() does not replace an existing name, so the link is made under another one and
        // renamed over the report, which puts it in place in one step.
        if (::symlinkat(QFile::encodeName(secret_).constData(), folder, "laid.lnk") == 0 &&
            ::renameat(folder, "laid.lnk", folder, name.constData()) == 0)
            ++swapped;
        return renamed;
    }
    // Counts the swaps that worked, so the test can tell a refused link from a report that was
    // never swapped. It is atomic in case the renames run on another thread than the test.
    std::atomic<int> swapped = 0;

private:
    struct stat folder_ {};
    QString secret_;
};

// Whoever may write the books may write the folder that the program keeps there for the reports it mails: one who
// lays a link to a file of the user's in the place of each report once it is written mails nothing of that file to
// the owner, whose address he may have set himself: that is told, and nothing is mailed.
TEST_F(OwnerReports, AReportSwappedForALinkAsItIsWrittenIsNotWhatIsMailed)
{
    // Leaves a single owner to be mailed, hence one swap and one refusal below.
    change(cust::table, {{cust::emailowpnl, false}});
    change(cust::table, {{cust::emailowpnl, true}, {cust::email, "ann@example.com"}}, cust::number == "10001");
    SmtpServer server;
    change(esetup::table, {{esetup::smtpserver, server.settings().host},
                           {esetup::smtpport, server.settings().port},
                           {esetup::replyemail, "office@example.com"}});
    const QTemporaryDir mine;
    const QString secret = mine.filePath("private.txt");
    QFile kept(secret);
    ASSERT_TRUE(kept.open(QFile::WriteOnly) && kept.write("secret words") > 0 && kept.flush());
    const QString folder = dataPath() + "/OwnerDetailReports";
    ASSERT_TRUE(QDir().mkpath(folder));
    SwappingDisk colleague(folder, secret);
    Disk::use(&colleague);
    // Puts the usual disk back even if an assertion leaves the test early. Being declared after
    // the colleague, it runs before that object is destroyed.
    const auto back = qScopeGuard([] { Disk::use(nullptr); });
    request("Add-Ons > Owner P&L");
    press("Email");
    expectMessage("owner(s)", Yes);
    EXPECT_THAT(expectMessage("The report was not mailed to owner 10001.").toStdString(), HasSubstr("is a link"));
    expectMessage("0 report(s) sent.");
    Disk::use(nullptr);
    EXPECT_EQ(colleague.swapped, 1);
    EXPECT_TRUE(server.received().empty());
    // The length of "secret words": the user's file was neither emptied nor written over through
    // the link.
    EXPECT_EQ(kept.size(), 12);
}

using AfterARealRun = ReportsTest;

TEST_F(AfterARealRun, AnOwnersProfitAndLossHasTheSharesOfTheStatement)
{
    // The royalty's check is held, and the history of interests begins only later.
    change(cust::table, {{cust::minckamt, 9000}}, cust::number == "20001");
    sumUnitShares();
    // Here july is the set of parameters for the run, and hides the date that goes by this name in
    // the other tests.
    const RunParameters july{.mcompnum = "01",
                             .begdate = {2021, 7, 1},
                             .enddate = {2021, 7, 31},
                             .prodmonth = "07/2021",
                             .opmonth = "07/2021",
                             .stmdate = "07/31/2021"};
    const JibValues values = DOI(session).calcJibValues({.comp = "01"});
    std::map<QString, Decimal> nets;
    Distribution distribution(session, ReportType::Statements, july, values);
    // Collects what the run gives each owner before the update is made, with the same parameters
    // and values that the statements get. Taxes and expenses are added because they carry their
    // own sign.
    while (const auto owner = distribution.next())
        nets[owner->number] = owner->ostotrev + owner->ostottax + owner->ostotexp();
    opstmthtml(session, ReportType::Statements, july, values);
    RecordingPrinters printers;
    ASSERT_TRUE(opupd(session, printers, {.trandate = july.enddate, .glcash = "10200", .mopbak = false}));
    // A day passes between the update and the first snapshots, so no snapshot is older than the
    // update. The report has to find the shares of the run all the same.
    clock.set(clock.now().addDays(1));
    DoiHistory(session).createDoiHistBaselineRecords();
    // Changes the current revenue shares of all interests. A report that read them instead of the
    // history would no longer match the nets collected above.
    change(doi::table, {{doi::rev[1], 0.1_d}});

    ASSERT_EQ(nets.size(), 3);
    request("Add-Ons > Owner P&L");
    const std::vector<std::string> lines = printed("Summary");
    for (const auto& [owner, net] : nets)
        EXPECT_THAT(lines, Contains(AllOf(StartsWith("NET PROFIT"),
                                          HasSubstr(transform(net.abs(), "###,###.##").trimmed().toStdString()))));
}

}  // namespace
}  // namespace talvo
