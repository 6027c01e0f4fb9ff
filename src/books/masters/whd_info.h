// The stub lines that are held back while an owner's check is below the owner's minimum.
#pragma once

#include "data/bo.h"

#include <map>

namespace talvo {

class WhdInfo : public bo {
public:
    explicit WhdInfo(DataSession& session);

    struct Held {
        Decimal total;
        Decimal inMonth;
    };
    /// By company and owner, what the held lines that meet `where` come to, and the part held in the month of `date`.
    /// With `fromStub`, only the lines of stubs from that day on count, though the others still weigh in their unit.
    std::map<std::pair<QString, QString>, Held> heldAmounts(const Condition& where, QDate date, QDate fromStub = {});
    /// What one owner's lines come to now. Nothing is stored.
    Decimal heldFor(const QString& comp, const QString& owner);

    /// Adds a line that changes the held amount by exactly `amount`; none for zero.
    void addAdjustment(const QString& comp, const QString& owner, const Decimal& amount, QDate date);
    void releaseOwner(const QString& comp, const QString& owner, QDate date);
};

}  // namespace talvo
