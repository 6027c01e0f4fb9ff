// The settling of the documents and the balance forward. With every posting in the store, each A/P and A/R document
// is given the ledger that its dates allow and is history only when all its rows are; the invoices the A/R invoice
// register lists are billed; the rows of one invoice are gathered under its first credit; and the rows older than an
// account's balance-forward row no longer count in its balance. The first two run once the registers and open items
// have added their documents, the last two once the payroll and the prepared checks have found theirs.
#include "books/upkeep/conversion/conversion_steps.h"

#include <unordered_set>

namespace talvo::conversion {

void Steps::checkTran()
{
    say("Checking A/R...");
    for (Posting& p : tran)
        if ((p.tranCode == AR || p.tranCode == AP) && !p.dueDate.isValid() && !p.invDate.isValid()) p.tranCode = GL;
    say("Checking Production Dates...");
    for (Posting& p : tran)
        if (!p.proddt.isValid()) p.proddt = p.trandt;
    // A document stays in its ledger when any of its rows found a date; it is history only when all its rows are.
    for (const int code : {AR, AP}) {
        std::unordered_map<int, bool> allHistory;
        for (const Posting& p : tran)
            if (p.tranCode == code) {
                const auto [at, added] = allHistory.try_emplace(p.invId, true);
                at->second = at->second && p.fromytd == Y;
            }
        for (Posting& p : tran) {
            const auto found = allHistory.find(p.invId);
            if (found == allHistory.end()) continue;
            p.tranCode = code;
            p.fromytd = found->second ? Y : 0;
        }
    }
}

void Steps::checkInvoiceRegister()
{
    const std::vector<Record> rows = readAll(directory, "ARINVREG");
    if (rows.empty()) return;
    std::vector<std::optional<SearchKey<3>>> documents;
    for (const Record& row : rows)
        documents.push_back(documentKey(textOf(row, "icomp"), textOf(row, "icus"), textOf(row, "iinv")));
    std::unordered_set<int> listed;
    for (const auto& [key, invId] : invoiceIds(documents, false)) listed.insert(invId);
    if (listed.empty()) return;
    for (Posting& p : tran)
        if (listed.contains(p.invId)) p.misc = 0;
}

void Steps::groupDocuments(std::initializer_list<int> codes)
{
    // One order serves every kind: a kind's gathering changes only its own rows' documents, which the order
    // does not hold.
    const std::vector<Id>& rank = texts.ranks();
    const std::vector<int> order = orderOf<4>(tran.size(), [&](int i) {
        const Posting& p = tran[i];
        return SearchKey<4>{rank[p.comp], rank[p.reference], rank[p.docnum], rank[p.cd]};
    });
    for (const int code : codes) {
        for (size_t at = 0; at < order.size(); ++at) {
            const Posting& start = tran[order[at]];
            if (start.cd != C || trimmed(start.chknum) != 0 || start.tranCode != code) continue;
            for (size_t i = at; i < order.size(); ++i) {
                Posting& p = tran[order[i]];
                if (p.comp != start.comp || p.reference != start.reference || p.docnum != start.docnum ||
                    p.tranCode != code || (code == AP ? p.amount != start.amount : p.typ != start.typ))
                    break;
                p.invId = start.invId;
            }
        }
    }
}

/// Older rows of an account that a balance-forward row stands for no longer count in its balance.
void Steps::balanceForward()
{
    say("Checking Balance Forwards...");
    std::unordered_map<Id, Day> closes;
    for (const Record& row : readAll(directory, "GLMHED")) {
        const QDate fiscal = dateOf(row, "fiscalyear");
        const Id company = known(textOf(row, "compnum"));
        if (fiscal.isValid() && company != TextPool::none) closes.try_emplace(company, Day::of(fiscal.addYears(-1)));
    }
    KeyMap<2, Day> carried;
    for (const Posting& p : tran)
        if (p.typ == N) {
            const auto close = closes.find(p.comp);
            if (close != closes.end()) carried.try_emplace(SearchKey<2>{p.comp, p.account}, close->second);
        }
    if (carried.empty()) return;
    for (Posting& p : tran) {
        if (p.typ == N) continue;
        const auto found = carried.find(SearchKey<2>{p.comp, p.account});
        if (found == carried.end() || !p.trandt.isValid() || p.trandt > found->second) continue;
        if (p.tranCode == AP) {
            p.tranCode1 = 999932;
            say("Checking AP Balance Forwards " + text(p.docnum));
        } else if (p.tranCode == AR) {
            p.tranCode1 = 999931;
            say("Checking AR Balance Forwards " + text(p.docnum));
        } else {
            p.tranId = -p.tranId;
            p.tranCode = -p.tranCode;
            p.tranCode1 = 999930;
        }
    }
}

}  // namespace talvo::conversion
