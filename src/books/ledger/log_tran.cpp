/*
 * Keeps a counter row for each document id, raising it by one within a transaction and stamping it
 * with the user and the time.
 */
#include "books/ledger/log_tran.h"

#include "catalogue/logtran.h"

namespace talvo {

LogTran::LogTran(DataSession& session)
    : bo(session,
         {.name = "LogTran", .table = logtran::table, .cPKey = {logtran::inv_id}, .cDefaultTag = logtran::tag::logtran})
{
}

std::optional<int> LogTran::getLog(int invId) const
{
    return getField({invId}, logtran::save_id);
}

int LogTran::log(int invId)
{
    Transaction counting{session()};
    Record counter = getRecordObjectByKey({invId}).value_or(table().blank());
    counter.set(logtran::inv_id, invId)
        .set(logtran::save_id, counter[logtran::save_id] + 1)
        .set(logtran::cuser, session().workplace().cUser)
        .set(logtran::dt, session().clock().now());
    // The blank record has record number 0, so a first count of 1 is appended, while a document
    // counted before has its own row rewritten.
    if (counter.recno() == 0)
        table().append(counter);
    else
        table().update(counter);
    counting.commit();
    return counter[logtran::save_id];
}

}  // namespace talvo
