/*
 * Opens the entry dialog that fits the row's type on a widened copy of the row, then lays the
 * answer over a second copy, so the caller's row stays as it was.
 */
#include "screens/trade/application_dialogs.h"

#include "books/ledger/trade_invoice.h"
#include "ui/app/task_manager.h"

namespace talvo {

std::optional<Record> askApplication(const TradeLedger& ledger, const QString& action, const Record& row,
                                     const Decimal& invoiceBalance, const Decimal& amount)
{
    Record shown = Record(row.schema().with({view::invbal})).assign(row);
    // The dialogs work with the size of the amount, so a stored -50 is shown as 50 and is answered
    // without the stored sign.
    shown.set(view::invbal, invoiceBalance).set(tran::gltranamt, row[tran::gltranamt].abs());
    const QString dialog = row[tran::doctype] == DocType::Payment ? "_je_makepayment" : "_je_makeje";
    const auto filled = oTaskManager().loadFormClassRetVal<Record>(ledger.prefix + dialog, {action, shown, amount});
    return filled ? std::optional(Record(row).assign(*filled)) : std::nullopt;
}

}  // namespace talvo
