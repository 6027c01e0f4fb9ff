// Undoes the clearing of rows, or the last drop.
#include "books/mods/m_bank.h"
#include "screens/bank/bank_fields.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

// The filter chooses cleared rows, ticks in the grid mark those to recall, and recallTicked undoes
// them together. A tick lives in the grid's rows and changes nothing in the bank file by itself.
class bank_recall : public invoice_list {
public:
    bank_recall()
        : invoice_list({.caption = "Recall Cleared Withdrawals/Deposits", .saveState = true},
                       {.title = "1) Set Filter", .invoicePrompt = "", .zeroBalance = false})
    {
        company.required();
        filter().prefix<txt>("G/L Number", bank::glnum).upper();
        // Built here and not with the other members, so that its fields come after the G/L number.
        // Building it in place also keeps the address that its filter expression holds.
        source_.emplace(filter());
        filter().in(filterRight()).exact<txt1char>("Credit/Debit", bank::cd, "C D");
        filter().range<date_calendar>("Tran Date Range", "to", bank::trandt);

        grdSummary.bCanSort = false;
        grdSummary.check("Recall", view::recallit);
        addRegisterColumns(grdSummary);

        Panel& recall = page().section("2) Recall");
        // Starts disabled, and onAfterGetViews opens it when there are rows to tick.
        selectAll_ = &recall.add<chk>("Select All").readOnly().onChange([this] { tickAll(); });
        addRowButton(recall.beside(), "Recall", [this] { recallTicked(); });
    }

private:
    Cursor getRows(const Condition& where) override
    {
        // A b_id above zero keeps dropped items out; those are brought back by the RecallLastDrop
        // command.
        return Bank::getViewCleared(bank_.getViewDetail(bank::b_id > 0 && where));
    }

    void onAfterGetViews(bool hasData) override { selectAll_->enableIt(hasData); }

    void tickAll()
    {
        // The box is copied to all rows in both directions, so clearing it also removes ticks that
        // were set one by one.
        for (Record& row : grdSummary.rows()) row.set(view::recallit, selectAll_->get_value());
        grdSummary.rowsChanged();
    }

    void recallTicked()
    {
        // One transaction spans all ticked rows, and the commit is reached only after the last of
        // them went through.
        Transaction recalling{session()};
        for (const Record& row : grdSummary.rows().where(view::recallit == true)) bank_.recallCleared(row[bank::b_id]);
        recalling.commit();
        selectAll_->set_value(false);
        dialogs().inform("Data has been recalled.");
    }

    Bank& bank_ = addBizObj<Bank>();
    std::optional<SourceFilter> source_;
    chk* selectAll_ = nullptr;
};

const FormClass<bank_recall> form{"bank_recall"};

// Runs without a form, so it opens a session of its own, which has to outlive the Bank that uses
// it.
const NamedCommand recallLastDrop{"RecallLastDrop", [] {
                                      DataSession session(oApp().workplace());
                                      Bank(session).recallLastDrop();
                                  }};

}  // namespace
}  // namespace talvo
