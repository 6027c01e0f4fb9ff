// The ledger. The earlier edition's current, year-to-date and life-to-date postings are read into the store, each
// company's last posting date and year closed noted for its ledger heading, and every posting numbered and given its
// document, its ledger and its control-account offset. The registers and open items then lend the invoice, due and
// discount dates of the documents they list, the offsets are linked, and each bank row finds the check that it
// clears. The rows that the registers and open items hold and the ledger lacks are left to the next step.
#include "books/upkeep/conversion/conversion_steps.h"

#include "base/codes.h"
#include "xbase/tables/table.h"

namespace talvo::conversion {

/// What was made of the stored bytes of a column, for rows that repeat them.
template <class Value>
class ByBytes {
public:
    template <class Make>
    Value of(std::string_view bytes, Make make)
    {
        // The rows of one document follow each other and share most of their values.
        if (hasLast_ && bytes == last_) return lastValue_;
        const auto hit = made_.find(bytes);
        const Value value = hit != made_.end() ? hit->second : make();
        if (hit == made_.end() && made_.size() < kept) made_.emplace(std::string(bytes), value);
        last_.assign(bytes);
        lastValue_ = value;
        hasLast_ = true;
        return value;
    }

    /// The same, remembering only the value before: for a column whose values are worked out as fast as found.
    template <class Make>
    Value ofLast(std::string_view bytes, Make make)
    {
        if (hasLast_ && bytes == last_) return lastValue_;
        lastValue_ = make();
        last_.assign(bytes);
        hasLast_ = true;
        return lastValue_;
    }

private:
    static constexpr std::size_t kept = 1 << 14;
    std::unordered_map<std::string, Value, BytesHash, std::equal_to<>> made_;
    std::string last_;
    Value lastValue_{};
    bool hasLast_ = false;
};

/// A table's columns, found once for the reading of its many rows.
struct Columns {
    explicit Columns(const Schema& schema, std::initializer_list<const char*> names)
    {
        for (const char* name : names) fields.push_back(schema.find(QString(name)));
    }
    std::vector<const Field*> fields;
};

void refuseDamagedDate(const Record& row, const Field* field, Day day)
{
    if (day.isValid() || !field || field->type == FieldType::Date) return;
    // Blanks, or the slashes of an empty date, hold no date at all.
    const std::string_view stored = row.bytes(*field);
    if (stored.find_first_not_of(" /") != std::string_view::npos)
        failDamagedValue(row.schema(), row.recno(), *field, stored, "a date");
}

/// The columns of a table of postings that the conversion reads.
struct PostingColumns : Columns {
    enum Column { Glnum, Reference, Typ, Docnum, Doctype, Cd, Amount_, Lease, Chknum, Trandt, Proddt };

    explicit PostingColumns(const Schema& schema)
        : Columns(schema, {"glnum", "reference", "typ", "docnum", "doctype", "cd", "gltranamt", "lease", "chknum",
                           "trandt", "proddt"})
    {
    }
    const Field* at(int i) const { return fields[static_cast<std::size_t>(i)]; }
    std::string_view bytesOf(const Record& row, int i) const
    {
        const Field* field = at(i);
        return field ? row.bytes(*field) : std::string_view();
    }

    using Made = std::array<std::int64_t, 3>;
    std::vector<ByBytes<Made>> made{fields.size()};
};

Posting Steps::posting(const Record& row, PostingColumns& columns, Source source, bool fromTran, Id fromytd)
{
    using enum PostingColumns::Column;
    using Made = PostingColumns::Made;
    // What each column's bytes give is worked out once for each value that they hold.
    const auto cached = [&](int column, auto make) {
        return columns.made[static_cast<std::size_t>(column)].of(columns.bytesOf(row, column), make);
    };
    // Texts are found in the pool by their bytes as fast as in a cache of their own.
    const auto text = [&](int column) {
        return static_cast<Id>(columns.made[static_cast<std::size_t>(column)].ofLast(
            columns.bytesOf(row, column), [&] { return Made{textIdAt(row, columns.at(column))}; })[0]);
    };
    const auto number = [&](int column) {
        return cached(column, [&] {
            const Field* field = columns.at(column);
            return Made{Amount::of(numberAt(row, field)).units, isBlankAt(row, field), numberAt(row, field).toInt()};
        });
    };
    Posting p;
    p.source = source;
    p.recno = row.recno();
    const Made account = cached(Glnum, [&] {
        const QString combined = textAt(row, columns.at(Glnum)).trimmed();
        return Made{add(combined), add(companyOf(combined)), add(accountOf(combined))};
    });
    p.combined = static_cast<Id>(account[0]);
    p.comp = static_cast<Id>(account[1]);
    p.account = static_cast<Id>(account[2]);
    p.reference = text(Reference);
    p.typ = text(Typ);
    p.docnum = static_cast<Id>(columns.made[Docnum].ofLast(
        columns.bytesOf(row, Docnum), [&] { return Made{trimmed(textIdAt(row, columns.at(Docnum)))}; })[0]);
    const Made type = number(Doctype);
    p.blankType = type[1] != 0;
    p.doctype = static_cast<int>(type[2]);
    p.cd = text(Cd);
    p.amount = {number(Amount_)[0]};
    p.lease = text(Lease);
    p.chknum = text(Chknum);
    const Made date = cached(Trandt, [&] {
        const Field* field = columns.at(Trandt);
        const Id dateText = trimmed(textIdAt(row, field));
        return Made{dateText,
                    field && field->type != FieldType::Date ? dayOf(dateText).number : dayAt(row, field).number};
    });
    p.dateText = static_cast<Id>(date[0]);
    p.trandt = {static_cast<int>(date[1])};
    p.proddt = {static_cast<int>(cached(Proddt, [&] { return Made{dayAt(row, columns.at(Proddt)).number}; })[0])};
    p.fromtran = fromTran;
    p.fromytd = fromytd;
    // A posting that moves money says on which side, and a date that is there is one: a damaged row is refused rather
    // than converted out of balance or out of every dated report. A deleted row counts nowhere.
    if (!row.isDeleted()) {
        if (p.cd != D && p.cd != C && (p.cd != TextPool::empty || !p.amount.isZero()) && columns.at(Cd))
            failDamagedValue(row.schema(), row.recno(), *columns.at(Cd), columns.bytesOf(row, Cd), "D or C");
        refuseDamagedDate(row, columns.at(Trandt), p.trandt);
        refuseDamagedDate(row, columns.at(Proddt), p.proddt);
    }
    return p;
}

/// The tables of postings, in the order of `Source`.
QString Steps::sourceTable(Source source)
{
    switch (source) {
    case Source::Current: return "TRAN";
    case Source::History: return "YTDTRAN";
    case Source::LifeToDate: return "TRAN_LTD";
    case Source::Made: break;
    }
    return {};
}

int Steps::rowsIn(const QString& table) const
{
    return existsIn(directory.path(), table + ".DBF") ? directory.open(table + ".DBF").count() : 0;
}

/// Room for every posting that the steps can make, so that the rows are never moved while they grow.
void Steps::reserveRoom()
{
    std::size_t room = 0;
    for (const char* table : {"TRAN", "YTDTRAN", "TRAN_LTD"}) room += static_cast<std::size_t>(rowsIn(table));
    for (const char* table : {"APDET", "ARDET"}) room += 2 * static_cast<std::size_t>(rowsIn(table));
    room += 26 * static_cast<std::size_t>(rowsIn("QTRYTD"));
    tran.reserve(room);
}

void Steps::readPostings(const QString& table, Source source, bool fromTran, Id fromytd,
                         const std::function<bool(const Record&)>& keep)
{
    if (!existsIn(directory.path(), table + ".DBF")) return;
    const Table opened = directory.open(table + ".DBF", Access::Exclusive);
    PostingColumns columns(opened.schema());
    opened.scan([&](const Record& row) {
        if (!keep || keep(row)) tran.push_back(posting(row, columns, source, fromTran, fromytd));
    });
}

void Steps::convertTran()
{
    say("Appending from YTD Transaction table...");
    reserveRoom();
    readPostings("TRAN", Source::Current, true, 0);
    // The columns point into the layout, which the schema keeps alive.
    const Schema ytdSchema = directory.open("YTDTRAN.DBF").schema();
    const PostingColumns ytdColumns(ytdSchema);
    const auto noteDates = [&](const Record& row) {
        const QString company = companyOf(textAt(row, ytdColumns.at(0)));
        auto& [latest, closed] = glmhedDates[company];
        const QDate date = dayAt(row, ytdColumns.at(9)).date();
        if (date > latest) latest = date;
        if (textAt(row, ytdColumns.at(2)) == "N" && date.isValid()) {
            const QDate yearStart(date.year() - 1, 1, 1);
            if (!closed.isValid() || yearStart > closed) closed = yearStart;
        }
    };
    if (rowsIn("TRAN_LTD") == 0) {
        readPostings("YTDTRAN", Source::History, false, Y, [&](const Record& row) {
            noteDates(row);
            return true;
        });
    } else {
        readPostings("TRAN_LTD", Source::LifeToDate, false, Y);
        readPostings("YTDTRAN", Source::History, false, 0, [&](const Record& row) {
            noteDates(row);
            return textAt(row, ytdColumns.at(2)) == "N";
        });
    }

    numberDocuments();

    say("Get data from support tables...");
    invoiceDates("APREG", true);
    dueDates("APDET", true);
    dueDatesAgain("APDET", true);
    invoiceDates("YTDAPREG", true);
    invoiceDates("ARREG", false);
    dueDates("ARDET", false);
    dueDatesAgain("ARDET", false);
    invoiceDates("YTDARREG", false);

    offsetLinks();
    documentsWithoutOffset();
}

/// Each posting is numbered in the order of its company, reference, type, number, date and kind, and its document,
/// ledger and offset are known by the runs of that order.
void Steps::numberDocuments()
{
    std::unordered_map<int, Id> typeTexts;
    for (Posting& p : tran) {
        if (p.docnum != 0) continue;
        p.docnum = add(text(p.dateText) + QString::number(p.doctype));
        p.moddocnum = true;
    }
    // The kinds of document are few and mostly small numbers.
    std::array<Id, 64> smallTypeTexts;
    smallTypeTexts.fill(TextPool::none);
    for (const Posting& p : tran) {
        if (p.doctype >= 0 && p.doctype < int(smallTypeTexts.size())) {
            Id& known = smallTypeTexts[std::size_t(p.doctype)];
            if (known == TextPool::none) known = add(QString::number(p.doctype));
        } else if (!typeTexts.contains(p.doctype)) {
            typeTexts[p.doctype] = add(QString::number(p.doctype));
        }
    }

    say("Updating Transaction table...");
    {
        const std::vector<Id>& rank = texts.ranks();
        const auto typeText = [&](int type) {
            return type >= 0 && type < int(smallTypeTexts.size()) ? smallTypeTexts[std::size_t(type)]
                                                                  : typeTexts.at(type);
        };
        const std::vector<int> byConv = orderOf<6>(tran.size(), [&](int i) {
            const Posting& p = tran[i];
            return SearchKey<6>{rank[p.comp],   rank[p.reference],        rank[p.typ],
                                rank[p.docnum], ordered(p.trandt.number), rank[typeText(p.doctype)]};
        });
        int& nextTranId = keys.try_emplace("TRAN", 1).first->second;
        for (int index : byConv) {
            Posting& p = tran[index];
            p.opupd = 1;
            p.tranId = nextTranId++;
            if (p.fromytd == Y) p.unshared = true;
        }

        // Documents: runs of one company, reference, number and kind of source.
        const Posting* first = nullptr;
        for (int index : byConv) {
            Posting& p = tran[index];
            if (!first || first->comp != p.comp || first->reference != p.reference || first->docnum != p.docnum ||
                first->typ != p.typ)
                first = &p;
            p.invId = first->tranId;
            if (p.blankType) {
                p.tranCode = GL;
                p.isOffset = false;
                p.doctype = 0;
            } else if (p.typ == V) {
                p.tranCode = AP;
                p.isOffset = p.account == payables;
                const QStringView number = view(p.docnum);
                p.tranCode1 = number.endsWith('R') ? 11 : number.endsWith('S') ? 12 : 0;
            } else if (p.typ == O || p.typ == C) {
                p.tranCode = AR;
                p.isOffset = p.account == receivables;
                p.misc = 1;
            } else if (p.typ == E) {
                p.tranCode = Payroll;
            } else {
                p.tranCode = GL;
            }
        }
    }
}

/// The key of the detail searches: combined account, reference, number, unit, side, type and amount in cents.
SearchKey<8> Steps::detailKey(Posting& p, bool withUnit)
{
    return {trimmed(p.combined), trimmed(p.reference),  trimmed(p.docnum),     withUnit ? trimmed(p.lease) : 0, p.cd,
            ordered(p.doctype),  low(p.amount.cents()), high(p.amount.cents())};
}

/// The same key for a row of an earlier table; none when no posting can have it.
std::optional<SearchKey<8>> Steps::detailKey(const QString& combined, const QString& reference, const QString& docnum,
                                             const QString& lease, Id side, int doctype, std::int64_t cents) const
{
    const SearchKey<8> key{knownTrimmed(combined),
                           knownTrimmed(reference),
                           knownTrimmed(docnum),
                           knownTrimmed(lease),
                           side,
                           ordered(doctype),
                           low(cents),
                           high(cents)};
    if (std::find(key.begin(), key.begin() + 4, TextPool::none) != key.begin() + 4) return std::nullopt;
    return key;
}

void Steps::invoiceDates(const QString& table, bool payables)
{
    const std::vector<Record> rows = readAll(directory, table);
    if (rows.empty()) return;
    const QString referenceColumn = payables ? "rven" : "rcus";
    std::vector<std::pair<std::optional<SearchKey<8>>, bool>> keysOfRows;  // Each row's key, and whether with unit.
    KeyMap<8, int> withUnit, withoutUnit;
    for (const Record& row : rows) {
        const int type = numberOf(row, "rtype").toInt();
        const QString number = textOf(row, "rinv");
        const bool credit = earlier::isCreditInvoice(number, payables);
        const bool debit = payables ? (type == 0 || type == 3) : !(type <= 2 || type == 6);
        const Id side = (debit != credit) ? D : C;
        const std::int64_t cents = Amount::of(numberOf(row, "ramt").abs()).cents();
        const auto key =
            type == 0 ? detailKey(textOf(row, "rglno"), textOf(row, referenceColumn), number, textOf(row, "runit"),
                                  side, 0, cents)
                      : detailKey(textOf(row, "rglno"), textOf(row, referenceColumn), number, {}, side, type, cents);
        if (key) (type == 0 ? withUnit : withoutUnit).try_emplace(*key, -1);
        keysOfRows.emplace_back(key, type == 0);
    }
    findFirst(
        withUnit, [&](Posting& p) { return detailKey(p, true); }, tran.size());
    findFirst(
        withoutUnit, [&](Posting& p) { return detailKey(p, false); }, tran.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [key, unit] = keysOfRows[i];
        if (!key) continue;
        const int hit = (unit ? withUnit : withoutUnit).at(*key);
        if (hit < 0) continue;
        tran[static_cast<std::size_t>(hit)].invDate = Day::of(dateOf(rows[i], "rdate"));
        say("Getting Invoice Dates... " + text(tran[static_cast<std::size_t>(hit)].docnum));
    }
}

void Steps::dueDates(const QString& table, bool payables)
{
    const std::vector<Record> rows = readAll(directory, table);
    if (rows.empty()) return;
    const QString prefix = payables ? "ap" : "ar";
    std::vector<std::optional<SearchKey<8>>> keysOfRows;
    KeyMap<8, int> wanted;
    for (const Record& row : rows) {
        std::optional<SearchKey<8>> key;
        if (numberOf(row, prefix + "typ").toInt() == 0) {
            const QString number = textOf(row, prefix + "inv");
            const QString side = lineSide(payables, 0, earlier::isCreditInvoice(number, payables));
            key = detailKey(textOf(row, prefix + "glnum"), textOf(row, payables ? "apven" : "arcus"), number,
                            textOf(row, prefix + "leas"), side == "D" ? D : C, 0, 0);
            if (key) wanted.try_emplace(*key, -1);
        }
        keysOfRows.push_back(key);
    }
    findFirst(
        wanted,
        [&](Posting& p) {
            SearchKey<8> key = detailKey(p, true);
            key[6] = key[7] = 0;
            return key;
        },
        tran.size());
    // Each document takes the dates of the last row that found one of its postings.
    std::unordered_map<int, std::pair<Day, Day>> datesOf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!keysOfRows[i]) continue;
        const int hit = wanted.at(*keysOfRows[i]);
        if (hit < 0) continue;
        say("Getting Due Dates... " + text(tran[static_cast<std::size_t>(hit)].docnum));
        datesOf[tran[static_cast<std::size_t>(hit)].invId] = {Day::of(dateOf(rows[i], prefix + "due")),
                                                              Day::of(dateOf(rows[i], prefix + "ddt"))};
    }
    if (datesOf.empty()) return;
    for (Posting& p : tran) {
        const auto found = datesOf.find(p.invId);
        if (found == datesOf.end()) continue;
        p.dueDate = found->second.first;
        p.disDate = found->second.second;
    }
}

void Steps::dueDatesAgain(const QString& table, bool payables)
{
    const std::vector<Record> rows = readAll(directory, table);
    const QString prefix = payables ? "ap" : "ar";
    KeyMap<5, int> items;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Record& row = rows[i];
        const SearchKey<5> key{
            known(accountOf(textOf(row, prefix + "glnum"))), known(textOf(row, prefix + "inv").trimmed()),
            known(textOf(row, payables ? "apven" : "arcus").trimmed()), ordered(numberOf(row, prefix + "typ").toInt()),
            ordered(Day::of(dateOf(row, prefix + "trandt")).number)};
        if (std::find(key.begin(), key.begin() + 3, TextPool::none) == key.begin() + 3) items.try_emplace(key, i);
    }
    Day due, discountDate;
    Amount discount;
    int heldFor = 0;  // The document whose key found the values held.
    std::optional<SearchKey<5>> previous;
    bool previousFound = false;
    const int code = payables ? AP : AR;
    for (Posting& p : tran) {
        if (p.tranCode != code || p.isOffset || p.dueDate.isValid()) continue;
        const SearchKey<5> key{p.account, p.docnum, trimmed(p.reference), ordered(p.doctype), ordered(p.trandt.number)};
        if (key != previous) {
            previous = key;
            const auto hit = items.find(key);
            previousFound = hit != items.end();
            if (previousFound && textOf(rows[hit->second], prefix + "leas").isEmpty()) {
                const Record& item = rows[hit->second];
                due = Day::of(dateOf(item, prefix + "due"));
                discountDate = payables ? Day::of(dateOf(item, "apddt")) : Day();
                discount = payables ? Amount::of(numberOf(item, "apdsc")) : Amount();
                heldFor = p.invId;
            }
        }
        // Values found for one invoice are never handed to another.
        if (!previousFound && p.invId != heldFor) {
            due = discountDate = Day();
            discount = Amount();
            heldFor = 0;
        }
        p.disAmt = discount;
        if (due.isValid()) {
            p.dueDate = due;
            p.disDate = discountDate;
            say("Getting Due Dates again... " + text(p.docnum));
        }
    }
}

void Steps::offsetLinks()
{
    say("Assigning ID numbers...");
    const std::vector<Id>& rank = texts.ranks();
    const std::vector<int> order = orderOf<6>(tran.size(), [&](int i) {
        const Posting& p = tran[i];
        return SearchKey<6>{ordered(p.invId), rank[p.typ],      rank[p.reference],
                            rank[p.docnum],   rank[p.dateText], ordered(p.doctype)};
    });
    size_t documentStart = 0;
    for (size_t at = 0; at < order.size(); ++at) {
        Posting& p = tran[order[at]];
        if (at == 0 || tran[order[at - 1]].invId != p.invId) documentStart = at;
        if (p.isOffset && p.doctype < 3) {
            for (size_t i = documentStart; i < order.size() && tran[order[i]].invId == p.invId; ++i) {
                if (tran[order[i]].doctype >= 3) break;
                tran[order[i]].offsetId = p.tranId;
            }
            p.offsetId = 0;
        } else if (p.isOffset) {
            const auto partner = [&](size_t i) {
                return tran[order[i]].doctype == p.doctype && tran[order[i]].invId == p.invId;
            };
            if (at + 1 < order.size() && partner(at + 1))
                tran[order[at + 1]].offsetId = p.tranId;
            else if (at > 0 && partner(at - 1))
                tran[order[at - 1]].offsetId = p.tranId;
            else
                p.offsetId = -1;
        } else if (view(p.account).startsWith('1') && view(p.account).toInt() <= 11299 && !bankRows.empty()) {
            const QString check = view(p.chknum).trimmed().toString();
            const Id padded = check.isEmpty() ? 0 : known(padCheckNum(check));
            if (padded == TextPool::none) continue;
            const auto hit =
                bankRows.find(SearchKey<5>{p.comp, p.account, p.reference, padded, ordered(p.trandt.number)});
            if (hit != bankRows.end()) bankLinks[static_cast<std::size_t>(hit->second)] = p.tranId;
        }
    }
}

/// A/P and A/R documents without a row on their control account are of the general ledger.
void Steps::documentsWithoutOffset()
{
    const auto isDocument = [&](const Posting& p) { return p.typ == V || p.typ == C || p.typ == O; };
    std::unordered_map<int, bool> hasOffset;
    for (const Posting& p : tran)
        if (isDocument(p)) hasOffset[p.invId] = hasOffset[p.invId] || p.isOffset;
    for (Posting& p : tran) {
        if (!isDocument(p)) continue;
        const auto found = hasOffset.find(p.invId);
        if (found != hasOffset.end() && !found->second) {
            p.tranCode = GL;
            p.tranCode1 = 0;
        }
    }
}

}  // namespace talvo::conversion
