// Books in which whole months are entered, run, paid and posted.
#pragma once

#include "base/dates.h"
#include "books/checks/revchk.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/invnum.h"
#include "catalogue/statement_options.h"
#include "catalogue/tran.h"
#include "output/old_print.h"
#include "support/files.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <QRegularExpression>

namespace talvo {

// A month goes through turnTo, post, runStatements, printChecks where checks are due, and update,
// in that order. They share `run`: turnTo sets its dates, the statements and checks are made from
// it, and update posts on its last day.
class MonthsTest : public BooksTest {
protected:
    inline static const QString oil = "30100", severance = "50100", pumping = "74100", cash = "10100";

    // Members have their initial values before this body runs, so a derived constructor can post
    // at once: March 2021 is already set.
    MonthsTest()
    {
        change(invnum::table, {{invnum::arcus, "100"}});
        turnTo({2021, 3, 1});
    }

    /// The run is of this month, and the day is its last.
    void turnTo(QDate month)
    {
        run.begdate = month;
        // For 1 March 2021 this gives 31 March as the last day and as today, "03/2021" and "March
        // 2021". `month` must be the first of its month, since begdate takes it as it stands.
        run.enddate = workplace.today = getEndMonth(month);
        run.prodmonth = run.opmonth = month.toString("MM/yyyy");
        run.stmdate = month.toString("MMMM yyyy");
        clock.set({run.enddate, {13, 5}});
    }

    void setOption(StatementOption option, bool on = true)
    {
        // Only the one option is altered in the stored setup, so options set earlier stay.
        change(install::table, {{install::opsetup, withOption(rows(install::table)[0][install::opsetup], option, on)}});
    }

    /// A credit when `amount` is positive, balanced on retained earnings.
    void post(const QString& unit, const QString& glnum, const Decimal& amount, const Values& values = {})
    {
        // An amount of 1000 credits `glnum` and debits retained earnings; -100 does the reverse.
        // The amount is stored without its sign, so the side alone tells them apart.
        const QString cd = amount < 0 ? side::debit : side::credit;
        const int key = getKey(session, tran::table.name);
        Record row = table(tran::table).blank().set(tran::inv_id, key).set(tran::comp, firstCompany);
        row.set(tran::tran_code, TranCode::GL).set(tran::trandt, run.begdate.addDays(14));
        row.set(tran::gltranamt, amount.abs());
        // This is a copy of `row`, so the unit, the status and `values` go to this leg only. Both
        // legs share inv_id, while each has a tran_id of its own.
        Record line = Record(row).set(tran::tran_id, key).set(tran::glnum, glnum).set(tran::cd, cd);
        table(tran::table).append(setValues(line.set(tran::lease, unit).set(tran::status, 1), values));
        row.set(tran::tran_id, getKey(session, tran::table.name)).set(tran::glnum, account::retainedEarnings);
        table(tran::table).append(row.set(tran::cd, side::opposite(cd)));
    }

    // The figures are as of today, so they follow turnTo and must be asked for again after an
    // update.
    JibValues figures() { return DOI(session).calcJibValues({.comp = firstCompany, .date = workplace.today}); }

    /// Answers the HTML of all its files.
    QString runStatements(ReportType reptype = ReportType::Statements)
    {
        // Each run replaces the list in `files`.
        files = opstmthtml(session, reptype, run, figures()).aprintfiles;
        QString html;
        for (const QString& file : files) html += QString::fromLatin1(fileContent(file));
        return html;
    }

    /// The text of `html`, with one blank between words.
    static QString plain(QString html)
    {
        // Comments go first, because a ">" inside one would end a match of the tag pattern early
        // and leave the rest as text. Tags become blanks, so that "<td>Oil</td><td>5.00</td>"
        // reads "Oil 5.00".
        static const QRegularExpression comments("<!--.*?-->", QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression markup("<[^>]*>|&nbsp;");
        return html.remove(comments).replace(markup, " ").simplified();
    }

    void printChecks()
    {
        dialogs.willAnswer({Answer::No, Answer::Yes, Answer::No, Answer::No});
        OldPrint oprint(session, printers);
        Cursor totals = session.select(revtotal::table);
        // The number follows from the month, 3000 for March and 12000 for December, so months of
        // one year do not start from the same one.
        const RevenueCheckRun checks{.company = firstCompany,
                                     .checkDate = run.enddate,
                                     .prodMonth = run.prodmonth,
                                     .getCheckNumber = [this] { return run.enddate.month() * 1000; }};
        // A failure here leaves only this method: no check numbers are saved, but the caller goes
        // on.
        ASSERT_TRUE(revchk(oprint, checks, totals).isAccepted());
        saveCheckNumbers(session, revtotal::table, totals);
    }

    /// Answers the ledger rows that it wrote.
    Cursor update()
    {
        // Appended rows get higher record numbers, so those above the old count are the new ones.
        const int before = table(tran::table).count();
        clock.advance(60);
        EXPECT_TRUE(opupd(session, printers, {.trandate = run.enddate, .glcash = cash}));
        Cursor legs = session.select(tran::table, tran::tran_id > 0);
        legs.removeIf([before](const Record& row) { return row.recno() <= before; });
        return legs;
    }

    /// Debits less credits.
    static Decimal balanceOf(const Cursor& legs, const Condition& which = {})
    {
        // A credit balance comes out negative, so callers negate it: a debit of 20 and a credit of
        // 50 give -30.
        return legs.where(which && tran::cd == side::debit).sum(tran::gltranamt) -
               legs.where(which && tran::cd == side::credit).sum(tran::gltranamt);
    }

    /// Of each row, the values that are not blank.
    QStringList show(const TableDef& definition, const std::vector<AnyColumn>& columns, const Condition& which = {})
    {
        // A blank value leaves no gap in its line, and a row with nothing but blanks still gives
        // an empty line.
        QStringList lines;
        for (const Record& row : session.select(definition, which)) {
            QStringList texts;
            for (const AnyColumn& column : columns)
                if (!row.value(column).isEmpty()) texts << row.value(column).text();
            lines << texts.join(' ');
        }
        return lines;
    }

    RunParameters run{.mcompnum = firstCompany, .donetout = true};
    RecordingPrinters printers;
    QStringList files;
};

}  // namespace talvo
