// Which accounts the payroll settings named for each kind, and until when: written wherever the program changes
// them, so that a return can tell a deposit on an account that a tax has left since from one on no payroll account.
// Books kept before the record began hold none of it for the days before; `NamedAccounts` says from when it holds.
#pragma once

#include "data/session.h"

#include <QDateTime>

#include <map>
#include <vector>

namespace talvo {

/// Makes the record where the books lack it, marking the day it begins, and gives a record of the first edition the
/// moments of the saves to come. Outside a transaction, before one that may change the settings' accounts.
void beginNamedAccounts(DataSession& session);

/// Notes, inside the transaction that writes `after` over `before`, each payroll account that the settings give up,
/// as named until today. Each change is noted once, however many of its writers note it.
void noteNamedAccounts(DataSession& session, const Record& before, const Record& after);

/// What one setting of the settings of now gives up for `account`, as `noteNamedAccounts` does.
void noteNamedAccount(DataSession& session, const Column<QString>& setting, const QString& account);

/// The days over which a setting named an account, both ends counted: the day of a change counts for both accounts.
/// An invalid `from` is as far back as the books go, an invalid `until` still now. `namedAt` is the moment of the
/// save that named it, where the record keeps it. Where `sinceRecordBegan`, `from` is the day that the record began in
/// books kept before it, which tells nothing of when the settings named the account.
struct NamedStretch {
    QString account;
    QDate from;
    QDate until;
    QDateTime namedAt;
    bool sinceRecordBegan = false;
};

class NamedAccounts {
public:
    /// The record as the books hold it, ending with what `settings` name now.
    NamedAccounts(DataSession& session, const Record& settings);

    /// Every account that `setting` named, in order, none blank.
    std::vector<NamedStretch> stretches(const Column<QString>& setting) const;
    /// Over the days from `first` to `last`, the accounts that `setting` named, none blank.
    std::vector<NamedStretch> during(const Column<QString>& setting, const QDate& first, const QDate& last) const;

    /// Where a period from `first` begins before the record does: why `form` ("the Form 940 for 2021") reads no
    /// deposit on an account that the settings named before it began. Empty otherwise.
    QString unrecordedText(const QDate& first, const QString& form) const;

private:
    struct Given {
        QDate until;
        QDateTime saved;  ///< Invalid in rows of the first edition of the record.
        QString account;
    };
    /// By setting: each account given up, in order.
    std::map<QString, std::vector<Given>> given_;
    std::map<QString, QString> now_;
    QDate since_;  ///< The first day the record tells of; invalid where it tells of every day.
    bool kept_ = false;
};

}  // namespace talvo
