/*
 * Turns the service's XML replies into tables of trimmed text, in two ways. parseReply follows a
 * ReplyKind, making a row for each occurrence of one tag and filling each column with the same
 * occurrence of its own tag. The status and payer readers walk nested elements and name their tags
 * in code, so their column lists serve only for the widths. Both ways append a row first and then
 * set its values, because set writes to the last row.
 */
#include "books/efile/replies.h"

namespace talvo {
namespace {

const std::vector<ReplyColumn> statusColumns{{"", "batchoid", 10},  {"", "customerid", 15}, {"", "srvcreq", 75},
                                             {"", "errorcode", 15}, {"", "statusdesc", 25}, {"", "applydate", 30},
                                             {"", "rejdet", 75}};

QString first(const pugi::xml_node& within, const char* tag, int occurrence = 0)
{
    return xml::text(xml::find(within, tag, occurrence));
}

ReplyTable parseStatus(const pugi::xml_node& reply, const char* group, const char* rejection)
{
    ReplyTable table(statusColumns);
    for (int i = 0; const pugi::xml_node status = xml::find(reply, group, i); ++i) {
        // One row for each detail of either sort: two StatusDetail and one PayerStatusDetail make
        // three rows, and a status without details makes none. The first four values repeat on
        // each row, while description, date and rejection are matched by their position within the
        // status.
        const int details = xml::count(status, "StatusDetail") + xml::count(status, "PayerStatusDetail");
        for (int k = 0; k < details; ++k) {
            table.append();
            table.set("batchoid", first(status, "BatchOid"));
            table.set("customerid", first(status, "CustomerID"));
            table.set("srvcreq", first(status, "SrvcRequested"));
            table.set("errorcode", first(status, "ErrorCode"));
            table.set("statusdesc", first(status, "StatusDesc", k));
            table.set("applydate", first(status, "ApplyDate", k));
            table.set("rejdet", first(status, rejection, k));
        }
    }
    return table;
}

}  // namespace

void ReplyTable::set(const QString& column, const QString& value)
{
    // A column that the table does not list is kept uncut, like one of width 0. There must be a
    // row already, since back() on an empty vector is undefined.
    const auto found = std::ranges::find_if(columns_, [&](const ReplyColumn& c) { return column == c.column; });
    const int width = found == columns_.end() ? 0 : found->width;
    rows_.back()[column] = width > 0 ? value.trimmed().left(width) : value.trimmed();
}

namespace replies {
const ReplyKind credentials{"UserID", {{"UserID", "userid", 30}, {"Password", "password", 15}}};
const ReplyKind userAccountData{"FName",
                                {{"EIN", "ein", 11},
                                 {"CompanyName", "coname", 40},
                                 {"FName", "fname", 40},
                                 {"LName", "lname", 40},
                                 {"Addr1", "addr1", 40},
                                 {"Addr2", "addr2", 40},
                                 {"City", "city", 20},
                                 {"State", "state", 2},
                                 {"Zip", "zip", 9},
                                 {"Phone", "phone", 10},
                                 {"Email", "email", 70}}};
// The row tag decides when a table is empty: without an ErrorCode there are no rows, whatever else
// the reply holds. The width of 3 counts a sign, so -12 just fits.
const ReplyKind transmit{"ErrorCode",
                         {{"Oid", "oid", 15},
                          {"TotalCost", "totalcost", 15},
                          {"ErrorCode", "errorcode", 3},
                          {"ValidationError", "valerror", 0}}};
const ReplyKind batchCost{"ErrorCode", {{"ErrorCode", "errorcode", 3}, {"TotalCost", "totalcost", 20}}};
const ReplyKind confirm{"ErrorCode",
                        {{"ErrorCode", "errorcode", 3}, {"ErrorDetail", "errdetail", 254}, {"Charge", "charge", 10}}};
}  // namespace replies

ReplyTable parseReply(const ReplyKind& kind, const pugi::xml_node& reply)
{
    ReplyTable table(kind.columns);
    const int rows = xml::count(reply, kind.rowTag);
    for (int j = 0; j < rows; ++j) {
        table.append();
        for (const ReplyColumn& column : kind.columns) table.set(column.column, first(reply, column.tag, j));
    }
    return table;
}

ReplyTable parseGeneralStatus(const pugi::xml_node& reply)
{
    return parseStatus(reply, "StatusResponse", "RejectionDesc");
}

ReplyTable parseDetailedStatus(const pugi::xml_node& reply)
{
    return parseStatus(reply, "DetailedStatusCheckResult", "RejectionDetail");
}

ReplyTable parsePayerList(const pugi::xml_node& reply)
{
    ReplyTable table(
        {{"", "payername", 40}, {"", "tin", 15}, {"", "payeename", 40}, {"", "ein", 15}, {"", "form", 40}});
    // A row stands for one string element directly under a payee, with the details of payer and
    // payee repeated: two payees with two and one of them give three rows. Each Name is the first
    // within its element, so a payer's own has to come before those of its payees.
    for (int i = 0; const pugi::xml_node payer = xml::find(reply, "Payer", i); ++i)
        for (const pugi::xml_node& payee : payer.children("Payee"))
            for (const pugi::xml_node& form : payee.children())
                if (xml::localName(form) == "string") {
                    table.append();
                    table.set("payername", first(payer, "Name"));
                    table.set("tin", first(payer, "TIN"));
                    table.set("payeename", first(payee, "Name"));
                    table.set("ein", first(payee, "EIN"));
                    table.set("form", xml::text(form));
                }
    return table;
}

}  // namespace talvo
