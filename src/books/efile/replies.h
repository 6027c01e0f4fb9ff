// The service's answers, read into rows of fixed columns. The answers' structure beyond the tags read here is the
// service's own: each tag is looked for anywhere in the reply, in document order.
#pragma once

#include "outside/xml.h"

#include <QHash>

#include <vector>

namespace talvo {

struct ReplyColumn {
    const char* tag;
    const char* column;
    int width;  ///< 0 for a memo.
};

/// Rows of named text values, each trimmed and cut to its column's width.
class ReplyTable {
public:
    ReplyTable() = default;
    explicit ReplyTable(std::vector<ReplyColumn> columns) : columns_(std::move(columns)) {}

    void append() { rows_.emplace_back(); }
    void set(const QString& column, const QString& value);

    int size() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    QString value(int row, const QString& column) const { return rows_.at(row).value(column); }
    const std::vector<QHash<QString, QString>>& rows() const { return rows_; }

private:
    std::vector<ReplyColumn> columns_;
    std::vector<QHash<QString, QString>> rows_;
};

/// A reply that makes one row for each occurrence of `rowTag`, whose columns take the same occurrence of theirs.
struct ReplyKind {
    const char* rowTag;
    std::vector<ReplyColumn> columns;
};

namespace replies {
extern const ReplyKind credentials, userAccountData, transmit, batchCost, confirm;
}  // namespace replies

ReplyTable parseReply(const ReplyKind& kind, const pugi::xml_node& reply);

/// Status rows: batchoid, customerid, srvcreq, errorcode, statusdesc, applydate, rejdet.
ReplyTable parseGeneralStatus(const pugi::xml_node& reply);
ReplyTable parseDetailedStatus(const pugi::xml_node& reply);
/// The forms of a detailed status: payername, tin, payeename, ein, form.
ReplyTable parsePayerList(const pugi::xml_node& reply);

}  // namespace talvo
