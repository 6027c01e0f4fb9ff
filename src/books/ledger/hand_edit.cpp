/*
 * Merges the changed fields of an edited ledger row into the row as it is stored now, so that
 * changes made meanwhile to other fields survive, and updates the bank row in the same
 * transaction.
 */
#include "books/ledger/hand_edit.h"

#include "base/error.h"
#include "books/mods/m_bank.h"

namespace talvo {

void saveHandEdit(b_Invoice& ledger, const Record& edited)
{
    Transaction editing{ledger.session()};
    const std::optional<Record> stored = ledger.findRow(edited[tran::tran_id]);
    if (!stored) throw Error("The record has been deleted.");
    Record row = *stored;
    for (const Field& field : edited.schema().fields()) {
        if (edited.isChanged(field)) row.setValue(field, edited.value(field));
    }
    ledger.table().update(row.set(tran::u_id, -ledger.session().workplace().u_id));

    // A payment's offset repeats its check number, but the bank row is the payment's.
    const bool isBanked = (*stored)[tran::doctype] == DocType::Payment || ledger.needCheckBank(*stored);
    // The bank row is looked for by the stored type and account, as the edit may have changed
    // them.
    if (isBanked && !row[tran::is_offset]) ledger.oBank->editPay(row, *stored);
    editing.commit();
}

}  // namespace talvo
