// The bank register: one row for each check, deposit, charge and amount of interest, kept in step with the posting to
// the cash account, cleared against the bank's statement and then dropped.
//
// One row may stand for all the payments that one check made. Each operation is a transaction, or joins the caller's.
#pragma once

#include "catalogue/bank.h"
#include "data/bo.h"

namespace talvo {

/// The part of the register that one bank statement covers.
struct StatementPeriod {
    QString comp;
    QString gl;
    QDate begDate;
    QDate endDate;
};

/// A charge or an amount of interest on a bank statement.
struct BankItem {
    QString comp;
    QString bankGl;
    QString gl;  ///< The expense or income account.
    QDate date;
    Decimal amount;
    QString desc;  ///< Of the row on that account.
};

// The reconciliation report finds such rows by these descriptions.
inline constexpr char bankChargeText[] = "ACTIVITY OR BANK CHARGES";
inline constexpr char bankInterestText[] = "ANY INTEREST EARNED";

enum class DropKind { Checks, Deposits, Both };

namespace view {
inline constexpr Column<bool> recallit{"recallit"};
}  // namespace view

class b_Bank : public bo {
public:
    explicit b_Bank(DataSession& session);

    Cursor getViewDetail(const Condition& where) override;

    /// Gives `row` its key and answers it as stored.
    Record addRow(Record row);
    /// A row for this posting to a cash account. A cash sale is a line of an A/R invoice, and has no check.
    void addPay(const Record& posting, bool cashSale = false);
    /// Moves the posting's bank row by what changed since `old`. A row that comes to nothing is withdrawn.
    void editPay(const Record& posting, const Record& old);
    /// Takes the posting out of its bank row, which is withdrawn unless it covers other payments too.
    void deletePay(const Record& posting);
    void voidPay(const Record& payment);

    void addCharge(const BankItem& charge);
    void addInterest(const BankItem& interest);

    /// Marks the row cleared, or else outstanding or deposited by its side. False when there is no such row.
    bool clear(int bankId, bool cleared);
    /// False unless the row was cleared.
    bool recallCleared(int bankId);
    Decimal getClearedAmount(const QString& cd, const StatementPeriod& period);
    /// What the ledger says the account holds at the end of the period; none when it is not in the chart.
    std::optional<Decimal> getBookBalance(const StatementPeriod& period);
    /// The cleared ones among `rows`, each with `view::recallit`.
    static Cursor getViewCleared(const Cursor& rows);

    /// Answers how many rows were dropped.
    int dropCleared(DropKind kind, const StatementPeriod& period);
    /// Asks, and brings back the rows of the most recent drop.
    void recallLastDrop();

    /// Notes a row that a statement update added.
    void updateJIBRegister(const Record& row) { curJIBRegister_.append(row); }
    /// See `b_Invoice::closeJIBRegister`.
    void closeJIBRegister(bool save);

private:
    std::optional<Record> goCheck(const Record& posting) const;
    std::optional<Record> findByCheck(const Record& posting) const;
    void addClearedItem(const BankItem& item, const QString& cashSide, const QString& cashDescription);

    Cursor curJIBRegister_;
};

}  // namespace talvo
