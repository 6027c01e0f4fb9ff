// The registers and open items. The A/P and A/R registers of the year and the open items of both add the documents
// that the ledger lacks, as lines with their offsets on the control account: the year's register rows as history of
// their own, the open items into the store. A document that an open item finds in the ledger is marked open. The
// settling of the documents' ledgers is left to the next step.
#include "books/upkeep/conversion/conversion_steps.h"

#include <tuple>
#include <unordered_set>

namespace talvo::conversion {
namespace {

/// Whether `key` is among the first postings' keys that `found` was filled with.
template <std::size_t N>
int foundIn(const KeyMap<N, int>& found, const std::optional<SearchKey<N>>& key)
{
    // A missing key and a key that no posting matched both come back as -1. The maps from
    // firstPostings hold -1 for unmatched keys, so callers test for hit >= 0 and need not tell the
    // two apart.
    if (!key) return -1;
    const auto hit = found.find(*key);
    return hit == found.end() ? -1 : hit->second;
}

/// Sorts `rows` by `keyOf`, stably, reading each row's key once.
template <class KeyOf>
void sortRows(std::vector<Record>& rows, KeyOf keyOf)
{
    using SortKey = decltype(keyOf(rows.front()));
    // Sorting pairs of key and position means the string lookups of keyOf run once for each row,
    // not once for each comparison. An empty vector is fine, as rows.front() above stands only
    // inside decltype and is not evaluated.
    std::vector<std::pair<SortKey, int>> keyed;
    keyed.reserve(rows.size());
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) keyed.emplace_back(keyOf(rows[i]), i);
    // Only the keys are compared. Rows with equal keys keep the order they were read in, which
    // decides the first row of a run and which of two like items is written first.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Record> sorted;
    sorted.reserve(rows.size());
    for (const auto& entry : keyed) sorted.push_back(rows[static_cast<std::size_t>(entry.second)]);
    rows = std::move(sorted);
}

// The values index the second dimension of the table in textsOf, so their order must match the
// order of the text pairs there.
enum class Step { RegisterInvoices, RegisterOthers, OpenInvoices, OpenOthers };
/// What the user reads while a register or open-item step puts its rows in order, and while it writes them.
std::pair<const char*, const char*> textsOf(Step step, bool payables)
{
    static const std::pair<const char*, const char*> texts[2][4] = {
        {{"Selecting A/R Register Invoice...", "Scanning A/R Register Invoice..."},
         {"Selecting A/R Register JE...", "Scanning A/R Register JE..."},
         {"Selecting A/R Detail Invoice...", "Scanning A/R Detail Invoice..."},
         {"Selecting A/R Detail JE...", "Scanning A/R Detail JE..."}},
        {{"Selecting A/P Register Invoice...", "Scanning A/P Register Invoice..."},
         {"Selecting A/P Register JE...", "Scanning A/P Register JE..."},
         {"Selecting in A/P Detail Invoice...", "Scanning in A/P Detail Invoice..."},
         {"Selecting in A/P Detail JE...", "Scanning in A/P Detail JE..."}}};
    return texts[payables ? 1 : 0][static_cast<int>(step)];
}

/// An open item's combined account, company, vendor or customer, and number.
std::array<QString, 4> openItem(const Record& row, const Family& family)
{
    // The four parts are all strings and callers unpack them by position. Swapping two of them
    // here would still compile but would break each search built from them.
    const QString combined = textOf(row, family.prefix + "glnum");
    return {combined, companyOf(combined), textOf(row, family.reference), textOf(row, family.prefix + "inv")};
}

}  // namespace

/// The search of the register and open-item steps: company, reference, number, account, date and type.
SearchKey<6> Steps::searchKey(Posting& p, bool withAccount)
{
    // The parts must stand in the same order and form as in the overload that takes texts, or the
    // two keys never meet. Without the account its place holds 0, so postings that differ only in
    // account share one key.
    return {p.comp,
            trimmed(p.reference),
            trimmed(p.docnum),
            withAccount ? p.account : 0,
            ordered(p.trandt.number),
            ordered(p.doctype)};
}

// Builds the key without adding to the text pool. A text the pool does not know cannot be in a
// posting, so there is nothing to search for and the result is empty.
std::optional<SearchKey<6>> Steps::searchKey(const QString& comp, const QString& reference, const QString& docnum,
                                             const QString& account, const QDate& date, int doctype) const
{
    const SearchKey<6> key{known(comp),    knownTrimmed(reference),       knownTrimmed(docnum),
                           known(account), ordered(Day::of(date).number), ordered(doctype)};
    // Only the first four parts are text numbers. The date and type are plain numbers whose value
    // might equal TextPool::none by chance, so they are left out of the test.
    if (std::find(key.begin(), key.begin() + 4, TextPool::none) != key.begin() + 4) return std::nullopt;
    return key;
}

// The shorter key names a document regardless of account, date and type. It is empty when one of
// the three texts is unknown to the pool, so callers must test it before dereferencing.
std::optional<SearchKey<3>> Steps::documentKey(const QString& comp, const QString& reference,
                                               const QString& docnum) const
{
    const SearchKey<3> key{known(comp), knownTrimmed(reference), knownTrimmed(docnum)};
    if (std::find(key.begin(), key.end(), TextPool::none) != key.end()) return std::nullopt;
    return key;
}

/// The customers' kinds, by company and number.
std::unordered_map<QString, QString> Steps::customerKinds() const
{
    // The separator between company and number keeps pairs apart that would otherwise run
    // together, such as "1" with "23" and "12" with "3". kindOf has to build its key the same way.
    std::unordered_map<QString, QString> kinds;
    // try_emplace keeps the kind of the first row read when a company and number occur twice.
    for (const Record& row : readAll(directory, "CUST"))
        kinds.try_emplace(textOf(row, "comp") + '\x1f' + textOf(row, "number"), textOf(row, "code"));
    return kinds;
}

/// The document of the first posting of each of the `wanted` companies, references and numbers that is an
/// invoice line, or any line; 0 where none is.
KeyMap<3, int> Steps::invoiceIds(const std::vector<std::optional<SearchKey<3>>>& wanted, bool invoicesOnly)
{
    // The map is used twice: findFirst first puts the position of a posting in tran into it, then
    // the loop at the end replaces each position with that posting's document id.
    KeyMap<3, int> ids;
    for (const auto& key : wanted)
        if (key) ids.try_emplace(*key, -1);
    // When only invoices count, another posting gets a key that starts with TextPool::none.
    // documentKey never yields such a key, so that posting cannot match a wanted one.
    findFirst(
        ids,
        [&](Posting& p) { return !invoicesOnly || p.doctype == 0 ? documentKey(p) : SearchKey<3>{TextPool::none}; },
        tran.size());
    // Keys without a posting are erased, so a caller sees them as absent from the map and chooses
    // its own fallback. erase returns the next element, which is why the iterator advances only in
    // the other branch.
    for (auto it = ids.begin(); it != ids.end();) {
        if (it->second < 0) {
            it = ids.erase(it);
        } else {
            it->second = tran[static_cast<std::size_t>(it->second)].invId;
            ++it;
        }
    }
    return ids;
}

/// Writes a line and its offset; the line's id is returned.
int Steps::writePair(std::vector<Posting>& into, Posting line, const Family& family, bool credit, int invId,
                     const Decimal& offsetDiscount)
{
    // The side depends on the line's type and on credit, so the caller must have set doctype
    // before the call.
    line.cd = lineSide(family.payables, line.doctype, credit) == "D" ? D : C;
    line.tranId = newKey("TRAN");
    // An invId of 0 makes the line the start of its own document, under its own id. Any other
    // value is kept, including the -1 that callers pass for a document without an invoice.
    line.invId = invId ? invId : line.tranId;
    // The copy is taken after the side and document id are set, so the offset shares the line's
    // document, amount and dates. What must differ is overwritten below.
    Posting offset = line;
    offset.account = add(family.control);
    offset.combined = add(family.control + text(line.comp));
    offset.isOffset = true;
    offset.lease = 0;
    offset.cd = line.cd == D ? C : D;
    offset.disAmt = Amount::of(offsetDiscount);
    offset.tranId = newKey("TRAN");
    const int id = line.tranId;
    // The line goes in first and its offset directly after. Callers rely on this when they read
    // the element before the last as the line and the last as its offset.
    into.push_back(line);
    into.push_back(offset);
    return id;
}

/// The first of the first `count` postings with each of `wanted`'s search keys.
KeyMap<6, int> Steps::firstPostings(const std::vector<std::optional<SearchKey<6>>>& wanted, bool withAccount,
                                    std::size_t count)
{
    // Each wanted key starts at -1 and findFirst fills in a position where it finds one. Duplicate
    // keys collapse into one entry, and empty keys are skipped.
    KeyMap<6, int> found;
    for (const auto& key : wanted)
        if (key) found.try_emplace(*key, -1);
    // count limits the search to the front of tran, which lets a step leave out the rows it is
    // about to append.
    findFirst(
        found, [&](Posting& p) { return searchKey(p, withAccount); }, count);
    return found;
}

// Payables have one kind for all, so the reference is not looked at. A receivables customer that
// is not in the map gets "X".
QString Steps::kindOf(const Family& family, const std::unordered_map<QString, QString>& kinds, const QString& comp,
                      const QString& reference) const
{
    if (family.payables) return "V";
    const auto found = kinds.find(comp + '\x1f' + reference);
    return found != kinds.end() ? found->second : QString("X");
}

/// The rows of `source` that have no posting, as one document per run of one key.
void Steps::registerInvoices(const QString& source, const Family& family, std::vector<Posting>& history,
                             const std::unordered_map<QString, QString>& kinds)
{
    const auto [selecting, scanning] = textsOf(Step::RegisterInvoices, family.payables);
    say(selecting);
    std::vector<Record> rows = readAll(directory, source);
    // Only rows of type 0 that carry an invoice number are handled here. registerOthers takes the
    // rows of the other types.
    std::erase_if(
        rows, [](const Record& row) { return numberOf(row, "rtype").toInt() != 0 || textOf(row, "rinv").isEmpty(); });
    // The run key has the same parts as the search key, trimmed alike, so all rows of a run share
    // one search result. The type is left out because only type 0 remains.
    const auto runKey = [&](const Record& row) {
        const QString combined = textOf(row, "rglno");
        return companyOf(combined) + '\x1f' + textOf(row, family.reference).trimmed() + '\x1f' +
               textOf(row, "rinv").trimmed() + '\x1f' + accountOf(combined) + '\x1f' +
               QString::number(Day::of(dateOf(row, "trandt")).number);
    };
    // The loop below compares neighbours only, so a run ends at the first row whose key differs.
    // The sort is what puts rows of one document side by side.
    sortRows(rows, [&](const Record& row) {
        return std::make_tuple(textOf(row, "rcomp"), textOf(row, family.reference), textOf(row, "rinv"),
                               textOf(row, "rglno"), Day::of(dateOf(row, "trandt")).number);
    });
    say(scanning);
    if (rows.empty()) return;
    // Runs parallel to rows, so keysOfRows[at] belongs to rows[at].
    std::vector<std::optional<SearchKey<6>>> keysOfRows;
    for (const Record& row : rows) {
        const QString combined = textOf(row, "rglno");
        keysOfRows.push_back(searchKey(companyOf(combined), textOf(row, family.reference), textOf(row, "rinv"),
                                       accountOf(combined), dateOf(row, "trandt"), 0));
    }
    // New lines go to history and not to tran, so the positions found here stay valid and no row
    // can match a line written by this step.
    const KeyMap<6, int> postings = firstPostings(keysOfRows, true, tran.size());
    for (size_t at = 0; at < rows.size();) {
        const QString run = runKey(rows[at]);
        size_t end = at;
        while (end < rows.size() && runKey(rows[end]) == run) ++end;
        // One look at the first row decides for the whole run: if its key is posted, all rows of
        // the run are skipped.
        if (foundIn(postings, keysOfRows[at]) >= 0) {
            at = end;
            continue;
        }
        // Whether the document is a credit is judged once from its number, so all its lines fall
        // on the same side and the offset can take the opposite one.
        const bool credit = earlier::isCreditInvoice(textOf(rows[at], "rinv"), family.payables);
        Decimal sum;
        int invId = 0;
        const QString comp = companyOf(textOf(rows[at], "rglno"));
        // The column is named directly because it matters for receivables only; kindOf returns
        // before using it for payables.
        const QString kind = kindOf(family, kinds, comp, textOf(rows[at], "rcus"));
        for (size_t i = at; i < end; ++i) {
            const Record& row = rows[i];
            Posting line =
                written(comp, textOf(row, family.reference), accountOf(textOf(row, "rglno")), 0, textOf(row, "rinv"),
                        numberOf(row, "ramt"), kind, family.payables ? AP : AR, family.payables ? 999916 : 999923);
            line.trandt = line.invDate = Day::of(dateOf(row, "trandt"));
            if (!family.payables) line.dueDate = Day::of(dateOf(row, "rdate"));
            if (family.payables) {
                // Payables lines get 1 January 1900 as due and discount date, not a date from the
                // row.
                line.dueDate = line.disDate = Day::of(QDate(1900, 1, 1));
                line.desc = add(textOf(row, "rdesc"));
            }
            line.lease = add(textOf(row, "runit"));
            line.cd = lineSide(family.payables, 0, credit) == "D" ? D : C;
            line.tranId = newKey("TRAN");
            // The id of the run's first line becomes the document id of all its lines and, through
            // the copy below, of the offset.
            if (!invId) invId = line.tranId;
            line.invId = invId;
            sum += numberOf(row, "ramt");
            history.push_back(line);
        }
        // The offset starts as a copy of the run's last line, so it takes its dates, kind and
        // description from there. The run has at least one row, so back() is a line of this
        // document.
        Posting offset = history.back();
        offset.account = add(family.control);
        offset.combined = add(family.control + comp);
        offset.isOffset = true;
        offset.lease = 0;
        // One offset balances the whole run. Row amounts of 100, 50 and -30 sum to 120, which is
        // the offset's amount; -40 and -10 sum to -50 and give 50, since the side is carried by
        // cd.
        offset.amount = Amount::of(sum.abs());
        offset.cd = offset.cd == D ? C : D;
        offset.tranId = newKey("TRAN");
        history.push_back(offset);
        at = end;
    }
}

// Unlike the invoices, rows here are not gathered into runs: each row without a posting gets its
// own line and offset.
void Steps::registerOthers(const QString& source, const Family& family, std::vector<Posting>& history,
                           const std::unordered_map<QString, QString>& kinds)
{
    const auto [selecting, scanning] = textsOf(Step::RegisterOthers, family.payables);
    say(selecting);
    std::vector<Record> rows = readAll(directory, source);
    std::erase_if(rows, [](const Record& row) { return numberOf(row, "rtype").toInt() == 0; });
    sortRows(rows, [&](const Record& row) {
        return std::make_tuple(textOf(row, "rcomp"), textOf(row, family.reference), textOf(row, "rinv"),
                               textOf(row, "rglno"), numberOf(row, "rtype").toInt());
    });
    say(scanning);
    if (rows.empty()) return;
    std::vector<std::optional<SearchKey<6>>> keysOfRows;
    std::vector<std::optional<SearchKey<3>>> documents;
    for (const Record& row : rows) {
        const int type = numberOf(row, "rtype").toInt();
        const QString combined = textOf(row, "rglno");
        const QString comp = companyOf(combined);
        // Payables of types 8 and 9 are searched for on the control account, not on the row's own.
        // This affects the search only; a line written for such a row still carries the account
        // from the row.
        const QString account = (family.payables && (type == 8 || type == 9)) ? payablesAccount : accountOf(combined);
        keysOfRows.push_back(
            searchKey(comp, textOf(row, family.reference), textOf(row, "rinv"), account, dateOf(row, "trandt"), type));
        documents.push_back(documentKey(comp, textOf(row, family.reference), textOf(row, "rinv")));
    }
    const KeyMap<6, int> postings = firstPostings(keysOfRows, true, tran.size());
    // The search covers tran only, so an invoice that registerInvoices has just put into history
    // is not found here.
    const KeyMap<3, int> invoices = invoiceIds(documents, true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Record& row = rows[i];
        if (foundIn(postings, keysOfRows[i]) >= 0) continue;
        const int type = numberOf(row, "rtype").toInt();
        const QString combined = textOf(row, "rglno");
        const QString comp = companyOf(combined);
        Posting line = written(comp, textOf(row, family.reference), accountOf(combined), type, textOf(row, "rinv"),
                               numberOf(row, "ramt"), kindOf(family, kinds, comp, textOf(row, family.reference)),
                               family.payables ? AP : AR, family.payables ? 999916 : 999923);
        line.invDate = Day::of(dateOf(row, "rdate"));
        line.trandt = Day::of(dateOf(row, "trandt"));
        line.lease = add(textOf(row, "runit"));
        if (family.payables) line.desc = add(textOf(row, "rdesc"));
        const auto invoice = documents[i] ? invoices.find(*documents[i]) : invoices.end();
        const bool credit = earlier::isCreditInvoice(text(line.docnum), family.payables);
        // The fallback is -1 and not 0, because 0 would make writePair treat the line as a
        // document of its own.
        writePair(history, line, family, credit, invoice != invoices.end() ? invoice->second : -1);
        // For receivables the line also stores the id of its offset. It can be set only now, as
        // writePair assigns that id, and the line stands just before the offset.
        if (!family.payables) history[history.size() - 2].offsetId = history.back().tranId;
    }
}

void Steps::openInvoices(const Family& family, const std::unordered_map<QString, QString>& kinds)
{
    const auto [selecting, scanning] = textsOf(Step::OpenInvoices, family.payables);
    say(selecting);
    const QString p = family.prefix;
    std::vector<Record> rows = readAll(directory, family.payables ? "APDET" : "ARDET");
    std::erase_if(rows, [&](const Record& row) {
        return numberOf(row, p + "typ").toInt() != 0 || textOf(row, p + "inv").isEmpty();
    });
    sortRows(rows, [&](const Record& row) {
        return std::make_tuple(textOf(row, family.reference), textOf(row, p + "inv"), textOf(row, p + "glnum"),
                               Day::of(dateOf(row, p + "trandt")).number);
    });
    say(scanning);
    if (rows.empty()) return;
    // Only rows that were there before this step count as found, so that two items of one key are both kept.
    const std::size_t before = tran.size();
    // A row adds one key or three, so this list does not run parallel to rows. The second loop
    // therefore builds its keys again instead of using an index.
    std::vector<std::optional<SearchKey<6>>> wanted;
    std::vector<std::optional<SearchKey<3>>> documents;
    for (const Record& row : rows) {
        const auto [combined, comp, reference, number] = openItem(row, family);
        const QDate date = dateOf(row, p + "trandt");
        wanted.push_back(searchKey(comp, reference, number, accountOf(combined), date, 0));
        // Receivables on the jibOffset account may be posted under revenueOffset instead, so both
        // accounts are searched for.
        if (!family.payables && accountOf(combined) == accounts.jibOffset) {
            wanted.push_back(searchKey(comp, reference, number, accounts.revenueOffset, date, 0));
            wanted.push_back(searchKey(comp, reference, number, accounts.jibOffset, date, 0));
        }
        documents.push_back(documentKey(comp, reference, number));
    }
    const KeyMap<6, int> postings = firstPostings(wanted, true, before);
    // Any type of posting may supply the document here, not only an invoice line. The map is not
    // const because documents written below are added to it.
    KeyMap<3, int> invoices = invoiceIds(documents, false);
    std::unordered_set<int> opened;  // The documents found open, whose rows are marked so afterwards.
    for (const Record& row : rows) {
        const auto [combined, comp, reference, number] = openItem(row, family);
        const QDate date = dateOf(row, p + "trandt");
        if (!family.payables && accountOf(combined) == accounts.jibOffset) {
            // revenueOffset takes precedence; jibOffset is tried only when it has no posting.
            int hit = foundIn(postings, searchKey(comp, reference, number, accounts.revenueOffset, date, 0));
            if (hit < 0) hit = foundIn(postings, searchKey(comp, reference, number, accounts.jibOffset, date, 0));
            if (hit >= 0) {
                // The posting is reached by position because tran grows in this loop. The
                // reference is not used after a push_back, which could move the elements.
                Posting& found = tran[static_cast<std::size_t>(hit)];
                // The item's due date replaces the posting's, while the invoice date is filled in
                // only where the posting has no valid one.
                found.dueDate = Day::of(dateOf(row, "ardue"));
                if (!found.invDate.isValid()) found.invDate = Day::of(dateOf(row, "ardat"));
                opened.insert(found.invId);
                continue;
            }
            // With no posting and nothing left to pay, the item is dropped. With a balance it goes
            // on: the search below misses again, as it uses the same jibOffset key, and a new line
            // is written.
            if (numberOf(row, "arbal").isZero()) continue;
        }
        const int hit = foundIn(postings, searchKey(comp, reference, number, accountOf(combined), date, 0));
        if (hit >= 0) {
            opened.insert(tran[static_cast<std::size_t>(hit)].invId);
            continue;
        }
        Posting line = written(comp, reference, accountOf(combined), 0, number, numberOf(row, p + "amt"),
                               kindOf(family, kinds, comp, reference), family.payables ? AP : AR,
                               family.payables ? 999915 : 999922);
        line.invDate = Day::of(dateOf(row, p + "dat"));
        line.trandt = Day::of(date);
        line.dueDate = Day::of(dateOf(row, p + "due"));
        if (family.payables) {
            line.disDate = Day::of(dateOf(row, "apddt"));
            line.disAmt = Amount::of(numberOf(row, "apdsc"));
        }
        line.lease = add(textOf(row, p + "leas"));
        const SearchKey<3> document = documentKey(line);
        const auto invoice = invoices.find(document);
        // Here the fallback is 0, so an item whose document is unknown starts a new one.
        writePair(tran, line, family, earlier::isCreditInvoice(number, family.payables),
                  invoice != invoices.end() ? invoice->second : 0);
        // Later items of the same document join the one just written. If tran held 500 postings,
        // the pair stands at 500 and 501, and size() - 2 picks the line at 500. A document already
        // in the map keeps its id.
        invoices.try_emplace(document, tran[tran.size() - 2].invId);
    }
    if (opened.empty()) return;
    // One pass marks each earlier posting of the opened documents, not just the posting that
    // matched. The lines added by this step lie beyond before and are not touched.
    for (std::size_t i = 0; i < before; ++i)
        if (opened.contains(tran[i].invId)) tran[i].fromytd = N;
}

void Steps::openOthers(const Family& family, const std::unordered_map<QString, QString>& kinds)
{
    const auto [selecting, scanning] = textsOf(Step::OpenOthers, family.payables);
    say(selecting);
    const QString p = family.prefix;
    std::vector<Record> rows = readAll(directory, family.payables ? "APDET" : "ARDET");
    std::erase_if(rows, [&](const Record& row) { return numberOf(row, p + "typ").toInt() == 0; });
    sortRows(rows, [&](const Record& row) {
        return std::make_tuple(textOf(row, family.reference), textOf(row, p + "inv"), textOf(row, p + "glnum"),
                               numberOf(row, p + "typ").toInt());
    });
    say(scanning);
    if (rows.empty()) return;
    // This date serves the search only. The line written below takes its transaction date from the
    // trandt column for both families.
    const QString dateColumn = family.payables ? "aptrandt" : "ardat";
    const std::size_t before = tran.size();
    // plain holds one key for each row, withAccounts two: the row's own account at 2 * i and
    // revenueOffset at 2 * i + 1. Row 3 thus has its keys at 6 and 7.
    std::vector<std::optional<SearchKey<6>>> plain, withAccounts;
    std::vector<std::optional<SearchKey<3>>> documents;
    for (const Record& row : rows) {
        const auto [combined, comp, reference, number] = openItem(row, family);
        const int type = numberOf(row, p + "typ").toInt();
        const QDate date = dateOf(row, dateColumn);
        plain.push_back(searchKey(comp, reference, number, {}, date, type));
        withAccounts.push_back(searchKey(comp, reference, number, accountOf(combined), date, type));
        withAccounts.push_back(searchKey(comp, reference, number, accounts.revenueOffset, date, type));
        documents.push_back(documentKey(comp, reference, number));
    }
    const KeyMap<6, int> postings = firstPostings(plain, false, before);
    const KeyMap<6, int> withAccount = firstPostings(withAccounts, true, before);
    // openInvoices has already appended its new invoices to tran, so items here can attach to
    // them. That is why it must run first.
    const KeyMap<3, int> invoices = invoiceIds(documents, true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Record& row = rows[i];
        const auto [combined, comp, reference, number] = openItem(row, family);
        const int type = numberOf(row, p + "typ").toInt();
        const QDate date = dateOf(row, dateColumn);
        // A receivables item of type 5 whose ardue starts with "RV" is dropped if revenueOffset
        // has its posting or its balance is zero. Neither case changes fromytd.
        if (!family.payables && type == 5 && textOf(row, "ardue").startsWith("RV")) {
            const int hit =
                foundIn(withAccount, searchKey(comp, reference, number, accounts.revenueOffset, date, type));
            if (hit >= 0 || numberOf(row, "arbal").isZero()) continue;
        }
        // Payables match without regard to the account, receivables only on the row's own account.
        const int hit = family.payables ? foundIn(postings, plain[i]) : foundIn(withAccount, withAccounts[2 * i]);
        if (hit >= 0) {
            // Only the matching posting is marked, whereas openInvoices marks the whole document.
            tran[static_cast<std::size_t>(hit)].fromytd = N;
            continue;
        }
        Posting line = written(comp, reference, accountOf(combined), type, number, numberOf(row, p + "amt"),
                               kindOf(family, kinds, comp, reference), family.payables ? AP : AR,
                               family.payables ? 999915 : 999922);
        line.invDate = Day::of(dateOf(row, p + "dat"));
        line.trandt = Day::of(dateOf(row, p + "trandt"));
        line.lease = add(textOf(row, p + "leas"));
        const auto invoice = documents[i] ? invoices.find(*documents[i]) : invoices.end();
        writePair(tran, line, family, earlier::isCreditInvoice(number, family.payables),
                  invoice != invoices.end() ? invoice->second : -1);
    }
}

// Within each family the order matters: the registers are compared with tran before the open items
// add to it, or they would find those new lines and skip their rows.
void Steps::registersAndOpenItems()
{
    const auto kinds = customerKinds();
    // These two serve the registers. The open items name the vendor and customer columns
    // differently, so they get families of their own with the same prefix and control account.
    const Family payables{true, "ap", "rven", payablesAccount};
    const Family receivables{false, "ar", "rcus", receivablesAccount};
    registerInvoices("YTDAPREG", payables, apHistory, kinds);
    registerOthers("YTDAPREG", payables, apHistory, kinds);
    openInvoices({true, "ap", "apven", payablesAccount}, kinds);
    openOthers({true, "ap", "apven", payablesAccount}, kinds);
    registerInvoices("YTDARREG", receivables, arHistory, kinds);
    registerOthers("YTDARREG", receivables, arHistory, kinds);
    openInvoices({false, "ar", "arcus", receivablesAccount}, kinds);
    openOthers({false, "ar", "arcus", receivablesAccount}, kinds);
}

}  // namespace talvo::conversion
