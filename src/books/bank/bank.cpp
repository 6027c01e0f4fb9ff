/*
 * Keeps the bank's rows of checks, deposits, charges and interest in step with the ledger postings
 * behind them. A posting finds its row through `goCheck`, by link or by what the two have in
 * common, and several invoice payments may add up in one row, so edits and deletions move the
 * row's amount by the posting's share. Rows are retired by turning their keys negative rather than
 * being removed, and queries for live rows ask for a positive `b_id`. Clearing, dropping and
 * recalling for a statement change only a row's state, its drop mark and the sign of those keys.
 */
#include "books/bank/bank.h"

#include "base/codes.h"
#include "base/picture.h"
#include "books/ledger/posting.h"
#include "books/ledger/update_register.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_invoice.h"
#include "catalogue/accounts.h"

namespace talvo {
namespace {

// The state of a row that has neither cleared nor been voided follows from its side alone, so `cd`
// must be set before this is asked.
const QString& unclearedState(const Record& row)
{
    return row[bank::cd] == side::credit ? checkState::outstanding : checkState::deposit;
}

bool isCleared(const Record& row)
{
    return row[bank::chktype].toUpper() == checkState::cleared;
}

void setLive(Record& row, bool live)
{
    // The absolute value makes this repeatable: key 7 becomes -7 however often the row is retired,
    // and 7 again when it is revived. The link to the posting changes sign with it, which is why
    // `goCheck` looks for both signs.
    for (const Column<int>& key : {bank::b_id, bank::b_fk_tran}) row.set(key, std::abs(row[key]) * (live ? 1 : -1));
}

/// `amount` counts credits positive. A row that turns from a check into a deposit, or back, changes its state too.
void setSignedAmount(Record& row, const Decimal& amount)
{
    // Must be read before `cd` changes, as the state is compared with the one that the old side
    // calls for. Cleared and voided rows fail the comparison and keep their state.
    const bool uncleared = row[bank::chktype] == unclearedState(row);
    row.set(bank::gltranamt, amount.abs());
    // A zero amount has no side, so the row keeps the one it had.
    if (!amount.isZero()) row.set(bank::cd, amount > 0 ? side::credit : side::debit);
    if (uncleared) row.set(bank::chktype, unclearedState(row));
}

/// Only the payments of invoices share bank rows.
bool mayShareBankRow(const Record& posting)
{
    const TranCode code = posting[tran::tran_code];
    return posting[tran::doctype] == DocType::Payment && (code == TranCode::AP || code == TranCode::AR);
}

Condition clearedIn(const StatementPeriod& period)
{
    // The positive key leaves out rows dropped earlier, so a second drop for the same period does
    // not take them again. Both dates belong to the period.
    return bank::comp == period.comp && bank::glnum == period.gl && bank::b_id > 0 &&
           bank::chktype == checkState::cleared && bank::trandt >= period.begDate && bank::trandt <= period.endDate &&
           !Condition::deleted();
}

/// The void form that carries on a long stub is linked to its last payment, but the money is on the check's own row.
bool onlyContinuesCheck(const Record& row, const Record& payment)
{
    // All three signs are needed: a voided row, no money on it, and a check number other than the
    // payment's. `goCheck` then passes over the row and searches for the check itself.
    return row[bank::chktype] == checkState::voided && row[bank::gltranamt].isZero() &&
           padCheckNum(row[bank::chknum]) != padCheckNum(payment[tran::chknum]);
}

}  // namespace

b_Bank::b_Bank(DataSession& session)
    : bo(session, {.name = "Bank",
                   .table = bank::table,
                   .cPKey = {bank::b_id},
                   .cDefaultTag = bank::tag::bank,
                   .cDefaultOrder = {bank::comp, bank::glnum},
                   .bAutoGeneratePK = true}),
      curJIBRegister_(table().schema())
{
}

Cursor b_Bank::getViewDetail(const Condition& where)
{
    return bo::getViewDetail(where && isInGeneralLedger(session()));
}

Record b_Bank::addRow(Record row)
{
    Transaction adding{session()};
    // The key is drawn here and replaces whatever `b_id` the caller's row carried.
    Record stored = table().append(row.set(bank::b_id, getKey(session(), bank::table.name)));
    adding.commit();
    return stored;
}

// Makes the bank row of a new payment. The posting is copied first, because the state is derived
// from the copied side; the posting's codes are then blanked, and the description depends on the
// kind of payment.
void b_Bank::addPay(const Record& posting, bool cashSale)
{
    Record row = table().blank().assign(posting);
    row.set(bank::b_fk_tran, posting[tran::tran_id])
        .set(bank::chknum, padCheckNum(posting[tran::chknum]))
        .set(bank::chktype, unclearedState(row))
        .set(bank::tran_code, TranCode::None)
        .set(bank::tran_code1, SubCode::None);

    const auto describeCheck = [&](const QString& sourceCode) {
        row.set(bank::desc, checkDescription(posting[tran::chknum], sourceCode, posting[tran::reference]));
    };
    switch (posting[tran::tran_code]) {
    case TranCode::AP:
        row.set(bank::typ, source::vendor);
        // A description that contains " AP QC " is kept as posted instead of being built from the
        // check number.
        if (!posting[tran::desc].contains(" AP QC ")) describeCheck("AP");
        break;
    case TranCode::AR:
        if (!cashSale) {
            describeCheck("AR");
            break;
        }
        // A cash sale has no check: the number is emptied and the document number and amount
        // describe the row.
        row.set(bank::chknum, "")
            .set(bank::desc,
                 "AR " + posting[tran::docnum].trimmed() + "   " + transform(posting[tran::gltranamt], "########.##"));
        break;
    case TranCode::GL:
    case TranCode::QuickCheck: break;
    default: row.set(bank::desc, "").set(bank::typ, "");
    }
    addRow(row);
}

std::optional<Record> b_Bank::goCheck(const Record& posting) const
{
    // The negative link finds the row of a payment that was dropped or retired.
    for (const int link : {posting[tran::tran_id], -posting[tran::tran_id]}) {
        std::optional<Record> linked = table().find(bank::tag::tran_id, {link});
        if (linked && !onlyContinuesCheck(*linked, posting)) return linked;
    }
    return findByCheck(posting);
}

/// The bank row of a check is linked to only one of its payments; the others find it by what they have in common.
std::optional<Record> b_Bank::findByCheck(const Record& posting) const
{
    // A void may be dated later than its check.
    const bool isVoid = posting[tran::doctype] == DocType::VoidedCheck;
    // A posting that is no void must match its row's date exactly; for a void, the voided state
    // takes the place of the date.
    const Condition when = isVoid ? bank::chktype == checkState::voided : bank::trandt == posting[tran::trandt];
    Cursor rows =
        session().select(bank::table, bank::comp == posting[tran::comp] && bank::glnum == posting[tran::glnum] && when);

    const QString number = padCheckNum(posting[tran::chknum]);
    // Payments of invoices may share a check and still differ in reference, so the number is
    // enough for them. It is not enough when it equals a padded 0, as unrelated rows may have that
    // in common; then the reference must match too.
    const bool numberTellsAlone = mayShareBankRow(posting) && number != padCheckNum(0);
    rows.removeIf([&](const Record& row) {
        return padCheckNum(row[bank::chknum]) != number ||
               (row[bank::reference] != posting[tran::reference] && !numberTellsAlone);
    });
    const Condition live = bank::b_id > 0;
    const Condition samePayee = bank::reference == posting[tran::reference];
    // From best to weakest: a live row of the same payee, then a retired one of the same payee,
    // then a live row of another payee.
    for (const Condition& best : {live && samePayee, samePayee, live}) {
        if (const Record* found = rows.find(best)) return *found;
    }
    return std::nullopt;
}

// Carries a changed posting over to its bank row. The row is looked up by `old`, since the new
// values may no longer match it, and a new amount of zero means that the posting was removed.
void b_Bank::editPay(const Record& posting, const Record& old)
{
    const bool isRemoved = posting[tran::gltranamt].isZero();
    const bool isVoid = posting[tran::doctype] == DocType::VoidedCheck;
    // Editing a void leaves the bank alone; only its removal matters, which puts the check back to
    // outstanding or deposit below.
    if (isVoid && !isRemoved) return;

    Transaction editing{session()};
    std::optional<Record> row = goCheck(old);
    if (!row) {
        session().tell({"Payment not found in Bank.", Icon::Warning});
    } else if (isVoid) {
        table().update(row->set(bank::chktype, unclearedState(*row)));
    } else {
        const Record edited = Record(posting).set(tran::gltranamt, posting[tran::gltranamt].abs());
        // Takes out the old share and adds the new one, so other payments on the row stay. A row
        // of 500 in credits whose payment goes from 200 to 250 becomes 550; with the payment
        // removed it becomes 300.
        const Decimal amount = signedAmount(*row) + signedAmount(edited) - signedAmount(old);
        setSignedAmount(*row, amount);
        if (!isRemoved) {
            row->set(bank::glnum, posting[tran::glnum])
                .set(bank::trandt, posting[tran::trandt])
                .set(bank::desc, posting[tran::desc])
                .set(bank::chknum, padCheckNum(posting[tran::chknum]));
            if (posting[tran::comp] != old[tran::comp]) row->set(bank::comp, posting[tran::comp]);
        }
        // Nothing is left on the row, so it is retired but stays in the table.
        if (amount.isZero()) setLive(*row, false);
        table().update(*row);
    }
    editing.commit();
}

// Takes a deleted payment out of the bank: a shared row loses only this payment's amount, while
// any other row is retired whole.
void b_Bank::deletePay(const Record& posting)
{
    // The reversal of a voided check has no bank row of its own.
    if (posting[tran::doctype] == DocType::VoidedCheck) return;

    Transaction deleting{session()};
    const bool shares = mayShareBankRow(posting);
    std::optional<Record> row = shares ? goCheck(posting) : table().find(bank::tag::tran_id, {posting[tran::tran_id]});
    if (row && (*row)[bank::b_id] > 0) {
        const Decimal left = shares ? signedAmount(*row) - signedAmount(posting) : 0;
        // A check of 500 that paid 200 and 300 keeps 300 when the first payment goes. When nothing
        // is left, the row is retired with its last amount still on it.
        left.isZero() ? setLive(*row, false) : setSignedAmount(*row, left);
        // Not every posting has a bank row, so a missing one is reported only for a cash account.
        table().update(*row);
    } else if (account::isCash(posting[tran::glnum])) {
        session().tell({"Bank DeletePay() Primary key not found.", Icon::Warning});
    }
    deleting.commit();
}

void b_Bank::voidPay(const Record& payment)
{
    Transaction voiding{session()};
    // Only the state changes; the amount stays on the row. A payment without a bank row is passed
    // over in silence.
    if (std::optional<Record> row = goCheck(payment)) table().update(row->set(bank::chktype, checkState::voided));
    voiding.commit();
}

void b_Bank::addCharge(const BankItem& charge)
{
    addClearedItem(charge, side::credit, bankChargeText);
}

void b_Bank::addInterest(const BankItem& interest)
{
    addClearedItem(interest, side::debit, bankInterestText);
}

// Posts an item that the bank has already settled: a credit and a debit of the same amount in the
// ledger, then a cleared bank row made from the cash side. For a charge of 15 the credit goes to
// `bankGl` and the debit to `gl`; for interest the sides are swapped.
void b_Bank::addClearedItem(const BankItem& item, const QString& cashSide, const QString& cashDescription)
{
    Transaction posting{session()};
    Invoice entry(session());
    Record cash;
    for (const QString& cd : {side::credit, side::debit}) {
        const bool isCashRow = cd == cashSide;
        const Record row = entry.postRow(entry.getNewTran()
                                             .set(tran::tran_code, TranCode::GL)
                                             .set(tran::comp, item.comp)
                                             .set(tran::trandt, item.date)
                                             .set(tran::gltranamt, item.amount)
                                             .set(tran::cd, cd)
                                             .set(tran::glnum, isCashRow ? item.bankGl : item.gl)
                                             .set(tran::desc, isCashRow ? cashDescription : item.desc),
                                         cd == side::credit ? RowRole::Plain : RowRole::Offset);
        if (isCashRow) cash = row;
    }
    addRow(table()
               .blank()
               .assign(cash)
               .set(bank::b_fk_tran, cash[tran::tran_id])
               .set(bank::tran_code, TranCode::None)
               .set(bank::chktype, checkState::cleared));
    posting.commit();
}

bool b_Bank::clear(int bankId, bool cleared)
{
    return session().update(bank::table, bank::b_id == bankId, [&](Record& row) {
        // The row is written only if its state differs. A voided row that is asked to be uncleared
        // stays voided, as it does not count as cleared.
        if (cleared != isCleared(row)) row.set(bank::chktype, cleared ? checkState::cleared : unclearedState(row));
    }) > 0;
}

bool b_Bank::recallCleared(int bankId)
{
    const std::optional<Record> row = getRecordObjectByKey({bankId});
    // The check comes first so that the caller gets false for a row that is absent or not cleared.
    return row && isCleared(*row) && clear(bankId, false);
}

Decimal b_Bank::getClearedAmount(const QString& cd, const StatementPeriod& period)
{
    return session().select(bank::table, clearedIn(period) && bank::cd == cd).sum(bank::gltranamt);
}

std::optional<Decimal> b_Bank::getBookBalance(const StatementPeriod& period)
{
    // The period's begin date is not used: the balance runs from the earliest date to the end of
    // the statement, for this one account.
    const ParamObject life{
        .comp = period.comp, .begGL = period.gl, .endGL = period.gl, .begDate = {1, 1, 1}, .endDate = period.endDate};
    const Cursor chart = GL(session()).calcBalances(life).rows;
    const Record* account = chart.find(gl::comp == period.comp && gl::glnum == period.gl);
    // The ledger's balance is returned with its sign turned. An account that the chart does not
    // hold gives no value, which differs from a balance of zero.
    return account ? std::optional(-(*account)[gl::glbal]) : std::nullopt;
}

Cursor b_Bank::getViewCleared(const Cursor& rows)
{
    Cursor cleared = rows.where(bank::chktype == checkState::cleared);
    cleared.widen({view::recallit}).sortBy({bank::trandt, bank::typ, bank::reference});
    return cleared;
}

int b_Bank::dropCleared(DropKind kind, const StatementPeriod& period)
{
    Condition toDrop = clearedIn(period);
    if (kind != DropKind::Both) toDrop &= bank::cd == (kind == DropKind::Checks ? side::credit : side::debit);

    Transaction dropping{session()};
    // Marks of the previous drop go first, so that `ldrop` stands for the latest drop alone and
    // `recallLastDrop` cannot bring back an older one.
    session().update(bank::table, bank::ldrop != 0, [](Record& row) { row.set(bank::ldrop, 0); });
    const int count =
        session().update(bank::table, toDrop, [](Record& row) { setLive(row.set(bank::ldrop, 1), false); });
    // A drop of nothing leaves the last one recallable.
    if (count > 0) dropping.commit();
    return count;
}

void b_Bank::recallLastDrop()
{
    if (!dialogs().ask("Are you sure you would like to RECALL Last Dropped Items?")) return;
    // Chosen by the mark and not by the negative key: rows that `editPay` or `deletePay` retired
    // carry no mark from the drop and stay retired.
    session().update(bank::table, bank::ldrop == 1, [](Record& row) { setLive(row.set(bank::ldrop, 0), true); });
    dialogs().inform("Successfully Recalled Last Dropped Items.");
}

void b_Bank::closeJIBRegister(bool save)
{
    // The register is kept only when asked for, but emptied either way, so the next one starts
    // without these rows.
    if (save) keepUpdateRegister(session(), bank::table, curJIBRegister_);
    curJIBRegister_.clear();
}

}  // namespace talvo
