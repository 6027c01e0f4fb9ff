// The 1099 statements tell each payee what his forms report, and the owners' and vendors' totals of a form together
// are what its Form 1096 reports.
#include "books/year_end/reports_1099.h"
#include "forms_1099_test.h"
#include "paged_lines.h"
#include "support/pdf.h"

#include <QRegularExpression>

namespace talvo {
namespace {

using testing::HasSubstr;

class StatementTotalsTest : public Forms1099Test {
protected:
    StatementTotalsTest()
    {
        addPayeesOfEveryMarking();
        // One of the operator's own accounts, which gets no form, so no statement of its withholding alone.
        addPayee(cust::table, "99990", {{cust::prt1099nec, "N"}, {cust::bwhdamt, 5}});
        addRevenue("99990", "WELL1", ownerType::working, 500);
        // Another, marked for both forms, whose statements report nothing to the I.R.S.
        addPayee(cust::table, "99991", {{cust::bwhdamt, 12.34_d}, {cust::taxwhdamt, 5}});
        addRevenue("99991", "WELL1", ownerType::royalty, 2500);
        addRevenue("99991", "WELL1", ownerType::working, 4000);
    }

    /// The owner statements; of payees not marked "N" for the form alone, as a bookkeeper asks for them before
    /// filing, unless `all` are asked for.
    QStringList owners(Form1099 form, bool all = false)
    {
        const OwnerReport1099 report{.form = form,
                                     .mcompnum = "01",
                                     .minimum = form == Form1099::Misc ? 10 : 600,
                                     .mstmtdate = "12/31/2021",
                                     .mdontprintformarkedno1099 = !all};
        OldPrint oprint{session, printers};
        oprint.printwide = true;
        oprint.pdf = OutputKind::Display;
        return ownhist(oprint, report) ? pagedLines(oprint) : QStringList();
    }

    QStringList vendors(Form1099 form, bool all = false)
    {
        const VendorReport1099 report{.form = form,
                                      .mcompnum = "01",
                                      .mcompid = "75-1234567",
                                      .minrent = 600,
                                      .minoth = 600,
                                      .minserv = 600,
                                      .mdontprintformarkedno1099 = !all,
                                      .mstmtdate = "12/31/2021"};
        OldPrint oprint{session, printers};
        oprint.pdf = OutputKind::Display;
        return venhist(oprint, report) ? pagedLines(oprint) : QStringList();
    }

    /// The Form 1096 of the form, as "count withheld reported".
    QString form1096(Form1099 form)
    {
        run.form = form;
        run.minwork = run.minserv = 600;
        run.b1096only = run.followUp = true;
        printers.jobs.clear();
        print(run);
        const QRegularExpressionMatch match =
            QRegularExpression("75-1234567 (\\d+ [\\d.]+ [\\d.]+)").match(pdfText(printers.jobs.value(0)));
        return match.captured(1);
    }
};

TEST_F(StatementTotalsTest, EachStatementShowsTheWithholdingOfTheFormThatCarriesIt)
{
    // Both boxes ticked, royalties and a working interest: the withholding is on his 1099-MISC.
    const QStringList misc = owners(Form1099::Misc);
    const QStringList nec = owners(Form1099::Nec);
    EXPECT_EQ(amountIn(lineOf(misc, "00003", "BOX 4  Federal"), 51, 13), 7.50_d);
    EXPECT_EQ(amountIn(lineOf(misc, "00003", "BOX 15 State"), 51, 13), 20);
    EXPECT_EQ(amountIn(lineOf(nec, "00003", "BOX 4  Federal"), 51, 13), 0);
    EXPECT_EQ(amountIn(lineOf(nec, "00003", "BOX 5  State"), 51, 13), 0);
    // Marked for the 1099-NEC alone: the withholding is on it.
    EXPECT_EQ(amountIn(lineOf(nec, "00002", "BOX 4  Federal"), 51, 13), 186.38_d);
    EXPECT_EQ(amountIn(lineOf(nec, "00002", "BOX 5  State"), 51, 13), 69.14_d);
    EXPECT_EQ(lineOf(misc, "00002", "BOX 4"), QString());  // He has no 1099-MISC statement.
    // A working interest alone, marked for the 1099-MISC alone, whose form reports only his withholding.
    EXPECT_EQ(amountIn(lineOf(misc, "00005", "BOX 2  Royalties"), 51, 13), 0);
    EXPECT_EQ(amountIn(lineOf(misc, "00005", "BOX 4  Federal"), 51, 13), 60);

    // A vendor marked for both, whose services alone are on his 1099-NEC with his withholding.
    const QStringList services = vendors(Form1099::Nec);
    EXPECT_EQ(amountIn(lineOf(services, "00103", "Box 4  Federal"), 43, 13), 25);
    EXPECT_EQ(amountIn(lineOf(services, "00103", "YTD Federal Income Tax Withheld"), 59, 13), 25);
    EXPECT_EQ(lineOf(vendors(Form1099::Misc), "00103", "Box 4"), QString());

    // One of the operator's own accounts lists his year, but no form reports it.
    for (const char* box : {"BOX 2  Royalties", "BOX 4  Federal", "BOX 15 State"})
        EXPECT_EQ(amountIn(lineOf(misc, "99991", box), 51, 13), 0) << box;
    EXPECT_EQ(amountIn(lineOf(misc, "99991", "*** OWNER 1099 TOTAL ***"), 38, 11), 2500);
    EXPECT_EQ(amountIn(lineOf(nec, "99991", "BOX 1  Nonemployee"), 51, 13), 0);

    // Ticked for neither form: his withholding is on no form, and the error list tells of it.
    EXPECT_EQ(amountIn(lineOf(owners(Form1099::Misc, true), "00004", "BOX 4  Federal"), 51, 13), 0);
    EXPECT_EQ(amountIn(lineOf(vendors(Form1099::Misc, true), "00104", "Box 4  Federal"), 43, 13), 0);
    EXPECT_EQ(amountIn(lineOf(vendors(Form1099::Misc, true), "00104", "Box 1  Rents"), 43, 13), 700);
}

TEST_F(StatementTotalsTest, TheOwnersAndVendorsTotalsOfEachFormAreIts1096)
{
    struct Case {
        Form1099 form;
        QString incomeBox, stateBox;        ///< Of the owner statements.
        QStringList vendorBoxes;            ///< Of the vendors' totals page.
        Decimal withheld, reported, state;  ///< Worked by hand from the payees' markings.
    };
    const std::vector<Case> cases{
        {Form1099::Misc, "BOX 2  Royalties", "BOX 15 State",
         QStringList{"Box 1   Rents", "Box 3   Other Income", "Box 10  Gross Proceeds", "dividends of interest"},
         207.50_d, 2000, 20},
        {Form1099::Nec, "BOX 1  Nonemployee", "BOX 5  State", QStringList{"Box 1   Nonemployee"}, 261.38_d, 5450,
         79.14_d},
    };
    for (const Case& each : cases) {
        const QStringList owned = owners(each.form);
        const QStringList paid = vendors(each.form);
        // The last of each kind of line is that of the company totals.
        const auto ownerTotal = [&](const QString& text) { return amountIn(owned.filter(text).last(), 88, 13); };
        const auto vendorTotal = [&](const QString& text) { return amountIn(paid.filter(text).last(), 44, 13); };
        const Decimal withheld = ownerTotal("BOX 4  Federal") + vendorTotal("Box 4   Federal");
        Decimal reported = ownerTotal(each.incomeBox);
        for (const QString& box : each.vendorBoxes) reported += vendorTotal(box);
        EXPECT_EQ(withheld, each.withheld);
        EXPECT_EQ(reported, each.reported);
        EXPECT_EQ(ownerTotal(each.stateBox) +
                      vendorTotal(each.form == Form1099::Misc ? "Box 15  State" : "Box 5   State"),
                  each.state);
        EXPECT_EQ(form1096(each.form).section(' ', 1), withheld.toString(2) + " " + reported.toString(2));

        // With the exempt payees too, who are reported nothing: not the withholding of those marked for neither.
        const QStringList allOwners = owners(each.form, true);
        const QStringList allVendors = vendors(each.form, true);
        EXPECT_EQ(amountIn(allOwners.filter("BOX 4  Federal").last(), 88, 13) +
                      amountIn(allVendors.filter("Box 4   Federal").last(), 44, 13),
                  each.withheld);
    }
}

}  // namespace
}  // namespace talvo
