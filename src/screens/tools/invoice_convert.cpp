// Tools, Data Tools, Data Helpers, Group A/P Invoices and Group A/R Invoices: the rows that carry one invoice number,
// ticked and put under one invoice id. Only `inv_id` of the rows that were grouped is written, in one transaction.
#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_invoice_ar.h"
#include "catalogue/itypes.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// Where the twins differ.
struct Grouping {
    const char* caption;
    const char* party;  ///< The label of the vendor or owner field.
    bool partySelects;  ///< Whether that field narrows the list.
    bool wholeNumber;   ///< The invoice number matches whole, or as the start of longer ones.
    const char* groupButton;
};

constexpr Grouping payables{"Change A/P Invoice Id", "Vendor", true, true, "Group Selected Records"};
constexpr Grouping receivables{"Change A/R Invoice Id", "Owner", false, false, "Group Selected Records"};

/// The shade of the rows of one invoice id: white for the lowest id listed, and near grey for every other.
QColor shadeOf(int invoiceId, int lowestId)
{
    if (invoiceId == lowestId) return QColor(255, 255, 255);
    const qint64 number = std::min<qint64>(8421504 + invoiceId, 0xFFFFFF);
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>(number >> 8 & 0xFF),
                  static_cast<int>(number >> 16 & 0xFF));
}

template <class Invoice, class Party>
class invoice_convert : public frm_data {
public:
    explicit invoice_convert(const Grouping& grouping)
        : frm_data({.caption = grouping.caption, .area = Area::Tools}), grouping_(grouping)
    {
        addButton("Get Data", [this] { getInvoices(); });
        addButton(grouping.groupButton, [this] { groupThem(); });
        addButton("Save", [this] { save(); });
        addCloseButton("Close");
        list_.check("Group", view::printit);
        list_.column("Tran Date", tran::trandt);
        list_.column("Docnum", tran::docnum);
        list_.column("Invoice ID", tran::inv_id);
        list_.column("GL", tran::glnum);
        list_.column("CD", tran::cd).centered();
        list_.column("Amount", tran::gltranamt);
        list_.column("Type", itypes::i_type);
        list_.column("Description", tran::desc).stretch();
        list_.bCanSort = false;
        list_.rowShade = [this](const Record& row) { return shadeOf(row[tran::inv_id], minId_); };
    }

private:
    Condition selection() const
    {
        Condition where;
        if (const QString company = company_.get_validvalue().trimmed(); !company.isEmpty())
            where = where && tran::comp == company;
        if (const QString party = party_.get_validvalue().trimmed(); grouping_.partySelects && !party.isEmpty())
            where = where && tran::reference == party;
        const QString number = invoice_.get_value().trimmed();
        return where && (grouping_.wholeNumber ? tran::docnum == number : startsWith(tran::docnum, number));
    }

    void getInvoices()
    {
        const QString number = invoice_.get_value().trimmed();
        if (number.isEmpty()) return dialogs().inform("Please enter an Invoice number.");
        Cursor rows = invoices_.getRecordsForInvoice(selection());
        title_.setText("Records for Invoice - " + number);
        minId_ = 0;
        for (const Record& row : rows) minId_ = minId_ == 0 ? row[tran::inv_id] : std::min(minId_, row[tran::inv_id]);
        list_.setRows(std::move(rows));
        isListed_ = true;
    }

    /// The ticked rows go under the id of the first of them, and the list is ordered by id and date again.
    void groupThem()
    {
        Cursor& rows = list_.rows();
        const Record* first = rows.find(view::printit == true);
        if (first) {
            const int groupId = (*first)[tran::tran_id];
            for (Record& row : rows) {
                if (!row[view::printit]) continue;
                row.set(tran::inv_id, groupId).set(view::printit, false).set(view::didchange, true);
            }
        }
        Cursor reordered = rows;
        list_.setRows(std::move(reordered.sortBy({tran::inv_id, tran::trandt})));
    }

    void save()
    {
        if (!isListed_) return dialogs().inform("Please enter an Invoice number.");
        try {
            invoices_.changeInvoiceId(list_.rows());
        } catch (const Error& error) {
            // Nothing was written: the list stays, so that the user can try again.
            return dialogs().stop(error.message());
        }
        dialogs().inform("New Invoice Ids have been saved.");
        close();
    }

    const Grouping& grouping_;
    Invoice& invoices_ = addBizObj<Invoice>();
    lookup::company& company_ = body().template add<lookup::company>().remembered();
    Party& party_ = body().template add<Party>(grouping_.party).remembered();
    txt& invoice_ = body().template add<txt>("Invoice", 20).upper().remembered();
    QLabel& title_ = body().heading("Records for Invoice - ");
    Grid& list_ = body().grid("Records");
    int minId_ = 0;
    bool isListed_ = false;
};

class invoice_convert_ap : public invoice_convert<InvoiceAP, lookup::vendor> {
public:
    invoice_convert_ap() : invoice_convert(payables) {}
};

class invoice_convert_ar : public invoice_convert<InvoiceAR, lookup::owner> {
public:
    invoice_convert_ar() : invoice_convert(receivables) {}
};

const FormClass<invoice_convert_ap> ap{"Invoice_Convert_AP"};
const FormClass<invoice_convert_ar> ar{"Invoice_Convert_AR"};

}  // namespace
}  // namespace talvo
