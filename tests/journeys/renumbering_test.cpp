// An owner of the sample books, with a year of history, gets another number through Tools > Key Code Change.
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_vendors.h"
#include "books/statements/stored_run.h"
#include "books/upkeep/key_code_change.h"
#include "books/upkeep/mailing_labels.h"
#include "books/year_end/forms_1099.h"
#include "books/year_end/reports_1099.h"
#include "catalogue/catalogue.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/jibhist.h"
#include "catalogue/revtotal.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "output/old_print.h"
#include "screen_support/screen_test.h"
#include "support/recording_printers.h"
#include "tools/history/sample_history.h"

#include <map>

namespace talvo {
namespace {

class Renumbering : public ScreenTest {
protected:
    Renumbering() : ScreenTest(Kind::None)
    {
        createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
        makeSampleBooks(dataPath(), today);
    }

    /// What the books say about an owner: balance and year's figures, history and interests.
    QString figuresOf(const QString& owner)
    {
        Customers owners(session);
        ParamObject params = getParamObjectX(session);
        params.comp = "01";
        QString found;
        for (const Record& row : owners.calcBalances(params)) {
            if (row[cust::number] != owner) continue;
            for (const Field& field : row.schema().fields()) {
                if (field.isNumber()) found += row.value(field).text() + ' ';
            }
        }
        Decimal history;
        int histories = 0;
        session.scan(jibhist::table, jibhist::comp == "01" && jibhist::owner == owner, [&](const Record& row) {
            ++histories;
            history += row[jibhist::rev];
        });
        return found + QString("| %1 history rows %2 | %3 interests | %4 postings")
                           .arg(histories)
                           .arg(history.toString())
                           .arg(session.count(doi::table, doi::comp == "01" && doi::owner == owner))
                           .arg(session.count(tran::table, tran::comp == "01" && tran::reference == owner));
    }

    /// The last update's totals of company 01 that name `number` in `column`.
    int lastUpdateRows(Column<QString> column, const QString& number)
    {
        return session.count(lastUpdateTotals, revtotal::rcomp == "01" && column == number);
    }

    /// The run's filter, which the last update's totals end in.
    std::vector<std::string> trailer()
    {
        std::vector<std::string> rows;
        session.table(lastUpdateTable).scan([&](const Record& total) {
            if (isTrailerRow(total)) rows.emplace_back(total.bytes());
        });
        return rows;
    }

    /// The names on the labels of the last update's owners, in the order of their names.
    QStringList lastUpdateLabels()
    {
        QStringList names;
        for (const Record& label : lastUpdateAddresses(session)) names << label[cust::name];
        names.sort();
        return names;
    }
};

TEST_F(Renumbering, AnOwnerKeepsEveryFigureUnderTheNewNumberAndNothingStaysUnderTheOld)
{
    const QString before = figuresOf("10001");
    const QStringList labels = lastUpdateLabels();
    const std::vector<std::string> filter = trailer();
    EXPECT_EQ(labels.size(), 19);
    EXPECT_EQ(filter.size(), 2);
    EXPECT_GT(lastUpdateRows(revtotal::rowner, "10001"), 0) << "the owner was in the last update";
    ASSERT_FALSE(before.contains("| 0 history rows"));

    menu("Tools > Data Tools > Key Code Change");
    type("Company", "01");
    type("Cust/Owner Number to be Changed", "10001");
    type("New Cust/Owner Number", "10021");
    press("OK");
    expectMessage("Key Code Change complete.");
    press("Cancel");

    EXPECT_EQ(figuresOf("10021").toStdString(), before.toStdString());
    for (const TableDef* table : allTables()) {
        if (table->home != Home::DataDirectory || std::string_view(table->name) == "DOIOEC") continue;
        const Table stored = session.table(*table);
        int left = 0;
        stored.scan([&](const Record& row) {
            // Company 02 has an owner of that number too, which keeps it.
            for (const char* comp : {"comp", "rcomp", "scomp", "ckcomp", "tcomp"}) {
                if (row.schema().find(comp) && row.value(comp).text() != "01") return;
            }
            for (const char* column : {"owner", "sowner", "rowner"}) {
                if (row.schema().find(column) && row.value(column).text() == "10001") ++left;
            }
            if (row.schema().find("reference") && row.value("reference").text() == "10001") ++left;
        });
        EXPECT_EQ(left, 0) << table->name;
    }
    // Nor in the last update's totals, whose owners are labelled as before, and whose filter stays as it was.
    EXPECT_EQ(lastUpdateRows(revtotal::rowner, "10001"), 0);
    EXPECT_EQ(lastUpdateLabels(), labels);
    EXPECT_EQ(trailer(), filter);
}

TEST_F(Renumbering, AUnitLeavesItsOldNumberInNoRowOfTheLastUpdate)
{
    // The unit that the last update's totals name most often.
    std::map<QString, int> named;
    session.table(lastUpdateTable).scan([&](const Record& total) {
        if (total[revtotal::rcomp] == "01" && !total[revtotal::runit].isEmpty()) ++named[total[revtotal::runit]];
    });
    ASSERT_FALSE(named.empty());
    const QString unit = std::ranges::max_element(named, {}, [](const auto& entry) { return entry.second; })->first;
    const int rows = lastUpdateRows(revtotal::runit, unit);
    const QStringList labels = lastUpdateLabels();
    const std::vector<std::string> filter = trailer();

    menu("Tools > Data Tools > Key Code Change");
    page("Unit Number");
    type("Company", "01");
    type("Unit Number to be Changed", unit);
    type("New Unit Number", "RENUMBER");
    press("OK");
    expectMessage("Key Code Change complete.");
    press("Cancel");

    EXPECT_EQ(lastUpdateRows(revtotal::runit, unit), 0);
    EXPECT_EQ(lastUpdateRows(revtotal::runit, "RENUMBER"), rows);
    EXPECT_EQ(lastUpdateLabels(), labels);
    EXPECT_EQ(trailer(), filter);
}

/// What the owners are told and sent: the labels of the last update, every 1099 of the year with its boxes, and the
/// owner 1099 statements, each line sorted, with the numbers that a change gives written as they will be.
class WhatOwnersGet : public Renumbering {
protected:
    QStringList told(const std::vector<std::pair<QString, QString>>& renamed = {})
    {
        QStringList lines;
        for (const QString& name : lastUpdateLabels()) lines << "label " + name;
        // As the 1099 run works out the year.
        const QDate firstOfYear(2021, 1, 1);
        JibValues owners = DOI(session).calcJibValues({.comp = "01", .date = firstOfYear});
        const Year1099 year{.interests = std::move(owners.interests),
                            .owners = std::move(owners.owners),
                            .vendors = Vendors(session).calcBalances({.comp = "01", .date = firstOfYear}),
                            .units = session.select(unit::table, unit::comp == "01")};
        for (const Form1099 form : {Form1099::Misc, Form1099::Nec}) {
            const Run1099 run{.form = form,
                              .mcompnum = "01",
                              .minroyl = 10,
                              .minrent = 600,
                              .minoth = 600,
                              .minwork = 600,
                              .minserv = 600};
            for (const Payee1099& payee : selectPayees(run, year)) {
                const Boxes& boxes = payee.boxes;
                lines << QString("1099 %1 %2 %3 %4 %5 %6 %7 %8")
                             .arg(payee.number, payee.record ? (*payee.record)[cust::name] : QString(),
                                  boxes.royalties.toString(2), boxes.nonEmpComp.toString(2), boxes.other.toString(2),
                                  boxes.fedWithheld.toString(2), boxes.stateWithheld.toString(2), payee.printFlag);
            }
            const OwnerReport1099 report{.form = form,
                                         .mcompnum = "01",
                                         .minimum = form == Form1099::Misc ? 10 : 600,
                                         .mstmtdate = "12/31/2021"};
            OldPrint oprint{session, printers};
            oprint.printwide = true;
            oprint.pdf = OutputKind::Display;
            if (ownhist(oprint, report)) {
                // Without the numbers of the pages, which follow the order of the owners' numbers.
                for (const Record& row : oprint.textToDBF()) lines << "page " + row[printed_line::line];
            }
        }
        for (QString& line : lines) {
            for (const auto& [from, to] : renamed) line.replace(from, to);
        }
        lines.sort();
        return lines;
    }

    RecordingPrinters printers;
};

TEST_F(WhatOwnersGet, IsTheSameAfterAnOwnerAndAUnitAreGivenNewNumbers)
{
    std::map<QString, int> named;
    session.table(lastUpdateTable).scan([&](const Record& total) {
        if (total[revtotal::rcomp] == "01" && !total[revtotal::runit].isEmpty()) ++named[total[revtotal::runit]];
    });
    const QString unit = std::ranges::max_element(named, {}, [](const auto& entry) { return entry.second; })->first;
    // As long as the old, so that every line is printed as it was but for the number.
    const QString renumbered = unit.left(unit.size() - 1) + "Q";
    ASSERT_EQ(session.count(unit::table, unit::number == renumbered), 0);
    // A royalty owner of the last update, from whom tax was withheld.
    const QString owner = "20006";
    ASSERT_GT(lastUpdateRows(revtotal::rowner, owner), 0);
    ASSERT_EQ(session.count(cust::table, cust::number == "20026"), 0);
    const QStringList before = told({{owner, "20026"}, {unit, renumbered}});
    ASSERT_EQ(before.filter(QRegularExpression("^label ")).size(), 19);
    EXPECT_EQ(before.filter(QRegularExpression("^1099 ")).size(), 13);
    ASSERT_EQ(before.filter(QRegularExpression("^1099 20026 ")).size(), 1) << "the owner gets a 1099";
    EXPECT_TRUE(before.filter(QRegularExpression("^1099 20026 ")).front().contains(" 3309.74 0.00 0.00 757.80 0.00 "));
    ASSERT_FALSE(before.filter(QRegularExpression("^page .*20026")).empty()) << "and a statement";
    EXPECT_FALSE(before.filter(QRegularExpression("^page .*" + renumbered)).empty()) << "that names the unit";

    ASSERT_TRUE(changeKeyCode(session, {CodeKind::Owner, "01", owner, "20026"}));
    ASSERT_TRUE(changeKeyCode(session, {CodeKind::Unit, "01", unit, renumbered}));
    const QStringList after = told();
    EXPECT_EQ(after.size(), before.size());
    for (qsizetype at = 0; at < std::min(before.size(), after.size()); ++at)
        EXPECT_EQ(after[at].toStdString(), before[at].toStdString());
}

}  // namespace
}  // namespace talvo
