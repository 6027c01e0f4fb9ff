// The payroll tax table of the books. Its federal figures come whole from the yearly table that the Payroll menu
// copies in, so only the state's unemployment limit and rate are typed here.
#include "books/mods/m_employees.h"
#include "catalogue/paytax.h"
#include "ui/app/form_registry.h"
#include "ui/app/task_manager.h"
#include "ui/forms/frm_data_print.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// Shown as the upper bound of a top bracket that the table leaves open. It is only shown, never stored: the
/// shipped tables' own bounds stay as they are.
constexpr Decimal openTop = 999'999.99_d;

constexpr char stateTable[] = "st_tax";
constexpr char stateForm[] = "payroll_tax_state";

struct Block {
    const char* title;
    const Series<Decimal, 1, 10>& over;
    const Series<Decimal, 1, 10>& tax;
    const Series<Decimal, 1, 10>& plus;
};

class payroll_tax : public frm_data_print {
public:
    payroll_tax() : frm_data_print({.caption = "Payroll Tax Table"})
    {
        cReportName = "PayTax.frx";
        cmdMargin.hide();
        cmdPrintToFile.hide();
        oRecord = storedRow();
        // Two columns, so that the blocks above and below each other are as wide as each other.
        Panel& columns = body().row();
        Panel& left = columns.column();
        Panel& right = columns.column();
        declareBlock(left.section(blocks_[0].title), blocks_[0]);
        declareBlock(right.section(blocks_[1].title), blocks_[1]);
        declareBlock(left.section(blocks_[2].title), blocks_[2]);
        declareRates(right.section("Rates and Limits").row());

        addDataButton(DataButton::Edit).caption("Edit");
        addDataButton(DataButton::Save);
        addDataButton(DataButton::Cancel);
        buttons()
            .button("State Tax Table", [] { oTaskManager().loadForm(stateForm, FormType::Modal); })
            .enabledWhen([this] {
                return !bEditMode && isFormRegistered(stateForm) && session().dataDirectory().exists(stateTable);
            });
        showBounds();
    }

private:
    Record storedRow()
    {
        const Table table = session().table(paytax::table);
        return table.first().value_or(table.blank());
    }

    /// The brackets of one filing status, a row each, as a list that is only read.
    void declareBlock(Panel& section, const Block& block)
    {
        Grid& brackets = section.grid(block.title);
        brackets.setVisibleRows(8);
        const auto amount = [this](const Column<Decimal>& column) {
            return Value(oRecord.has(column) ? oRecord[column] : Decimal());
        };
        brackets.column("", [](const Record& row) { return row.value("bracket"); }).places(0).width(2);
        brackets
            .column("At Least",
                    [&block, amount](const Record& row) { return amount(block.over[row.value("bracket").integer()]); })
            .width(11);
        brackets
            .column("But less than",
                    [&block, amount](const Record& row) {
                        const Decimal upper = amount(block.over[row.value("bracket").integer() + 1]).number();
                        return Value(upper.isZero() ? openTop : upper);
                    })
            .width(13);
        brackets
            .column("Tax Amount",
                    [&block, amount](const Record& row) { return amount(block.tax[row.value("bracket").integer()]); })
            .width(11);
        brackets
            .column("Plus %",
                    [&block, amount](const Record& row) { return amount(block.plus[row.value("bracket").integer()]); })
            .places(3)
            .width(7);
        grids_.push_back(&brackets);
    }

    void declareRates(Panel& row)
    {
        using namespace paytax;
        constexpr char amount[] = "999999.99";
        constexpr char rate[] = "9.99999";
        Panel& limits = row.column();
        limits.add<txtnumeric>("Fed. Exemp Amount", feexmpamt, amount).readOnly();
        limits.add<txtnumeric>("FICA Limit", ficalim, amount).readOnly();
        limits.add<txtnumeric>("Medicare Limit", medlim, "99999999.99").readOnly();
        limits.add<txtnumeric>("Fed. UnEmp Limit", feunemlim, amount).readOnly();
        limits.add<txtnumeric>("Add Emp Medi Wages", empmedwag, amount).readOnly();
        limits.add<txtnumeric>("State  UnEmp Limit", stunemlim, amount).editWatch();
        Panel& others = row.column();
        others.add<txtnumeric>("Employee FICA Rate", empfica, rate).readOnly();
        others.add<txtnumeric>("Company FICA Rate", compfica, rate).readOnly();
        others.add<txtnumeric>("Employee Medi Rate", empmed, rate).readOnly();
        others.add<txtnumeric>("Company Medi Rate", compmed, rate).readOnly();
        others.add<txtnumeric>("Fed. UnEmp Rate", feunemtax, rate).readOnly();
        others.add<txtnumeric>("State  UnEmp Rate", stunemtax, rate).editWatch();
        others.add<txtnumeric>("Add Emp Medi Rate", addempmed, rate).readOnly();
    }

    /// Each bracket ends where the next begins; one that the table leaves open shows the highest wage there is room
    /// for.
    void showBounds()
    {
        Cursor rows(Schema({Field("bracket", FieldType::Numeric, 2)}));
        for (int k = 1; k <= 8; ++k) rows.append().setValue("bracket", k);
        for (Grid* brackets : grids_) brackets->setRows(rows);
    }

    void edit() override
    {
        oRecord = storedRow();
        enterEditMode(false);
        showBounds();
    }

    void save() override
    {
        if (!canBeSaved()) return;
        Transaction saving{session()};
        Table table = session().table(paytax::table);
        Record stored = oRecord.recno() ? table.read(oRecord.recno()) : table.append(table.blank());
        stored.set(paytax::stunemlim, oRecord[paytax::stunemlim]).set(paytax::stunemtax, oRecord[paytax::stunemtax]);
        table.update(stored);
        saving.commit();
        oRecord = stored;
        leaveEditMode();
    }

    void cancel() override
    {
        oRecord = storedRow();
        leaveEditMode();
        showBounds();
    }

    /// The table's row once for each bracket, which the listing shows a line each, with the rates after them.
    Cursor onGetReportCursor(ReportManager&) override
    {
        const Cursor table = payTax_.getReport_Tax();
        Cursor rows(table.schema().with({status, bracket, atLeast, lessThan, taxAmount, plusRate}));
        if (table.empty()) return rows;
        for (const Block& block : blocks_) {
            for (int k = 1; k <= 8; ++k) {
                Record& line = rows.append(table[0]);
                line.set(status, block.title).set(bracket, k).set(atLeast, table[0][block.over[k]]);
                line.set(lessThan, table[0][block.over[k + 1]]).set(taxAmount, table[0][block.tax[k]]);
                line.set(plusRate, table[0][block.plus[k]]);
            }
        }
        return rows;
    }

    static constexpr Column<QString> status{"status", 40};
    static constexpr Column<int> bracket{"bracket", 2};
    static constexpr Column<Decimal> atLeast{"atleast", 11, 2};
    static constexpr Column<Decimal> lessThan{"lessthan", 11, 2};
    static constexpr Column<Decimal> taxAmount{"taxamount", 9, 2};
    static constexpr Column<Decimal> plusRate{"plusrate", 6, 3};

    PayTax& payTax_ = addBizObj<PayTax>();
    const std::array<Block, 3> blocks_{
        Block{"Single or Married Filing Separately", paytax::sover, paytax::stax, paytax::splus},
        Block{"Married Filing Jointly", paytax::mover, paytax::mtax, paytax::mplus},
        Block{"Head of Household", paytax::hover, paytax::htax, paytax::hplus}};
    std::vector<Grid*> grids_;
};

const FormClass<payroll_tax> form{"payroll_tax"};

}  // namespace
}  // namespace talvo
