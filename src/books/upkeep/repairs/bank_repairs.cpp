// Bank rows whose amount differs from the postings of their check or deposit.
#include "base/codes.h"
#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/bank.h"
#include "catalogue/install.h"
#include "data/session.h"

#include <unordered_map>

namespace talvo {
namespace {

/// The differences between the repairs of deposits and of checks.
struct BankTwin {
    TranCode code;
    bool sideCounts;      ///< Whether postings of the other side are another document's.
    bool markOnAgreeing;  ///< Whether a row that takes its one posting's amount is marked.
    bool alwaysWrite;     ///< Whether the sum is written even where it agreed.
    SubCode mark;
};

constexpr SubCode repairedDeposit{999994};

QString keyOf(const Record& row, std::initializer_list<const AnyColumn*> columns)
{
    QString key;
    for (const AnyColumn* column : columns) key += row.value(*column).text() + u'\x1f';
    return key;
}

struct Posting {
    TranCode code;
    QString cd;
    Decimal amount;
    QString countKey;
    QString sumKey;
    bool isconvert;
};

struct BankWrite {
    int recno;
    Decimal amount;
    std::optional<SubCode> mark;
};

std::function<void()> writeAll(DataSession& session, std::vector<BankWrite> writes)
{
    return [&session, writes = std::move(writes)] {
        Table bank = session.table(bank::table);
        for (const BankWrite& write : writes) {
            Record row = bank.read(write.recno);
            row.set(bank::gltranamt, write.amount);
            if (write.mark) row.set(bank::tran_code1, *write.mark);
            bank.update(row);
        }
    };
}

/// The live postings by key, with the two groupings that the repairs compare.
struct Ledger {
    std::unordered_map<int, Posting> byId;
    std::unordered_map<QString, int> counts;
    std::unordered_map<QString, Decimal> sums;
};

Ledger readLedger(DataSession& session, const BankTwin* twin)
{
    using namespace tran;
    Ledger ledger;
    session.table(table).scan([&](const Record& row) {
        if (row[tran_id] <= 0) return;
        Posting posting{row[tran_code], row[cd], row[gltranamt], {}, {}, row[isconvert]};
        if (twin) {
            posting.countKey = twin->sideCounts
                                   ? keyOf(row, {&comp, &glnum, &reference, &desc, &cd, &typ, &trandt, &chknum})
                                   : keyOf(row, {&comp, &glnum, &reference, &desc, &typ, &trandt, &chknum});
            posting.sumKey = keyOf(row, {&comp, &glnum, &reference, &desc, &typ, &trandt}) + padCheckNum(row[chknum]) +
                             (twin->sideCounts ? row[cd] : QString());
            ++ledger.counts[posting.countKey];
            const Decimal amount = twin->sideCounts || posting.cd != side::credit ? posting.amount : -posting.amount;
            ledger.sums[posting.sumKey] += amount;
        }
        ledger.byId.emplace(row[tran_id], std::move(posting));
    });
    return ledger;
}

std::vector<BankWrite> bankWrites(DataSession& session, const BankTwin& twin)
{
    using namespace bank;
    const std::optional<Record> settings = session.table(install::table).first();
    const QDate from = settings && settings->has(install::convdate) ? (*settings)[install::convdate] : QDate();
    const Ledger ledger = readLedger(session, &twin);

    // Withdrawn bank rows and postings no longer belong to any check or deposit.
    const Table register_ = session.table(table);
    std::unordered_map<QString, int> bankCounts;
    register_.scan([&](const Record& row) {
        if (row[b_fk_tran] > 0)
            ++bankCounts[keyOf(row, {&comp, &glnum, &reference, &desc, &cd, &typ, &trandt, &chknum, &chktype})];
    });

    std::vector<BankWrite> writes;
    register_.scan(tag::bank, {}, {}, [&](const Record& row) {
        if (row[b_fk_tran] <= 0 || row[trandt] < from) return;
        const auto found = ledger.byId.find(row[b_fk_tran]);
        if (found == ledger.byId.end() || found->second.code != twin.code) return;
        const Posting& posting = found->second;
        const int bankCount =
            bankCounts[keyOf(row, {&comp, &glnum, &reference, &desc, &cd, &typ, &trandt, &chknum, &chktype})];
        const int postingCount = ledger.counts.at(posting.countKey);
        if (bankCount == postingCount) {
            if (posting.amount != row[gltranamt])
                writes.push_back(
                    {row.recno(), posting.amount, twin.markOnAgreeing ? std::optional(twin.mark) : std::nullopt});
            return;
        }
        if (postingCount <= 1 || bankCount != 1) return;
        const QString sumKey = keyOf(row, {&comp, &glnum, &reference, &desc, &typ, &trandt}) + row[chknum] +
                               (twin.sideCounts ? row[cd] : QString());
        const auto sum = ledger.sums.find(sumKey);
        const Decimal amount = sum == ledger.sums.end() ? Decimal() : sum->second;
        if (twin.alwaysWrite || amount != row[gltranamt]) writes.push_back({row.recno(), amount, twin.mark});
    });
    return writes;
}

}  // namespace

bool DataHelpers::FIX_6369()
{
    return flagged(install::fixed6369, [this]() -> std::optional<std::function<void()>> {
        // The rows of a deposit are netted whichever of them the bank row is linked to.
        const BankTwin deposits{TranCode::AR, false, false, false, repairedDeposit};
        return writeAll(session_, bankWrites(session_, deposits));
    });
}

bool DataHelpers::Fix_ApBank()
{
    return flagged(install::fixedapbnk, [this]() -> std::optional<std::function<void()>> {
        const BankTwin checks{TranCode::AP, true, true, true, SubCode::DuplicateNetOut};
        return writeAll(session_, bankWrites(session_, checks));
    });
}

bool DataHelpers::FIX_6504()
{
    return flagged(install::fixed6504, [this]() -> std::optional<std::function<void()>> {
        const Ledger ledger = readLedger(session_, nullptr);
        std::vector<BankWrite> writes;
        session_.table(bank::table).scan([&](const Record& row) {
            if (row[bank::b_fk_tran] <= 0) return;
            const auto found = ledger.byId.find(row[bank::b_fk_tran]);
            if (found == ledger.byId.end()) return;
            const Posting& posting = found->second;
            if (posting.code == TranCode::QuickCheck && !posting.isconvert && posting.amount != row[bank::gltranamt])
                writes.push_back({row.recno(), posting.amount, std::nullopt});
        });
        return writeAll(session_, std::move(writes));
    });
}

}  // namespace talvo
