// The made-up operator's bookkeeper. Each function is one of her chores, done on the clock's day.
#pragma once

#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_invoice_ar.h"

#include <random>

namespace talvo {

class Office {
public:
    inline static const QString cash = "10100";

    explicit Office(DataSession& session) : session_(session) {}

    void setUpStatements();
    void openBooks(const QString& comp);
    /// The purchasers' checks for last month's oil and gas.
    void enterRunChecks(const QString& comp);
    void enterBills(const QString& comp);
    void payBills(const QString& comp);
    void sellSurplus();
    void collect(const QString& comp);
    /// Clears and drops what the bank's statement for the month before shows.
    void reconcile(const QString& comp);
    /// Statements, revenue checks and the update, for the month that `month` lies in.
    void distribute(const QString& comp, QDate month);
    /// Hours, withholding, checks and the update of a payday.
    void payEmployees(const QString& comp);

private:
    struct Line {
        QString glnum;
        Decimal amount;
        QString desc;
        QString lease;
    };

    QDate today() const { return session_.clock().date(); }
    /// `amount`, give or take `percent`.
    Decimal about(const Decimal& amount, int percent);
    bool oneIn(unsigned times) { return random_() % times == 0; }
    QStringList wellsOf(const QString& comp);
    void bill(const QString& comp, const QString& vendor, const std::vector<Line>& lines, const QString& letter = {});
    void billEachWell(const QString& comp, const QString& vendor, const Line& line, int percent,
                      const QString& letter = {});
    void settle(TradeInvoice& invoices, const Cursor& open, const std::function<int()>& checkNumber);

    DataSession& session_;
    InvoiceAP payables_{session_};
    InvoiceAR receivables_{session_};
    std::mt19937 random_{2021};
    int lastCheck_ = 20'000;
    int lastBill_ = 4'000;
    int lastSale_ = 500;
    int lastPayCheck_ = 7'000;
};

}  // namespace talvo
