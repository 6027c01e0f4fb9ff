// A week's pay of 400.00 for 40 hours at 10.00, with what the small test table withholds from it, printed on
// check 1001 and updated on November 5, 2021: the books that the payroll's reports and forms are proved on.
#pragma once

#include "books/mods/m_invoice.h"
#include "books/payroll/payroll_checks.h"
#include "books/payroll/payroll_update.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/qtrytd.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <QDir>
#include <QFile>

namespace talvo {

inline const QDate paidWeekDay{2021, 11, 5};

/// The pending row of 40 hours at 10.00 on the test table, with the figures that Calculate Tax gives them.
inline Values paidWeekPending(const QString& enumb)
{
    return {{paqtrytd::tcomp, "01"},       {paqtrytd::tenumb, enumb},     {paqtrytd::treghrs, 40},
            {paqtrytd::tregpay, 400},      {paqtrytd::ttotpay, 400},      {paqtrytd::tfedtax, 44.15_d},
            {paqtrytd::tempfica, 24.80_d}, {paqtrytd::tcomfica, 24.80_d}, {paqtrytd::tempmed, 5.80_d},
            {paqtrytd::tcommed, 5.80_d},   {paqtrytd::tempfiwag, 400},    {paqtrytd::tempmewag, 400},
            {paqtrytd::tnetpay, 325.25_d}};
}

class PaidWeeks {
public:
    explicit PaidWeeks(BooksTest& books) : books_(books)
    {
        books.change(glmhed::table,
                     {{glmhed::compname, "Mesa & Sons Oil"},
                      {glmhed::compadd1, "100 Main St"},
                      {glmhed::compcity, "Tulsa"},
                      {glmhed::compstate, "OK"},
                      {glmhed::compzip, "74101"},
                      {glmhed::compid, "12-3456789"},
                      {glmhed::compph, "(918)555-0100"},
                      {glmhed::frm941bx15, 2}},
                     glmhed::compnum == "01");
        QFile conf(books.programPath() + "/talvo.conf");
        if (conf.open(QIODevice::Append))
            conf.write("efile_batch_schema = https://forms.example.com/Schemas/GWX/1.0/\n");
    }

    /// Empty stand-ins of the IRS's blank forms in the program directory.
    void addBlanks(const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(QDir(books_.programPath()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    void enter(const QString& enumb, const Values& changes = {})
    {
        books_.addRow(emp::table, {{emp::comp, "01"},
                                   {emp::enumb, enumb},
                                   {emp::ename, "EMPLOYEE " + enumb},
                                   {emp::ew2fname, "JOHN"},
                                   {emp::ew2initial, "Q"},
                                   {emp::ew2lname, "WORKER" + enumb},
                                   {emp::esocsec, "444-55-" + enumb.right(4)},
                                   {emp::eadd1, "12 Main St"},
                                   {emp::ecity, "Tulsa"},
                                   {emp::est, "OK"},
                                   {emp::ezip, "74101"},
                                   {emp::epaytype, "H"},
                                   {emp::ehourrate, 10},
                                   {emp::epayperiod, "W"},
                                   {emp::emarital, "S"},
                                   {emp::ereghrs, 40}});
        books_.addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, enumb}});
        books_.addRow(paqtrytd::table, paidWeekPending(enumb));
        if (!changes.empty()) books_.change(paqtrytd::table, changes, paqtrytd::tenumb == enumb);
        list_.append().set(view::printCheck, true).set(paqtrytd::tenumb, enumb);
    }

    /// Prints the checks of the weeks entered, dated `checkDate`, and updates them on the date that the update
    /// proposes, with the backup that a restore undoes it from when `backup` is set.
    void printAndUpdate(bool backup = false, QDate checkDate = paidWeekDay)
    {
        DataSession& session = books_.session;
        RecordingPrinters printers;
        OldPrint oprint(session, printers);
        books_.dialogs.willAnswer({Answer::No, Answer::Yes, Answer::Yes, Answer::No, Answer::No});
        const PayrollCheckRun run{.company = "01",
                                  .checkDate = checkDate,
                                  .begDate = checkDate.addDays(-7),
                                  .endDate = checkDate,
                                  .glChecking = "10100",
                                  .getCheckNumber = [] { return 1001; }};
        ASSERT_TRUE(paychk(oprint, run, list_, session.select(qtrytd::table)).isAccepted());
        Invoice posting(session);
        const QDate trandate = proposedUpdateDate(session, session.today());
        ASSERT_TRUE(payupd(posting, {.comp = "01", .trandate = trandate, .backup = backup}))
            << qPrintable(books_.dialogs.takeShown().join('\n'));
        books_.dialogs.takeShown();
        list_.clear();
    }

private:
    BooksTest& books_;
    Cursor list_{Schema({view::printCheck, view::checkPrinted, paqtrytd::tenumb})};
};

}  // namespace talvo
