// The register of the A/P checks and direct deposits printed since the print form opened: `PAYREGAP` and its listings.
#pragma once

#include "xbase/tables/table.h"

namespace talvo {

class OldPrint;

class ApCheckRegister {
public:
    ApCheckRegister(OldPrint& oprint, Table rows, QString company, QDate checkDate);

    struct Entry {
        QString vendor;
        QString name;
        QString number;
        Decimal amount;
    };

    bool isEmpty() const { return rows_.count() == 0; }
    /// A check printed again takes over the row of the spoiled one. Void forms always get rows of their own.
    void record(const std::vector<Entry>& entries);

    void offerChecks();
    void offerDeposits();

private:
    void offer(const QString& name, bool deposits);
    void printHeading(const QString& title);
    void printRows(bool deposits);

    OldPrint& oprint_;
    Table rows_;
    QString company_;
    QDate checkDate_;
};

}  // namespace talvo
