// Who gets statements by e-mail: the one rule for both the mailing and the printing that leaves them out.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "data/condition.h"
#include "data/session.h"

#include <QHash>

namespace talvo {

/// Their rows, by owner number.
inline QHash<QString, Record> emailedOwners(DataSession& session, const QString& company)
{
    QHash<QString, Record> owners;
    for (const Record& owner : session.select(cust::table, cust::comp == company && cust::emailop == flag::of(true)))
        if (!owner.isDeleted() && !isBlank(owner[cust::email])) owners.insert(owner[cust::number], owner);
    return owners;
}

}  // namespace talvo
