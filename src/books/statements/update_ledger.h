// The ledger's side of a statement update: the documents that it writes for each owner, and the owner's open A/R, which
// it pays out of revenue. Every amount may be zero, which writes nothing. All of it joins the update's transaction.
#pragma once

#include "books/mods/m_bank.h"
#include "books/mods/m_invoice.h"
#include "books/statements/update_listing.h"

#include <map>

namespace talvo {

class UpdateLedger {
public:
    UpdateLedger(DataSession& session, const StatementUpdate& update, UpdateListing& listing);

    /// Reads what these owners owe, once: the postings below keep it up to date.
    void getAR(const QString& firstOwner, const QString& lastOwner);
    /// Whom the next postings are for. `unit` is empty for those of the owner as a whole.
    void turnTo(const QString& owner, const QString& unit, const QString& checkNumber);

    /// One amount on side `cd` of `first` and against `offset`; a negative one goes the other way.
    void transfer(Role first, const QString& cd, Role offset, const Decimal& amount, const QString& desc,
                  SubCode code = SubCode::StatementUpdate);
    void jibInvoice(const QString& number, const Decimal& amount, int terms);
    void jibCredit(const QString& number, const Decimal& amount);
    /// For a net revenue and a release from suspense that come to less than nothing.
    void negInvoice(const QString& number, const Decimal& netRevenue, const Decimal& released);
    /// With its row in the bank register.
    void revenueCheck(const Decimal& amount);

    /// What pays the invoices besides the credits, which are always cleared first.
    enum class Funding {
        Revenue,  ///< The money given.
        Credits,  ///< Nothing: the money given is a check that the credits must cover first.
    };
    void netEach(const Decimal& money, Funding funding);
    void netComb(const Decimal& money, Funding funding);
    /// Pays the update's invoices for negative revenue, and answers what is left of `money`.
    Decimal pyNegRev(Decimal money);

    void markPostingsUsed() { oInvoice_.updateRecordsUsedForThisJIB(); }
    /// After the commit: keeps what a restore needs to know.
    void closeRegisters();

private:
    struct Leg {
        Role role;
        QString cd;
        Decimal amount;
        QString desc;
    };
    /// An A/R document's part in one unit.
    struct OpenItem {
        int inv_id;
        QString docnum;
        QString lease;
        QDate inv_date;
        QDate lastDate;
        Decimal balance;  ///< Positive when owed.
    };
    using Choice = std::function<bool(const OpenItem&)>;

    Record newDocument(DocType type, TranCode source, SubCode code) const;
    /// Answers the stored row, or a blank one for no amount.
    Record tranUpd(Record document, const Leg& leg, RowRole role = RowRole::Plain);
    void bill(const QString& number, const std::vector<Leg>& lines, const Leg& offset, int terms = 0);
    void net(const Choice& chosen, const Decimal& money, Funding funding);
    Decimal payInOrder(const Choice& chosen, Decimal money);
    void arDetUpd(OpenItem& item, Decimal payment);

    const StatementUpdate& update_;
    UpdateListing& listing_;
    Invoice oInvoice_;
    Bank oBank_;
    std::map<QString, std::vector<OpenItem>> openItems_;  // By owner; the oldest first.
    QString owner_;
    QString unit_;
    QString checkNumber_;
};

}  // namespace talvo
