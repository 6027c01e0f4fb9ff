// Keys typed straight through the question that a form asks as it opens, before it is on the screen: the menu keys,
// the answer, then keys meant for what the answer leaves in front, all in one burst from the main window. A form that
// answers No or gives a warning stays shut and the keys behind open File Maintenance's Vendor; one let in takes an
// Escape behind its answer, and the keys after that open Vendor too. What the burst did is read in the books: nothing
// changed where the answer kept the form shut, or what the answer alone changes.
#include "base/crypt.h"
#include "books/efile/batch_file.h"
#include "catalogue/apcheck.h"
#include "catalogue/catalogue.h"
#include "catalogue/emp.h"
#include "catalogue/kvop.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payregap.h"
#include "catalogue/paytran.h"
#include "catalogue/revtotal.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "last_run.h"
#include "real_window.h"
#include "support/efile_batches.h"
#include "support/efile_servers.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

QString books(const RealWindow& window)
{
    return window.programPath() + "/TvData";
}

/// Every table, memo and index of the books, by name and contents; but for the forms' remembered choices and the
/// workstations' lock, which any form that opens and closes may change.
QString everyFile(const RealWindow& window)
{
    static const QRegularExpression own("^(FRMSTATE\\..*|.*\\.LCK)$", QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    QDirIterator each(books(window), QDir::Files);
    while (each.hasNext()) {
        QFile file(each.next());
        if (own.match(each.fileName()).hasMatch() || !file.open(QIODevice::ReadOnly)) continue;
        files << each.fileName() + " " +
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(12);
    }
    files.sort();
    return files.join('\n');
}

/// The payroll postings of checks printed and never updated, by count.
QString printedPayroll(const RealWindow& window)
{
    return QString("%1 printed").arg(Directory{books(window)}.open(paytran::table.fileName()).count());
}

/// The statement run waiting in the work tables: its rows and whether any is updated.
QString waitingRun(const RealWindow& window)
{
    int rows = 0;
    bool updated = false;
    Directory{books(window)}.open(revtotal::table.fileName()).scan([&](const Record& row) {
        ++rows;
        updated = updated || row[revtotal::hasupdated] == flag::yes;
    });
    return QString("%1 rows%2").arg(rows > 0 ? "some" : "no").arg(updated ? ", updated" : "");
}

/// Hours entered for the first employee of company 01, and checks printed for them that were never updated, as a
/// print that was left before its update leaves them.
void payrollLeftPrinted(const RealWindow& window)
{
    const Directory directory{books(window)};
    Transaction saving{directory};
    Table pending = directory.open(paqtrytd::table.fileName());
    if (pending.count() == 0) {
        QString employee;
        directory.open(emp::table.fileName()).scan([&](const Record& row) {
            if (employee.isEmpty() && row[emp::comp] == "01") employee = row[emp::enumb];
        });
        pending.append(pending.blank()
                           .set(paqtrytd::tcomp, "01")
                           .set(paqtrytd::tenumb, employee)
                           .set(paqtrytd::treghrs, Decimal(40))
                           .set(paqtrytd::tregpay, Decimal(800))
                           .set(paqtrytd::ttotpay, Decimal(800))
                           .set(paqtrytd::tnetpay, Decimal(700)));
    }
    Table printed = directory.open(paytran::table.fileName());
    if (printed.count() == 0)
        printed.append(printed.blank()
                           .set(paytran::tcomp, "01")
                           .set(paytran::tglnum, "10100")
                           .set(paytran::tgltranamt, Decimal(-700))
                           .set(paytran::tcd, "C")
                           .set(paytran::tdesc, "Payroll checks")
                           .set(paytran::ttrandt, QDate::currentDate()));
    saving.commit();
}

/// A check of the payables prepared, and printed as `number` where one is given, but never updated.
void payablesCheck(const RealWindow& window, const QString& number)
{
    const Directory directory{books(window)};
    Transaction saving{directory};
    Table checks = directory.open(apcheck::table.fileName());
    if (checks.count() == 0) {
        checks.append(checks.blank()
                          .set(apcheck::ck_id, 1)
                          .set(apcheck::ck_fk_inv, 1)
                          .set(apcheck::ckcomp, "01")
                          .set(apcheck::ckamt, Decimal(250))
                          .set(apcheck::chkno, number));
    } else {
        Record check = checks.read(1);
        check.set(apcheck::chkno, number);
        checks.update(check);
    }
    saving.commit();
}

void payablesLeftPrinted(const RealWindow& window)
{
    payablesCheck(window, "5001");
}

void payablesPrepared(const RealWindow& window)
{
    payablesCheck(window, "");
}

/// The numbers of the payables' checks.
QString payablesNumbers(const RealWindow& window)
{
    QStringList numbers;
    Directory{books(window)}.open(apcheck::table.fileName()).scan([&](const Record& row) {
        numbers << "#" + row[apcheck::chkno].trimmed();
    });
    return numbers.join(' ');
}

constexpr char payrollPassword[] = "payday";

/// A password for the payroll's forms, which the program asks before any of them opens.
void payrollLocked(const RealWindow& window)
{
    const Directory directory{window.programPath()};
    if (!directory.exists(kvop::table.fileName())) createTable(directory, kvop::table);
    Transaction saving{directory};
    Table passwords = directory.open(kvop::table.fileName());
    passwords.append(passwords.blank()
                         .set(kvop::title, "Payroll")
                         .set(kvop::password, scramble(payrollPassword))
                         .set(kvop::hasentered, false));
    saving.commit();
}

template <const TableDef& table>
std::shared_ptr<void> holding(const RealWindow& window)
{
    return std::make_shared<Table>(Directory{books(window)}.open(table.fileName(), Access::Exclusive));
}

/// A saved 1099 batch, under review on another workstation.
std::shared_ptr<void> batchUnderReview(const RealWindow& window)
{
    std::optional<BatchLock> review =
        BatchLock::take(writeBatch(books(window) + "/Year end.1099", {.payees = manyPayees(1)}));
    if (!review) throw std::runtime_error("the batch could not be held");
    return std::make_shared<BatchLock>(std::move(*review));
}

/// An accepted batch whose file cannot be read.
void unreadableAccepted(const RealWindow& window)
{
    QFile file(books(window) + "/Year end.A10");
    if (!file.open(QIODevice::WriteOnly) || file.write("<unfinished") < 0)
        throw std::runtime_error("the batch could not be written");
}

/// An accepted batch, and the e-file service that answers its status check with `reply`.
std::shared_ptr<void> serviceAnswering(const RealWindow& window, const QString& reply)
{
    auto servers = std::make_shared<EFileServers>();
    servers->writeSettings(window.programPath());
    servers->answerWith("GeneralStatusCheck", reply);
    QFile batch(writeBatch(books(window) + "/Year end.A10", {.payees = manyPayees(1)}));
    if (!batch.open(QIODevice::ReadWrite)) throw std::runtime_error("the batch could not be written");
    const QByteArray accepted = batch.readAll().replace("<KvoOid>x</KvoOid>", "<KvoOid>55501</KvoOid>");
    batch.resize(0);
    batch.write(accepted);
    return servers;
}

std::shared_ptr<void> serviceRefusingTheLogin(const RealWindow& window)
{
    return serviceAnswering(window, "<ErrorCode>-1</ErrorCode>");
}

/// The service knows no such batch for that login.
std::shared_ptr<void> serviceKnowingNoBatch(const RealWindow& window)
{
    return serviceAnswering(window, "<StatusResponse><BatchOid>55501</BatchOid><ErrorCode>1</ErrorCode><StatusDetail/>"
                                    "<StatusDesc>NO BATCH</StatusDesc></StatusResponse>");
}

void lastMonthRun(const RealWindow& window)
{
    runLastMonth(books(window), window.programPath());
}

/// File Maintenance, Vendor, from the main window: the keys behind the answer.
const QStringList vendor{"alt+m", "Down", "Down", "Return"};

const QStringList enterHours{"alt+y", "Return"};
const QStringList payrollChecks{"alt+y", "Down", "Down", "Return"};
const QStringList payrollUpdate{"alt+y", "Down", "Down", "Down", "Return"};
const QStringList payablesChecks{"alt+p", "Down", "Down", "Down", "Right", "Down", "Return"};
const QStringList payablesUpdate{"alt+p", "Down", "Down", "Down", "Right", "Down", "Down", "Return"};
const QStringList revenueChecks{"alt+j", "Down", "Down", "Down", "Down", "Down", "Return"};
const QStringList statementsUpdate{"alt+j", "Down", "Down", "Down", "Down", "Down", "Down", "Return"};
const QStringList sanityChecker{"alt+o", "Right", "Return"};
const QStringList report1099{"alt+o", "Down", "Down", "Return"};
const QStringList forms1099{"alt+o", "Down", "Down", "Down", "Return"};
const QStringList saved1099{"alt+o", "Down", "Down", "Down", "Down", "Down", "Down",  "Down",
                            "Down",  "Down", "Down", "Down", "Down", "Down", "Right", "Return"};
const QStringList acceptedStatus{"alt+o", "Down", "Down", "Down", "Down", "Down",  "Down", "Down", "Down",
                                 "Down",  "Down", "Down", "Down", "Down", "Right", "Down", "Down", "Return"};

struct Burst {
    const char* what;
    QStringList keys;                                 ///< From the main window, the answer, and Vendor's keys.
    void (*once)(const RealWindow&) = nullptr;        ///< Makes the books ask, before the first burst.
    void (*each)(const RealWindow&) = nullptr;        ///< Or before every burst.
    QString (*state)(const RealWindow&) = everyFile;  ///< What the burst may change in the books.
    const char* after = nullptr;                      ///< What it leaves there; unchanged where none is given.
    int bursts = 5;  ///< Fewer where the question is asked only once in a run of the program.
    /// What another workstation holds for itself through the bursts.
    std::shared_ptr<void> (*held)(const RealWindow&) = nullptr;
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

class AsksFirst : public testing::TestWithParam<Burst> {
protected:
    void TearDown() override { window_.reset(); }
    void typeEachBurst() const;

    static std::unique_ptr<RealWindow> atMainWindow(bool managed)
    {
        auto window = std::make_unique<RealWindow>(managed);
        // The start reads the books too: Vendor is known to be open once its table is open again.
        if (!eventually([&] { return !window->holdsOpen("VENDOR.DBF"); }))
            throw std::runtime_error("the tables stay open before any form is");
        return window;
    }

    static inline std::unique_ptr<RealWindow> window_;
};

class AsksFirstBare : public AsksFirst {
protected:
    void SetUp() override { window_ = atMainWindow(false); }
};

class AsksFirstManaged : public AsksFirst {
protected:
    void SetUp() override { window_ = atMainWindow(true); }
};

void AsksFirst::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    if (burst.once) burst.once(window);
    // Another workstation's hold is a lock of another process: this one's.
    const std::shared_ptr<void> holder = burst.held ? burst.held(window) : nullptr;
    for (int sent = 1; sent <= burst.bursts && !HasFailure(); ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        if (burst.each) burst.each(window);
        const QString before = burst.state(window);
        window.keys(burst.keys + vendor);
        EXPECT_TRUE(eventually([&] { return window.holdsOpen("VENDOR.DBF"); })) << "Vendor did not open";
        ASSERT_TRUE(window.settles());
        EXPECT_FALSE(window.questionOpen());
        EXPECT_TRUE(window.focused().startsWith("Talvo 2021 ")) << "In front: " << window.focused().toStdString();
        EXPECT_EQ(burst.state(window).toStdString(), burst.after ? burst.after : before.toStdString());

        ASSERT_TRUE(window.closeForm("VENDOR.DBF")) << "Vendor stays open";
        ASSERT_TRUE(window.settles());
        ASSERT_TRUE(window.focused().startsWith("Talvo 2021 ")) << "In front: " << window.focused().toStdString();
    }
}

TEST_P(AsksFirstBare, theKeysBehindTheAnswerGoToWhatItLeavesInFront)
{
    typeEachBurst();
}

TEST_P(AsksFirstManaged, theKeysBehindTheAnswerGoToWhatItLeavesInFront)
{
    typeEachBurst();
}

QStringList operator+(QStringList keys, const char* key)
{
    keys << key;
    return keys;
}

const auto kinds = testing::Values(
    Burst{"Enter to the payroll checks warning that no hours are entered", payrollChecks + "Return"},
    Burst{"Enter to the payroll update warning that nothing is printed", payrollUpdate + "Return"},
    Burst{"Enter to the payables checks note that none are prepared", payablesChecks + "Return"},
    Burst{"Enter to the payables update note that none are prepared", payablesUpdate + "Return"},
    Burst{"Escape at the payables checks printed and never updated keeps their numbers", payablesChecks + "Escape",
          payablesLeftPrinted, nullptr, payablesNumbers, "#5001"},
    Burst{"Enter to the revenue checks warning that no statements are run", revenueChecks + "Return"},
    Burst{"Enter to the statements update warning that no statements are run", statementsUpdate + "Return"},
    Burst{"N to printing payroll checks over some never updated keeps them", payrollChecks + "n", nullptr,
          payrollLeftPrinted, printedPayroll, "1 printed"},
    Burst{"Y to printing payroll checks over some never updated clears them and opens the print",
          payrollChecks + "y" + "Escape", nullptr, payrollLeftPrinted, printedPayroll, "0 printed"},
    Burst{"N to entering hours over payroll checks never updated keeps them", enterHours + "n", nullptr,
          payrollLeftPrinted, printedPayroll, "1 printed"},
    Burst{"Y to entering hours over payroll checks never updated clears them and asks the filter",
          enterHours + "y" + "Escape", nullptr, payrollLeftPrinted, printedPayroll, "0 printed"},
    Burst{"Y to leaving the update for checks not printed keeps the run", statementsUpdate + "y", lastMonthRun, nullptr,
          waitingRun, "some rows"},
    Burst{"N to leaving the update for checks not printed opens it", statementsUpdate + "n" + "Escape", lastMonthRun,
          nullptr, waitingRun, "some rows"},
    Burst{"Enter to the sanity checker note opens it", sanityChecker + "Return" + "Escape"},
    Burst{"N to the 1099 report reminder keeps it shut", report1099 + "n"},
    Burst{"Y to the 1099 report reminder opens it", report1099 + "y" + "Escape"},
    Burst{"N to the 1099 forms reminder keeps them shut", forms1099 + "n"},
    Burst{"Y to the 1099 forms reminder then Y to printing the withholding first keeps them shut",
          forms1099 + "y" + "y"},
    Burst{"Y to the 1099 forms reminder then N to printing the withholding first opens them",
          forms1099 + "y" + "n" + "Escape"},
    Burst{"Escape at the payroll password keeps its form shut", payrollChecks + "Escape", payrollLocked},
    Burst{"a wrong payroll password then the right one let the form ask its own question",
          payrollChecks + typing("wrong") + "Return" + "Return" + typing(payrollPassword) + "Return" + "Return",
          payrollLocked, nullptr, everyFile, nullptr, 1},
    Burst{"Alt C to the payables checks printed and never updated clears their numbers and opens the print",
          payablesChecks + "alt+c" + "Escape", nullptr, payablesLeftPrinted, payablesNumbers, "#"},
    // The refusal of the table, then the form's own words on it.
    Burst{"Enter to entering hours while the payroll postings are held elsewhere", enterHours + "Return" + "Return",
          nullptr, nullptr, everyFile, nullptr, 5, holding<paytran::table>},
    Burst{"Enter to the payroll update while its postings are held elsewhere", payrollUpdate + "Return" + "Return",
          payrollLeftPrinted, nullptr, everyFile, nullptr, 5, holding<paqtrytd::table>},
    Burst{"Enter to the payables checks while their register is held elsewhere", payablesChecks + "Return" + "Return",
          payablesPrepared, nullptr, everyFile, nullptr, 5, holding<payregap::table>},
    Burst{"Enter to the payables update while the checks are held elsewhere", payablesUpdate + "Return" + "Return",
          payablesLeftPrinted, nullptr, everyFile, nullptr, 5, holding<apcheck::table>},
    Burst{"Enter to a saved batch under review elsewhere keeps it shut", saved1099 + "Return" + "Return" + "Escape",
          nullptr, nullptr, everyFile, nullptr, 5, batchUnderReview},
    // Enter asks the status of the accepted batch; its file's fault is told before the login.
    Burst{"Enter to an accepted batch that cannot be read then Escape at the login keeps its status shut",
          acceptedStatus + "Return" + "Return" + "Escape" + "Escape", unreadableAccepted},
    Burst{"a user ID too short at the login keeps the status shut",
          acceptedStatus + "Return" + "Return" + typing("ann") + "Return" + "Return" + "Escape", unreadableAccepted},
    Burst{"Enter to the service refusing the login keeps the status shut",
          acceptedStatus + "Return" + typing("bluestem1") + "Tab" + typing("Secret2021pw") + "Return" + "Return" +
              "Escape",
          nullptr, nullptr, everyFile, nullptr, 5, serviceRefusingTheLogin},
    Burst{"Enter to the service knowing no such batch for the login keeps the status shut",
          acceptedStatus + "Return" + typing("bluestem1") + "Tab" + typing("Secret2021pw") + "Return" + "Return" +
              "Escape",
          nullptr, nullptr, everyFile, nullptr, 5, serviceKnowingNoBatch});

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, AsksFirstBare, kinds, nameOf);
INSTANTIATE_TEST_SUITE_P(RealWindow, AsksFirstManaged, kinds, nameOf);

}  // namespace
}  // namespace talvo
