// How the rows of this system's postings and bank register are made: the columns found once for a great many rows,
// the stored bytes of the values that repeat kept once encoded, and of each earlier table the plan by which its other
// columns are carried across as they stand.
#pragma once

#include "catalogue/bank.h"
#include "catalogue/tran.h"
#include "xbase/records/record.h"

#include <QtEndian>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talvo::conversion {

struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
};

/// The columns of this system's postings that a row is made with, found once for a great many rows; and of each
/// earlier table, how its other columns are carried.
struct PostingLayout {
    explicit PostingLayout(const Schema& schema)
        : schema(schema), blank(schema), tranId(&schema.at(tran::tran_id)), invId(&schema.at(tran::inv_id)),
          offsetId(&schema.at(tran::offset_id)), isOffset(&schema.at(tran::is_offset)), comp(&schema.at(tran::comp)),
          docnum(&schema.at(tran::docnum)), reference(&schema.at(tran::reference)), typ(&schema.at(tran::typ)),
          glnum(&schema.at(tran::glnum)), cd(&schema.at(tran::cd)), amount(&schema.at(tran::gltranamt)),
          desc(&schema.at(tran::desc)), lease(&schema.at(tran::lease)), chknum(&schema.at(tran::chknum)),
          trandt(&schema.at(tran::trandt)), proddt(&schema.at(tran::proddt)), invDate(&schema.at(tran::inv_date)),
          dueDate(&schema.at(tran::due_date)), disDate(&schema.at(tran::dis_date)), disAmt(&schema.at(tran::dis_amt)),
          doctype(&schema.at(tran::doctype)), tranCode(&schema.at(tran::tran_code)),
          tranCode1(&schema.at(tran::tran_code1)), misc(&schema.at(tran::misc)), opupd(&schema.at(tran::opupd)),
          coAmt(&schema.at(tran::co_amt)), wiAmt(&schema.at(tran::wi_amt)), fromytd(&schema.at(tran::fromytd)),
          fromtran(&schema.at(tran::fromtran)), isconvert(&schema.at(tran::isconvert))
    {
    }

    enum class Kind { Text, Number, Logical, Date };
    struct Carried {
        const Field* from;
        const Field* to;
        Kind kind;
        std::size_t place = 0;  ///< Among the carried columns of all plans.
    };

    /// What `carry` does with the columns of `old`, but for the columns `given` afterwards anyway.
    static std::vector<Carried> planOf(const Schema& old, const Schema& schema, const std::set<const Field*>& given)
    {
        std::vector<Carried> plan;
        for (const Field& field : old.fields()) {
            const Field* target = schema.find(field.qname());
            if (!target || field.type == FieldType::Memo || given.contains(target)) continue;
            if (target->isText() && field.isText())
                plan.push_back({&field, target, Kind::Text});
            else if (target->isNumber() && field.isNumber())
                plan.push_back({&field, target, Kind::Number});
            else if (target->type == FieldType::Logical && field.type == FieldType::Logical)
                plan.push_back({&field, target, Kind::Logical});
            else if (target->type == FieldType::Date)
                plan.push_back({&field, target, Kind::Date});
        }
        return plan;
    }

    /// What `carry` would do with the rows of `old`, but for the columns that every row is given anyway.
    const std::vector<Carried>& carriedFrom(const Schema& old)
    {
        for (const auto& [known, plan] : plans)
            if (known == old) return plan;
        std::vector<Carried> plan = planOf(
            old, schema, {tranId,   invId,     offsetId, isOffset, comp,    docnum,  reference, typ,      glnum,
                          cd,       amount,    trandt,   proddt,   invDate, dueDate, disDate,   disAmt,   doctype,
                          tranCode, tranCode1, misc,     opupd,    coAmt,   wiAmt,   fromytd,   fromtran, isconvert});
        for (Carried& each : plan) each.place = carriedColumns++;
        plans.emplace_back(old, std::move(plan));
        return plans.back().second;
    }

    /// Writes the stored bytes of `value` into the row being made. Most columns of a great many postings hold a
    /// few values, so each value's bytes are kept by `identity` once encoded, up to a few thousand a column.
    template <class Make>
    void put(const Field& field, std::uint64_t identity, Make value)
    {
        const std::size_t column = static_cast<std::size_t>(&field - schema.fields().data());
        Last& last = lastEncoded[column];
        if (!last.bytes.empty() && last.identity == identity) {
            std::memcpy(bytes.data() + field.offset, last.bytes.data(), last.bytes.size());
            return;
        }
        auto& kept = encoded[column];
        if (const auto hit = kept.find(identity); hit != kept.end()) {
            last = {identity, hit->second};
        } else {
            scratch.setValue(field, value());
            last = {identity, std::string(scratch.bytes(field))};
            if (kept.size() < keptValues) kept.emplace(identity, last.bytes);
        }
        std::memcpy(bytes.data() + field.offset, last.bytes.data(), last.bytes.size());
    }

    /// Writes a whole number into a four-byte column as its stored bytes; false for a column of another kind.
    bool putInteger(const Field& field, int number)
    {
        if (field.type != FieldType::Integer || field.slot >= 0) return false;
        qToLittleEndian<qint32>(number, bytes.data() + field.offset);
        return true;
    }

    /// Writes a text into a column of characters as its stored bytes, blank-padded or cut to the column's width;
    /// false for a text beyond plain ASCII, whose bytes the code page gives.
    bool putText(const Field& field, QStringView text)
    {
        if (field.type != FieldType::Character || field.slot >= 0) return false;
        const auto width = static_cast<qsizetype>(field.width);
        const qsizetype kept = std::min(text.size(), width);
        char* at = bytes.data() + field.offset;
        for (qsizetype i = 0; i < kept; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= 0x80) return false;
            at[i] = static_cast<char>(c);
        }
        std::memset(at + kept, ' ', static_cast<std::size_t>(width - kept));
        return true;
    }

    /// Copies an earlier column of characters into one of this system's as `carry` would, for stored bytes
    /// that are plain printable ASCII; false for others.
    static bool isPlain(std::string_view stored)
    {
        return std::ranges::all_of(stored, [](char c) { return c >= 0x20 && c < 0x7F; });
    }
    bool copyText(const Field& to, std::string_view from)
    {
        if (to.type != FieldType::Character || to.slot >= 0 || !isPlain(from)) return false;
        const std::size_t width = static_cast<std::size_t>(to.width);
        const std::size_t kept = std::min(from.size(), width);
        char* at = bytes.data() + to.offset;
        std::memcpy(at, from.data(), kept);
        std::memset(at + kept, ' ', width - kept);
        return true;
    }

    /// Likewise for a column carried from an earlier table, whose bytes there tell its values apart.
    template <class Make>
    void carry(std::size_t plan, const Field& field, std::string_view from, Make value)
    {
        auto& kept = carried[plan];
        if (const auto hit = kept.find(from); hit != kept.end()) {
            std::memcpy(bytes.data() + field.offset, hit->second.data(), static_cast<std::size_t>(field.width));
            return;
        }
        scratch.setValue(field, value());
        const std::string_view stored = scratch.bytes(field);
        std::memcpy(bytes.data() + field.offset, stored.data(), static_cast<std::size_t>(field.width));
        if (kept.size() < keptValues) kept.emplace(std::string(from), std::string(stored));
    }

    static constexpr std::size_t keptValues = 4096;

    Schema schema;
    Record blank;
    Record scratch{schema};
    Record made{schema};
    std::string bytes;
    std::vector<std::unordered_map<std::uint64_t, std::string>> encoded{schema.fields().size()};
    struct Last {
        std::uint64_t identity = 0;
        std::string bytes;  ///< Empty before the first.
    };
    std::vector<Last> lastEncoded{schema.fields().size()};  ///< Of each column, the value written last.
    std::unordered_map<std::size_t, std::unordered_map<std::string, std::string, BytesHash, std::equal_to<>>>
        carried;  ///< By the place of the carried column in all plans.
    const Field *tranId, *invId, *offsetId, *isOffset, *comp, *docnum, *reference, *typ, *glnum, *cd, *amount, *desc,
        *lease, *chknum, *trandt, *proddt, *invDate, *dueDate, *disDate, *disAmt, *doctype, *tranCode, *tranCode1,
        *misc, *opupd, *coAmt, *wiAmt, *fromytd, *fromtran, *isconvert;
    std::vector<std::pair<Schema, std::vector<Carried>>> plans;
    std::size_t carriedColumns = 0;
};

/// How the earlier edition's bank rows become this system's, with their columns found once.
struct BankLayout {
    BankLayout(const Schema& old, const Schema& schema)
        : blank(schema), glnum(old.find(QString("glnum"))), chknum(old.find(QString("chknum"))),
          trandt(old.find(QString("trandt"))), cd(old.find(QString("cd"))), amount(old.find(QString("gltranamt"))),
          id(&schema.at(bank::b_id)), comp(&schema.at(bank::comp)), account(&schema.at(bank::glnum)),
          date(&schema.at(bank::trandt)), check(&schema.at(bank::chknum)),
          carried(PostingLayout::planOf(old, schema, {id, comp, account, date, check}))
    {
    }
    Record blank;
    const Field *glnum, *chknum, *trandt, *cd, *amount;  ///< Of the earlier table, where it has them.
    const Field *id, *comp, *account, *date, *check;
    std::vector<PostingLayout::Carried> carried;
};
}  // namespace talvo::conversion
