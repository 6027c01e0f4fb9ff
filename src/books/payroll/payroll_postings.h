// What a payroll check run leaves for its update: the temporary postings `PAYTRAN` and the check register `PAYREG`,
// the check of the payroll accounts that comes before every run, and the two registers printed from `PAYREG`.
//
// The rows of a run are written together with the three totals that balance them, once its forms are composed and
// before they go to the printer: `PAYTRAN` holds a whole run or nothing.
#pragma once

#include "base/decimal.h"
#include "data/cursor.h"

#include <QDate>

namespace talvo {

class DataSession;
class OldPrint;

/// The check number of every direct-deposit advice; it never advances.
inline const QString depositNumber = "DD00000000";

/// True when each payroll account that the settings use is in the company's chart. Shows one message for each one
/// that is missing, and then answers false.
bool checkGL(DataSession& session, const QString& comp);

/// The rows of one run, as the check printer writes them.
class PayrollPostings {
public:
    /// Every row of `PAYTRAN` carries `checkDate`, which the update proposes as its own.
    PayrollPostings(DataSession& session, const QString& comp, const QString& glChecking, QDate checkDate);

    /// The register row and postings of one paid employee: the check's or advice's number, his `EMP` row and his
    /// `PAQTRYTD` row. They are kept until `postRunTotals`.
    void post(const QString& number, const Record& employee, const Record& pending);
    /// Writes the rows of everyone posted so far, with the debits of their pay and of the company's FICA and
    /// Medicare, in one transaction. Once only.
    void postRunTotals();

private:
    void tranUpd(const QString& cd, const QString& glnum, const Decimal& amount, const QString& desc,
                 const QString& reference);
    void payToTran(const Record& pending);

    DataSession& session_;
    QString comp_;
    QString glChecking_;
    QDate checkDate_;
    Record settings_;
    std::vector<Record> checks_;    // Of `PAYREG`.
    std::vector<Record> postings_;  // Of `PAYTRAN`.
    Decimal totalPay_, companyFica_, companyMedicare_;
    bool totalsPosted_ = false;
};

/// Debits less credits of `PAYTRAN`; zero when the run that wrote it was whole.
Decimal payTranImbalance(DataSession& session);

/// Offers the check register and then the direct-deposit register of the run in `PAYREG`, each when it has a row.
void offerPayrollRegisters(OldPrint& oprint, const QString& comp, QDate checkDate, bool checks, bool deposits);

}  // namespace talvo
