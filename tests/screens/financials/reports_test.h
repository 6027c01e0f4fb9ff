/*
 * Fills the books of company 01 with journal entries and drives the report forms as a user would.
 * The constructor posts each amount through post, which balances it against cash account 10100. A
 * test calls request to open a report's form, then printed, which works on the form that is open
 * and turns the PDF into text lines to compare.
 */
#pragma once

#include "books/mods/m_invoice.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

#include <QDir>

namespace talvo {

/// Two wells of one master unit, with a June and a July. The company has a quarter of the working interest in each.
class ReportsTest : public ScreenTest {
protected:
    static inline const QDate june{2021, 6, 10};
    static inline const QDate july{2021, 7, 10};

    ReportsTest()
    {
        // The 2020 entries fall between these two dates, the June and July 2021 entries after
        // both.
        change(glmhed::table, {{glmhed::fiscalyear, QDate(2020, 12, 31)}, {glmhed::lstyrclose, QDate(2019, 12, 31)}});
        addOwner("10001");
        addOwner("20001");
        addOwner("99999");
        for (const char* well : {"WELL1", "WELL2"}) {
            addUnit(well, {{unit::masunit, "FIELD"}, {unit::lease, "North"}, {unit::prosp, "Ridge"}});
            // In each well both shares add up to one: 0.6 + 0.2 + 0.2 and 0.75 + 0 + 0.25.
            addInterest("10001", well, "W", 0.6_d, 0.75_d);
            addInterest("20001", well, "R", 0.2_d, 0);
            addInterest("99999", well, "W", 0.2_d, 0.25_d);
        }
        post("25100", 50000, {2020, 1, 5});
        post("40100", 700, {2020, 3, 5});
        post("30100", 8000, june, "WELL1");
        post("30100", 12345.67_d, july, "WELL1");
        post("30200", 2000, july, "WELL2");
        post("50100", -864.2_d, july, "WELL1");
        post("74100", -1500.02_d, july, "WELL1");
        post("72200", -4000, july, "WELL2");
        post("76110", -250, july);
        post("15300", -9000, july);
        post("24100", 6000, july);
        post("21000", 300, july);
    }

    /// Credits `amount` to the account against cash; a negative amount is a debit.
    void post(const QString& glnum, const Decimal& amount, QDate date, const QString& unit = {})
    {
        Invoice entry(session);
        Record row = entry.getNewTran().set(tran::tran_code, TranCode::GL).set(tran::comp, "01");
        row.set(tran::trandt, date).set(tran::gltranamt, amount.abs()).set(tran::desc, "Entry for " + glnum);
        row.set(tran::docnum, "JE-" + date.toString("MMdd"));
        // A copy, so that the unit, production date and oil figures stay off the cash line made
        // from row below. Posting -1500.02 to 74100 gives a debit of 1500.02 here and a credit of
        // 1500.02 to 10100.
        Record line = Record(row).set(tran::glnum, glnum).set(tran::cd, amount > 0 ? side::credit : side::debit);
        line.set(tran::lease, unit).set(tran::status, unit.isEmpty() ? 0 : 1).set(tran::proddt, date);
        // 160 units at 50 make 8000, the amount of the June entry.
        if (glnum == "30100") line.set(tran::prod, "O").set(tran::produnits, 160).set(tran::uprice, 50);
        entry.postRow(line);
        entry.postRow(row.set(tran::glnum, "10100").set(tran::cd, side::opposite(line[tran::cd])));
    }

    void request(const QString& entry)
    {
        menu(entry);
        type("Company", "01");
        shot(caption().remove('/'));
    }

    /// The lines of the report, after choosing `reportType`. With TALVO_SHOTS the PDF is kept there.
    std::vector<std::string> printed(const QString& reportType = {})
    {
        if (!reportType.isEmpty()) choose("Report Type", reportType);
        // A slash in the caption would be read as a folder in the path below.
        const QString name = caption().remove('/') + ' ' + reportType + ".pdf";
        press("Print");
        const QString pdf = printToPdf();
        if (const QString folder = qEnvironmentVariable("TALVO_SHOTS"); !folder.isEmpty())
            QFile::copy(pdf, QDir(folder).filePath(name));
        std::vector<std::string> lines;
        for (const QString& line : pdfLines(pdf)) lines.push_back(line.toStdString());
        return lines;
    }
};

}  // namespace talvo
