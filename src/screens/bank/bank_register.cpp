// The bank register, row by row. A change made here does not reach the ledger.
#include "books/bank/bank_reports.h"
#include "books/mods/m_bank.h"
#include "output/old_print.h"
#include "screens/bank/bank_fields.h"
#include "ui/printing/window_printers.h"
#include "ui/templates/file_maint.h"
#include "ui/templates/xtra_cond.h"

namespace talvo {
namespace {

// The orders offered for the listing. "Display Order" has no sort columns, as it stands for the
// order in the grid.
class bank_xtra_cond : public xtra_cond {
public:
    bank_xtra_cond() : xtra_cond("Bank Report")
    {
        reportOrder({{"Check Date Order", {bank::comp, bank::glnum, bank::trandt}},
                     {"Check Number Order", {bank::comp, bank::glnum, bank::chknum, bank::trandt}},
                     {"Display Order", {}}});
    }
};

// Browses and edits bank rows, and prints those in the list. The filter decides between live and
// dropped items, and the printed listing is made from the grid's rows, so it follows the same
// filter.
class bank_ : public file_maint {
public:
    bank_() : file_maint({.caption = "Bank", .layout = "Chk_Rept.frx", .matchCase = false})
    {
        addBizObj<Bank>();
        addHelp(filter().panel(), "O = Outstanding\nD = Deposit\nV = Void\nX = Cleared");
        showDropped_ = &filter().panel().add<chk>("Show Only Dropped Items").remembered(false);
        // Dropped items can be looked at but not changed. Changes are switched off before the list
        // is loaded, so no dropped row is shown while editing is still allowed.
        showDropped_->onChange([this] {
            allowChanges(!showDropped_->get_value());
            getData();
        });
        // The sign of b_id tells the two kinds apart: above zero is a live item, below zero a
        // dropped one. The expression reads the box whenever it is evaluated, so the box needs no
        // filter column of its own.
        filter().addToFilterExpression([this] { return showDropped_->get_value() ? bank::b_id < 0 : bank::b_id > 0; });
        addRegisterColumns(list());

        page().add<lookup::company>("*Company", bank::comp).editFirst();
        page().add<lookup::gl>("G/L Cash Account", bank::glnum);
        page().add<txt>("Check Number", bank::chknum).picture("9999999999");
        page().add<txt1char>("Source Type", bank::typ, "COV E");
        page().beside().note("V/O/C/E Blank= None");
        page().add<txt>("Source Number", bank::reference).upper();
        page().add<txt>("Description", bank::desc);
        page().add<txt1char>("Credit/Debit", bank::cd, "C D");
        page().add<txtnumeric>("Amount", bank::gltranamt, "99999999.99").canBeNegative(false);
        page().add<txt1char>("Check Type", bank::chktype, "O DVX");
        page().beside().note("O = Outstanding   D= Deposit   V = Void   X = Cleared by Bank");
        page().add<date_calendar>("Transaction Date", bank::trandt);
    }

private:
    /// The listing is text of the line printer, and says itself when there is nothing to print.
    bool onBeforeReportIt() override
    {
        bank_xtra_cond asked;
        // Leaving the dialog without an answer stops the report.
        if (!asked.run()) return false;
        WindowPrinters printers{this};
        OldPrint oprint{session(), printers};
        // Sorts a copy, so the grid keeps its order. The filter values are passed along with the
        // rows, which they have already narrowed.
        chk_Rept(oprint, Cursor(list().rows()).sortBy(asked.order()),
                 {dates_.from.get_value(), dates_.to.get_value(), source_.type(), source_.source(), cd_.get_value(),
                  checkType_.get_value()});
        // The text becomes rows in lines_, which wait there for onGetReportCursor. An empty result
        // stops the report at this point.
        lines_ = oprint.textToDBF();
        return !lines_.empty();
    }

    // Moving the rows out empties lines_, so onBeforeReportIt has to fill it again before the next
    // report.
    Cursor onGetReportCursor(ReportManager&) override { return std::move(lines_); }

    // The references are not read again; their initializers are there to add the fields to the
    // filter. These members are set up before the constructor's body runs, so their fields come
    // ahead of the dropped items box.
    [[maybe_unused]] txt& glnum_ = filter().prefix<txt>("G/L Number", bank::glnum).upper();
    [[maybe_unused]] txt& checkNumber_ = filter().prefix<txt>("Check Number", bank::chknum);
    SourceFilter source_{filter()};
    Range<date_calendar> dates_ = nextFilterColumn().range<date_calendar>("Tran Date Range", "to", bank::trandt);
    txt1char& cd_ = filter().exact<txt1char>("Debit/Credit", bank::cd, "C D");
    txt1char& checkType_ = filter().exact<txt1char>("Check Type", bank::chktype, "O DVX");
    chk* showDropped_ = nullptr;
    Cursor lines_;
};

const FormClass<bank_> form{"bank_"};

}  // namespace
}  // namespace talvo
