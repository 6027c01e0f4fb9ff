#include "books/upkeep/conversion/conversion.h"

#include "base/codes.h"
#include "base/paths.h"
#include "books/mods/m_expand.h"
#include "books/upkeep/conversion/converted_figures.h"
#include "books/upkeep/conversion/earlier_tables.h"
#include "books/upkeep/conversion/earlier_upgrade.h"
#include "books/upkeep/conversion/folder_moves.h"
#include "books/upkeep/conversion/text_pool.h"
#include "books/upkeep/repairs/data_helpers.h"
#include "books/upkeep/table_files.h"
#include "catalogue/bank.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/nextkey.h"
#include "catalogue/payhrs.h"
#include "catalogue/rtran.h"
#include "catalogue/tran.h"
#include "data/row_reader.h"
#include "data/session.h"
#include "xbase/directory.h"
#include "xbase/file.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace talvo {

using earlier::accountOf;
using earlier::companyOf;
using earlier::dateOf;
using earlier::numberOf;
using earlier::textOf;

namespace {

const QString payablesAccount = "21000";
const QString receivablesAccount = "11300";

enum Code { AP = 1, AR = 2, GL = 3, Payroll = 5 };

using Id = TextPool::Id;

/// A day as its Julian number, 0 for none: what a posting keeps of a date.
struct Day {
    int number = 0;

    static Day of(const QDate& date) { return {date.isValid() ? static_cast<int>(date.toJulianDay()) : 0}; }
    QDate date() const { return number ? QDate::fromJulianDay(number) : QDate(); }
    bool isValid() const { return number != 0; }
    friend auto operator<=>(Day, Day) = default;
};

/// An amount in ten-thousandths, which holds the amounts of the earlier tables exactly.
struct Amount {
    std::int64_t units = 0;

    static Amount of(const Decimal& number) { return {static_cast<std::int64_t>(number.round(4).units())}; }
    /// With two decimals when it has no more, as the earlier tables' amounts are read.
    Decimal decimal() const
    {
        return units % 100 == 0 ? Decimal::fromUnits(units / 100, 2) : Decimal::fromUnits(units, 4);
    }
    /// In cents, rounded half away from zero, as its text with two decimals shows it.
    std::int64_t cents() const { return (units >= 0 ? units + 50 : units - 50) / 100; }
    Amount abs() const { return {units < 0 ? -units : units}; }
    bool isZero() const { return units == 0; }
    friend bool operator==(Amount, Amount) = default;
};

/// Where a posting of the earlier edition came from.
enum class Source : std::uint8_t { Made, Current, History, LifeToDate };

/// One posting row as the conversion builds it: texts by their number in the conversion's pool. A row read from the
/// earlier tables keeps its table and row number, and the columns that the conversion does not touch are read back
/// from there when the row is written.
struct Posting {
    Id comp = 0, account = 0, combined = 0, reference = 0, typ = 0, docnum = 0, cd = 0, lease = 0, chknum = 0, desc = 0,
       dateText = 0, fromytd = 0;
    int recno = 0;
    Source source = Source::Made;
    bool blankType = false, isOffset = false, fromtran = false, moddocnum = false;
    bool unshared = false;  ///< Its company's and working interest's shares are unknown (-1).
    std::int8_t misc = 0, opupd = 1;
    int doctype = 0;
    Day trandt, proddt, invDate, dueDate, disDate;
    Amount amount, disAmt;
    int tranId = 0, invId = 0, offsetId = 0, tranCode = 0, tranCode1 = 0;
};

/// A search key of numbers: texts by their number, the rest as they are.
template <std::size_t N>
using SearchKey = std::array<std::uint32_t, N>;

struct KeyHash {
    template <std::size_t N>
    std::size_t operator()(const SearchKey<N>& key) const
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (const std::uint32_t part : key) hash = (hash ^ part) * 0x100000001B3ull + (hash >> 29);
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};

template <std::size_t N, class Value>
using KeyMap = std::unordered_map<SearchKey<N>, Value, KeyHash>;

/// A signed number as an unsigned one of the same order.
std::uint32_t ordered(int number)
{
    return static_cast<std::uint32_t>(number) ^ 0x80000000u;
}

std::uint32_t low(std::int64_t number)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number));
}

std::uint32_t high(std::int64_t number)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) >> 32);
}

/// The values that one part of many keys takes, each numbered by its place among them, which keeps their order.
class PartValues {
public:
    void widen(std::uint32_t value)
    {
        lowest_ = std::min(lowest_, value);
        highest_ = std::max(highest_, value);
    }

    /// Once the range is known.
    void prepare()
    {
        if (lowest_ > highest_) return;
        const std::uint64_t range = std::uint64_t(highest_) - lowest_ + 1;
        if (range <= bitsRange) present_.assign((range + 63) / 64, 0);
    }

    void note(std::uint32_t value)
    {
        if (present_.empty())
            values_.push_back(value);
        else
            present_[(value - lowest_) / 64] |= std::uint64_t(1) << ((value - lowest_) % 64);
    }

    /// Once every value is noted: the bits that a value's number needs.
    int number()
    {
        std::uint32_t distinct = 0;
        if (present_.empty()) {
            std::sort(values_.begin(), values_.end());
            values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
            distinct = static_cast<std::uint32_t>(values_.size());
        } else {
            before_.resize(present_.size());
            for (std::size_t word = 0; word < present_.size(); ++word) {
                before_[word] = distinct;
                distinct += static_cast<std::uint32_t>(std::popcount(present_[word]));
            }
        }
        return distinct > 1 ? std::bit_width(distinct - 1) : 0;
    }

    std::uint32_t numberOf(std::uint32_t value) const
    {
        if (present_.empty())
            return static_cast<std::uint32_t>(std::lower_bound(values_.begin(), values_.end(), value) -
                                              values_.begin());
        const std::uint32_t at = value - lowest_;
        const std::uint64_t below = present_[at / 64] & ((std::uint64_t(1) << (at % 64)) - 1);
        return before_[at / 64] + static_cast<std::uint32_t>(std::popcount(below));
    }

private:
    static constexpr std::uint64_t bitsRange = std::uint64_t(1) << 25;
    std::uint32_t lowest_ = std::numeric_limits<std::uint32_t>::max(), highest_ = 0;
    std::vector<std::uint64_t> present_;  ///< A bit for each value of the range, when it is not too wide.
    std::vector<std::uint32_t> before_;   ///< Of each word of bits, the values before it.
    std::vector<std::uint32_t> values_;   ///< Else the values, sorted once all are noted.
};

/// The numbers 0..count-1 in the order of their keys, and of themselves where keys are equal: a stable sort, as the
/// rows of an index are in record order where their keys are equal. With each part numbered among its values, the
/// keys of the conversion's sorts fit in one word, which a radix sort orders in a few passes over the rows.
template <std::size_t N, class KeyOf>
std::vector<int> orderOf(std::size_t count, KeyOf keyOf)
{
    std::array<PartValues, N> parts;
    for (std::size_t i = 0; i < count; ++i) {
        const SearchKey<N> key = keyOf(static_cast<int>(i));
        for (std::size_t part = 0; part < N; ++part) parts[part].widen(key[part]);
    }
    for (PartValues& part : parts) part.prepare();
    for (std::size_t i = 0; i < count; ++i) {
        const SearchKey<N> key = keyOf(static_cast<int>(i));
        for (std::size_t part = 0; part < N; ++part) parts[part].note(key[part]);
    }
    std::array<int, N> widths{};
    for (std::size_t part = 0; part < N; ++part) widths[part] = parts[part].number();
    const int bits = std::accumulate(widths.begin(), widths.end(), 0);

    std::vector<int> order(count);
    if (bits > 64) {
        struct Entry {
            SearchKey<N> key;
            int index;
        };
        std::vector<Entry> entries(count);
        for (std::size_t i = 0; i < count; ++i) entries[i] = {keyOf(static_cast<int>(i)), static_cast<int>(i)};
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
        for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].index;
        return order;
    }
    struct Entry {
        std::uint64_t key;
        int index;
    };
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SearchKey<N> key = keyOf(static_cast<int>(i));
        std::uint64_t packed = 0;
        for (std::size_t part = 0; part < N; ++part)
            if (widths[part] > 0) packed = (packed << widths[part]) | parts[part].numberOf(key[part]);
        entries[i] = {packed, static_cast<int>(i)};
    }
    parts = {};
    // Least significant digit first: each pass keeps the order of the one before where its digits are equal.
    constexpr int digitBits = 11;
    std::vector<Entry> moved(count);
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::array<std::size_t, (1 << digitBits) + 1> start{};
        const auto digit = [shift](const Entry& entry) { return (entry.key >> shift) & ((1u << digitBits) - 1); };
        for (const Entry& entry : entries) ++start[digit(entry) + 1];
        if (std::ranges::find(start, count) != start.end()) continue;  // One digit for all: nothing moves.
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const Entry& entry : entries) moved[start[digit(entry)]++] = entry;
        entries.swap(moved);
    }
    for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].index;
    return order;
}

struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
};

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

QString textAt(const Record& row, const Field* field)
{
    return field ? row.value(*field).text() : QString();
}

bool isBlankAt(const Record& row, const Field* field)
{
    return !field || row.bytes(*field).find_first_not_of(' ') == std::string_view::npos;
}

Decimal numberAt(const Record& row, const Field* field)
{
    if (isBlankAt(row, field)) return {};
    if (field->isNumber()) return row.number(*field);
    return Decimal::parse(row.text(*field).trimmed().toStdString()).value_or(Decimal());
}

QString lineSide(bool payables, int doctype, bool credit)
{
    const bool debit = payables ? (doctype == 0 || doctype == 3) : !(doctype <= 2 || doctype == 6);
    return (debit != credit) ? "D" : "C";
}

std::vector<Record> readAll(const Directory& directory, const QString& table)
{
    std::vector<Record> rows;
    if (!existsIn(directory.path(), table + ".DBF")) return rows;
    const Table opened = directory.open(table + ".DBF", Access::Exclusive);
    rows.reserve(static_cast<size_t>(opened.count()));
    opened.scan([&](const Record& row) { rows.push_back(row); });
    return rows;
}

/// Makes `table` anew with `schema` and `rows`, replacing the old file and its index.
void replaceTable(const Directory& directory, const QString& table, const Schema& schema,
                  const std::vector<Record>& rows)
{
    const QString file = table + ".DBF";
    if (directory.exists(file)) directory.remove(file);
    Table made = directory.create(file, schema);
    Transaction writing(directory);
    for (const Record& row : rows) made.append(row);
    writing.commit();
}

/// `schema` with the columns of `old` that it lacks at its end.
Schema withOldColumns(const Schema& schema, const Schema& old)
{
    std::vector<Field> more;
    for (const Field& field : old.fields())
        if (!schema.find(field.qname()) && field.type != FieldType::Memo) more.push_back(field);
    return schema.with(more);
}

/// Copies the old row's values into `row` by name where the types agree.
void carry(const Record& old, Record& row)
{
    for (const Field& field : old.schema().fields()) {
        const Field* target = row.schema().find(field.qname());
        if (!target || field.type == FieldType::Memo) continue;
        if (target->isText() && field.isText())
            row.setValue(*target, old.text(field));
        else if (target->isNumber() && field.isNumber() && !earlier::isBlank(old, field.qname()))
            row.setValue(*target, old.number(field));
        else if (target->type == FieldType::Logical && field.type == FieldType::Logical)
            row.setValue(*target, old.logical(field));
        else if (target->type == FieldType::Date)
            row.setValue(*target, dateOf(old, field.qname()));
    }
}

/// A rewrite of a master table in place: text dates made dates, columns added and filled, an account cut.
struct Retyping {
    QStringList dates;
    std::vector<Field> added;
    QString account;  ///< A combined account cut to its five digits after the fill.
    std::function<void(const Record& old, Record& row)> fill;
};

void retype(const Directory& directory, const QString& file, const Retyping& how)
{
    Table table = directory.open(file, Access::Exclusive);
    const Schema old = table.schema();
    std::vector<Field> fields;
    for (const Field& field : old.fields()) {
        if (how.dates.contains(field.qname()) && field.type != FieldType::Date)
            fields.emplace_back(field.qname(), FieldType::Date, 8);
        else if (field.qname() == how.account)
            fields.emplace_back(field.qname(), FieldType::Character, 5);
        else
            fields.push_back(field);
    }
    for (const Field& field : how.added)
        if (!old.find(field.qname())) fields.push_back(field);
    table.restructureWith(Schema(fields), {{},
                                           [&](const Record& before, Record& row) {
                                               for (const QString& date : how.dates)
                                                   if (row.schema().find(QString(date)))
                                                       row.setValue(date, dateOf(before, date));
                                               if (!how.account.isEmpty())
                                                   row.setValue(how.account, accountOf(textOf(before, how.account)));
                                               if (how.fill) how.fill(before, row);
                                           },
                                           false});
}

}  // namespace

/// The steps of one conversion, on the work folder's tables.
struct Conversion::Steps {
    DataSession& session;
    const ConversionAccounts& accounts;
    Directory directory;
    std::map<QString, int> keys;  ///< The next key of each numbered table.
    TextPool texts;
    std::vector<Posting> tran;
    std::vector<Posting> apHistory, arHistory;
    std::map<QString, std::pair<QDate, QDate>> glmhedDates;  ///< Each company's `convytd` and `lstyrclose`.
    std::vector<int> bankLinks;  ///< The posting that each bank row was found for, or `noLink`.
    KeyMap<5, int> bankRows;     ///< The first bank row of each company, account, reference, check and date.
    std::vector<int> dayOfText;  ///< Of each text number, its date's number plus one once read, else 0.

    static constexpr int noLink = std::numeric_limits<int>::min();

    // Texts that the steps compare with.
    const Id D = texts.add(u"D"), C = texts.add(u"C"), V = texts.add(u"V"), O = texts.add(u"O"), E = texts.add(u"E"),
             N = texts.add(u"N"), X = texts.add(u"X"), Y = texts.add(u"Y"), payables = texts.add(payablesAccount),
             receivables = texts.add(receivablesAccount);

    int newKey(const QString& table) { return keys.try_emplace(table, 1).first->second++; }

    void say(const QString& text) { session.progress().say({}, text); }

    Id add(const QString& text) { return texts.add(text); }
    Id trimmed(Id id) { return texts.trimmed(id); }
    /// The number of a text that rows of the earlier tables are looked up by: `none` when no posting can have it.
    Id known(const QString& text) const { return texts.find(text); }
    Id knownTrimmed(const QString& text) const { return texts.find(QStringView(text).trimmed()); }
    QString text(Id id) const { return texts.text(id); }
    QStringView view(Id id) const { return texts.view(id); }

    /// The date of a text of the earlier edition, "MM/DD/YYYY", read once for each text.
    Day dayOf(Id trimmedText)
    {
        if (dayOfText.size() <= trimmedText) dayOfText.resize(texts.size() + 1024, 0);
        int& known = dayOfText[trimmedText];
        if (!known) known = Day::of(earlier::dateOf(text(trimmedText))).number + 1;
        return {known - 1};
    }

    Day dayAt(const Record& row, const Field* field)
    {
        if (!field) return {};
        if (field->type == FieldType::Date) return Day::of(row.date(*field));
        return dayOf(trimmed(textIdAt(row, field)));
    }

    /// The number of a column's text as `textAt` reads it; plain ASCII is looked up by its stored bytes.
    Id textIdAt(const Record& row, const Field* field)
    {
        if (field && field->type == FieldType::Character && field->slot < 0) {
            std::string_view stored = row.bytes(*field);
            stored = stored.substr(0, stored.find_last_not_of(' ') + 1);
            if (std::ranges::all_of(stored, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                return texts.addAscii(stored);
        }
        return add(textAt(row, field));
    }

    /// A row made from a register or an open item.
    Posting written(const QString& comp, const QString& reference, const QString& account, int doctype,
                    const QString& docnum, const Decimal& amount, const QString& typ, int tranCode, int tranCode1)
    {
        Posting row;
        row.comp = add(comp);
        row.reference = add(reference);
        row.account = add(account);
        row.combined = add(account + comp);
        row.doctype = doctype;
        row.docnum = add(docnum.trimmed());
        row.amount = Amount::of(amount.abs());
        row.typ = add(typ);
        row.tranCode = tranCode;
        row.tranCode1 = tranCode1;
        row.opupd = 1;
        return row;
    }

    // The bank register.

    static Schema bankSchema(const Table& old)
    {
        return old.count() == 0 ? bank::table.schema() : withOldColumns(bank::table.schema(), old.schema());
    }

    /// Only the bank rows' keys are kept: the rows are converted again as they are written.
    void convertBank()
    {
        say("Converting bank register...");
        if (!existsIn(directory.path(), "BANK.DBF")) return;
        const Table old = directory.open("BANK.DBF", Access::Exclusive);
        const BankLayout layout(old.schema(), bankSchema(old));
        int index = 0;
        old.scan([&](const Record& row) {
            const Record converted = bankRow(row, layout, newKey("BANK"));
            bankRows.try_emplace(SearchKey<5>{add(converted[bank::comp]), add(converted[bank::glnum]),
                                              add(converted[bank::reference]), add(converted[bank::chknum]),
                                              ordered(Day::of(converted[bank::trandt]).number)},
                                 index++);
        });
        bankLinks.assign(static_cast<std::size_t>(index), noLink);
    }

    void writeBank()
    {
        if (!existsIn(directory.path(), "BANK.DBF")) {
            replaceTable(directory, "BANK", bank::table.schema(), {});
            return;
        }
        const Table old = directory.open("BANK.DBF", Access::Exclusive);
        const Schema schema = bankSchema(old);
        const BankLayout layout(old.schema(), schema);
        directory.write("BANK.DBF", schema, [&](const Table::Visitor& add) {
            int index = 0;
            old.scan([&](const Record& row) {
                Record converted = bankRow(row, layout, index + 1);
                if (bankLinks[static_cast<std::size_t>(index)] != noLink)
                    converted.set(bank::b_fk_tran, bankLinks[static_cast<std::size_t>(index)]);
                add(converted);
                ++index;
            });
        });
    }

    // The postings.

    /// The columns of a table of postings that the conversion reads.
    struct PostingColumns : Columns {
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

    Posting posting(const Record& row, PostingColumns& columns, Source source, bool fromTran, Id fromytd)
    {
        enum { Glnum, Reference, Typ, Docnum, Doctype, Cd, Amount_, Lease, Chknum, Trandt, Proddt };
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
                return Made{Amount::of(numberAt(row, field)).units, isBlankAt(row, field),
                            numberAt(row, field).toInt()};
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
        return p;
    }

    /// The tables of postings, in the order of `Source`.
    static QString sourceTable(Source source)
    {
        switch (source) {
        case Source::Current: return "TRAN";
        case Source::History: return "YTDTRAN";
        case Source::LifeToDate: return "TRAN_LTD";
        case Source::Made: break;
        }
        return {};
    }

    int rowsIn(const QString& table) const
    {
        return existsIn(directory.path(), table + ".DBF") ? directory.open(table + ".DBF").count() : 0;
    }

    /// Room for every posting that the steps can make, so that the rows are never moved while they grow.
    void reserveRoom()
    {
        std::size_t room = 0;
        for (const char* table : {"TRAN", "YTDTRAN", "TRAN_LTD"}) room += static_cast<std::size_t>(rowsIn(table));
        for (const char* table : {"APDET", "ARDET"}) room += 2 * static_cast<std::size_t>(rowsIn(table));
        room += 26 * static_cast<std::size_t>(rowsIn("QTRYTD"));
        tran.reserve(room);
    }

    void readPostings(const QString& table, Source source, bool fromTran, Id fromytd,
                      const std::function<bool(const Record&)>& keep = {})
    {
        if (!existsIn(directory.path(), table + ".DBF")) return;
        const Table opened = directory.open(table + ".DBF", Access::Exclusive);
        PostingColumns columns(opened.schema());
        opened.scan([&](const Record& row) {
            if (!keep || keep(row)) tran.push_back(posting(row, columns, source, fromTran, fromytd));
        });
    }

    void convertTran()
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

    /// The first of the first `count` postings for each of the keys `wanted`, -1 for a key that none has.
    template <std::size_t N, class KeyOf>
    void findFirst(KeyMap<N, int>& wanted, KeyOf keyOf, std::size_t count)
    {
        if (wanted.empty()) return;
        for (std::size_t i = 0; i < count; ++i) {
            const auto found = wanted.find(keyOf(tran[i]));
            if (found != wanted.end() && found->second < 0) found->second = static_cast<int>(i);
        }
    }

    /// The key of the detail searches: combined account, reference, number, unit, side, type and amount in cents.
    SearchKey<8> detailKey(Posting& p, bool withUnit)
    {
        return {
            trimmed(p.combined), trimmed(p.reference),  trimmed(p.docnum),     withUnit ? trimmed(p.lease) : 0, p.cd,
            ordered(p.doctype),  low(p.amount.cents()), high(p.amount.cents())};
    }

    /// The same key for a row of an earlier table; none when no posting can have it.
    std::optional<SearchKey<8>> detailKey(const QString& combined, const QString& reference, const QString& docnum,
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

    void invoiceDates(const QString& table, bool payables)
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
            const auto key = type == 0 ? detailKey(textOf(row, "rglno"), textOf(row, referenceColumn), number,
                                                   textOf(row, "runit"), side, 0, cents)
                                       : detailKey(textOf(row, "rglno"), textOf(row, referenceColumn), number, {}, side,
                                                   type, cents);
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

    void dueDates(const QString& table, bool payables)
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

    void dueDatesAgain(const QString& table, bool payables)
    {
        const std::vector<Record> rows = readAll(directory, table);
        const QString prefix = payables ? "ap" : "ar";
        KeyMap<5, int> items;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const Record& row = rows[i];
            const SearchKey<5> key{known(accountOf(textOf(row, prefix + "glnum"))),
                                   known(textOf(row, prefix + "inv").trimmed()),
                                   known(textOf(row, payables ? "apven" : "arcus").trimmed()),
                                   ordered(numberOf(row, prefix + "typ").toInt()),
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
            const SearchKey<5> key{p.account, p.docnum, trimmed(p.reference), ordered(p.doctype),
                                   ordered(p.trandt.number)};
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

    void offsetLinks()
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
    void documentsWithoutOffset()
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

    // The registers and open items.

    /// The search of the register and open-item steps: company, reference, number, account, date and type.
    SearchKey<6> searchKey(Posting& p, bool withAccount = true)
    {
        return {p.comp,
                trimmed(p.reference),
                trimmed(p.docnum),
                withAccount ? p.account : 0,
                ordered(p.trandt.number),
                ordered(p.doctype)};
    }

    std::optional<SearchKey<6>> searchKey(const QString& comp, const QString& reference, const QString& docnum,
                                          const QString& account, const QDate& date, int doctype) const
    {
        const SearchKey<6> key{known(comp),    knownTrimmed(reference),       knownTrimmed(docnum),
                               known(account), ordered(Day::of(date).number), ordered(doctype)};
        if (std::find(key.begin(), key.begin() + 4, TextPool::none) != key.begin() + 4) return std::nullopt;
        return key;
    }

    /// The document key of the register steps: company, reference and number.
    SearchKey<3> documentKey(Posting& p) { return {p.comp, trimmed(p.reference), trimmed(p.docnum)}; }

    std::optional<SearchKey<3>> documentKey(const QString& comp, const QString& reference, const QString& docnum) const
    {
        const SearchKey<3> key{known(comp), knownTrimmed(reference), knownTrimmed(docnum)};
        if (std::find(key.begin(), key.end(), TextPool::none) != key.end()) return std::nullopt;
        return key;
    }

    /// Whether `key` is among the first postings' keys that `found` was filled with.
    template <std::size_t N>
    static int foundIn(const KeyMap<N, int>& found, const std::optional<SearchKey<N>>& key)
    {
        if (!key) return -1;
        const auto hit = found.find(*key);
        return hit == found.end() ? -1 : hit->second;
    }

    /// The customers' kinds, by company and number.
    std::unordered_map<QString, QString> customerKinds() const
    {
        std::unordered_map<QString, QString> kinds;
        for (const Record& row : readAll(directory, "CUST"))
            kinds.try_emplace(textOf(row, "comp") + '\x1f' + textOf(row, "number"), textOf(row, "code"));
        return kinds;
    }

    struct Family {
        bool payables;
        QString prefix;     ///< Of the open items' columns.
        QString reference;  ///< The vendor's or customer's column.
        QString control;
    };

    /// The document of the first posting of each of the `wanted` companies, references and numbers that is an
    /// invoice line, or any line; 0 where none is.
    KeyMap<3, int> invoiceIds(const std::vector<std::optional<SearchKey<3>>>& wanted, bool invoicesOnly)
    {
        KeyMap<3, int> ids;
        for (const auto& key : wanted)
            if (key) ids.try_emplace(*key, -1);
        findFirst(
            ids,
            [&](Posting& p) { return !invoicesOnly || p.doctype == 0 ? documentKey(p) : SearchKey<3>{TextPool::none}; },
            tran.size());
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
    int writePair(std::vector<Posting>& into, Posting line, const Family& family, bool credit, int invId,
                  const Decimal& offsetDiscount = {})
    {
        line.cd = lineSide(family.payables, line.doctype, credit) == "D" ? D : C;
        line.tranId = newKey("TRAN");
        line.invId = invId ? invId : line.tranId;
        Posting offset = line;
        offset.account = add(family.control);
        offset.combined = add(family.control + text(line.comp));
        offset.isOffset = true;
        offset.lease = 0;
        offset.cd = line.cd == D ? C : D;
        offset.disAmt = Amount::of(offsetDiscount);
        offset.tranId = newKey("TRAN");
        const int id = line.tranId;
        into.push_back(line);
        into.push_back(offset);
        return id;
    }

    /// Sorts `rows` by `keyOf`, stably, reading each row's key once.
    template <class KeyOf>
    static void sortRows(std::vector<Record>& rows, KeyOf keyOf)
    {
        using SortKey = decltype(keyOf(rows.front()));
        std::vector<std::pair<SortKey, int>> keyed;
        keyed.reserve(rows.size());
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) keyed.emplace_back(keyOf(rows[i]), i);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Record> sorted;
        sorted.reserve(rows.size());
        for (const auto& entry : keyed) sorted.push_back(rows[static_cast<std::size_t>(entry.second)]);
        rows = std::move(sorted);
    }

    /// The first of the first `count` postings with each of `wanted`'s search keys.
    KeyMap<6, int> firstPostings(const std::vector<std::optional<SearchKey<6>>>& wanted, bool withAccount,
                                 std::size_t count)
    {
        KeyMap<6, int> found;
        for (const auto& key : wanted)
            if (key) found.try_emplace(*key, -1);
        findFirst(
            found, [&](Posting& p) { return searchKey(p, withAccount); }, count);
        return found;
    }

    QString kindOf(const Family& family, const std::unordered_map<QString, QString>& kinds, const QString& comp,
                   const QString& reference) const
    {
        if (family.payables) return "V";
        const auto found = kinds.find(comp + '\x1f' + reference);
        return found != kinds.end() ? found->second : QString("X");
    }

    enum class Step { RegisterInvoices, RegisterOthers, OpenInvoices, OpenOthers };
    /// What the user reads while a register or open-item step puts its rows in order, and while it writes them.
    static std::pair<const char*, const char*> textsOf(Step step, bool payables)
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

    /// The rows of `source` that have no posting, as one document per run of one key.
    void registerInvoices(const QString& source, const Family& family, std::vector<Posting>& history,
                          const std::unordered_map<QString, QString>& kinds)
    {
        const auto [selecting, scanning] = textsOf(Step::RegisterInvoices, family.payables);
        say(selecting);
        std::vector<Record> rows = readAll(directory, source);
        std::erase_if(rows, [](const Record& row) {
            return numberOf(row, "rtype").toInt() != 0 || textOf(row, "rinv").isEmpty();
        });
        const auto runKey = [&](const Record& row) {
            const QString combined = textOf(row, "rglno");
            return companyOf(combined) + '\x1f' + textOf(row, family.reference).trimmed() + '\x1f' +
                   textOf(row, "rinv").trimmed() + '\x1f' + accountOf(combined) + '\x1f' +
                   QString::number(Day::of(dateOf(row, "trandt")).number);
        };
        sortRows(rows, [&](const Record& row) {
            return std::make_tuple(textOf(row, "rcomp"), textOf(row, family.reference), textOf(row, "rinv"),
                                   textOf(row, "rglno"), Day::of(dateOf(row, "trandt")).number);
        });
        say(scanning);
        if (rows.empty()) return;
        std::vector<std::optional<SearchKey<6>>> keysOfRows;
        for (const Record& row : rows) {
            const QString combined = textOf(row, "rglno");
            keysOfRows.push_back(searchKey(companyOf(combined), textOf(row, family.reference), textOf(row, "rinv"),
                                           accountOf(combined), dateOf(row, "trandt"), 0));
        }
        const KeyMap<6, int> postings = firstPostings(keysOfRows, true, tran.size());
        for (size_t at = 0; at < rows.size();) {
            const QString run = runKey(rows[at]);
            size_t end = at;
            while (end < rows.size() && runKey(rows[end]) == run) ++end;
            if (foundIn(postings, keysOfRows[at]) >= 0) {
                at = end;
                continue;
            }
            const bool credit = earlier::isCreditInvoice(textOf(rows[at], "rinv"), family.payables);
            Decimal sum;
            int invId = 0;
            const QString comp = companyOf(textOf(rows[at], "rglno"));
            const QString kind = kindOf(family, kinds, comp, textOf(rows[at], "rcus"));
            for (size_t i = at; i < end; ++i) {
                const Record& row = rows[i];
                Posting line = written(comp, textOf(row, family.reference), accountOf(textOf(row, "rglno")), 0,
                                       textOf(row, "rinv"), numberOf(row, "ramt"), kind, family.payables ? AP : AR,
                                       family.payables ? 999916 : 999923);
                line.trandt = line.invDate = Day::of(dateOf(row, "trandt"));
                if (!family.payables) line.dueDate = Day::of(dateOf(row, "rdate"));
                if (family.payables) {
                    line.dueDate = line.disDate = Day::of(QDate(1900, 1, 1));
                    line.desc = add(textOf(row, "rdesc"));
                }
                line.lease = add(textOf(row, "runit"));
                line.cd = lineSide(family.payables, 0, credit) == "D" ? D : C;
                line.tranId = newKey("TRAN");
                if (!invId) invId = line.tranId;
                line.invId = invId;
                sum += numberOf(row, "ramt");
                history.push_back(line);
            }
            Posting offset = history.back();
            offset.account = add(family.control);
            offset.combined = add(family.control + comp);
            offset.isOffset = true;
            offset.lease = 0;
            offset.amount = Amount::of(sum.abs());
            offset.cd = offset.cd == D ? C : D;
            offset.tranId = newKey("TRAN");
            history.push_back(offset);
            at = end;
        }
    }

    void registerOthers(const QString& source, const Family& family, std::vector<Posting>& history,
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
            const QString account =
                (family.payables && (type == 8 || type == 9)) ? payablesAccount : accountOf(combined);
            keysOfRows.push_back(searchKey(comp, textOf(row, family.reference), textOf(row, "rinv"), account,
                                           dateOf(row, "trandt"), type));
            documents.push_back(documentKey(comp, textOf(row, family.reference), textOf(row, "rinv")));
        }
        const KeyMap<6, int> postings = firstPostings(keysOfRows, true, tran.size());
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
            writePair(history, line, family, credit, invoice != invoices.end() ? invoice->second : -1);
            if (!family.payables) history[history.size() - 2].offsetId = history.back().tranId;
        }
    }

    /// An open item's combined account, company, vendor or customer, and number.
    static std::array<QString, 4> openItem(const Record& row, const Family& family)
    {
        const QString combined = textOf(row, family.prefix + "glnum");
        return {combined, companyOf(combined), textOf(row, family.reference), textOf(row, family.prefix + "inv")};
    }

    void openInvoices(const Family& family, const std::unordered_map<QString, QString>& kinds)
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
        std::vector<std::optional<SearchKey<6>>> wanted;
        std::vector<std::optional<SearchKey<3>>> documents;
        for (const Record& row : rows) {
            const auto [combined, comp, reference, number] = openItem(row, family);
            const QDate date = dateOf(row, p + "trandt");
            wanted.push_back(searchKey(comp, reference, number, accountOf(combined), date, 0));
            if (!family.payables && accountOf(combined) == accounts.jibOffset) {
                wanted.push_back(searchKey(comp, reference, number, accounts.revenueOffset, date, 0));
                wanted.push_back(searchKey(comp, reference, number, accounts.jibOffset, date, 0));
            }
            documents.push_back(documentKey(comp, reference, number));
        }
        const KeyMap<6, int> postings = firstPostings(wanted, true, before);
        KeyMap<3, int> invoices = invoiceIds(documents, false);
        std::unordered_set<int> opened;  // The documents found open, whose rows are marked so afterwards.
        for (const Record& row : rows) {
            const auto [combined, comp, reference, number] = openItem(row, family);
            const QDate date = dateOf(row, p + "trandt");
            if (!family.payables && accountOf(combined) == accounts.jibOffset) {
                int hit = foundIn(postings, searchKey(comp, reference, number, accounts.revenueOffset, date, 0));
                if (hit < 0) hit = foundIn(postings, searchKey(comp, reference, number, accounts.jibOffset, date, 0));
                if (hit >= 0) {
                    Posting& found = tran[static_cast<std::size_t>(hit)];
                    found.dueDate = Day::of(dateOf(row, "ardue"));
                    if (!found.invDate.isValid()) found.invDate = Day::of(dateOf(row, "ardat"));
                    opened.insert(found.invId);
                    continue;
                }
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
            writePair(tran, line, family, earlier::isCreditInvoice(number, family.payables),
                      invoice != invoices.end() ? invoice->second : 0);
            invoices.try_emplace(document, tran[tran.size() - 2].invId);
        }
        if (opened.empty()) return;
        for (std::size_t i = 0; i < before; ++i)
            if (opened.contains(tran[i].invId)) tran[i].fromytd = N;
    }

    void openOthers(const Family& family, const std::unordered_map<QString, QString>& kinds)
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
        const QString dateColumn = family.payables ? "aptrandt" : "ardat";
        const std::size_t before = tran.size();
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
        const KeyMap<3, int> invoices = invoiceIds(documents, true);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const auto [combined, comp, reference, number] = openItem(row, family);
            const int type = numberOf(row, p + "typ").toInt();
            const QDate date = dateOf(row, dateColumn);
            if (!family.payables && type == 5 && textOf(row, "ardue").startsWith("RV")) {
                const int hit =
                    foundIn(withAccount, searchKey(comp, reference, number, accounts.revenueOffset, date, type));
                if (hit >= 0 || numberOf(row, "arbal").isZero()) continue;
            }
            const int hit = family.payables ? foundIn(postings, plain[i]) : foundIn(withAccount, withAccounts[2 * i]);
            if (hit >= 0) {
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

    void registersAndOpenItems()
    {
        const auto kinds = customerKinds();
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

    // Settling the documents.

    void checkTran()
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

    void checkInvoiceRegister()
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

    void payrollDocuments()
    {
        const std::vector<Id>& rank = texts.ranks();
        const std::vector<int> order = orderOf<3>(tran.size(), [&](int i) {
            const Posting& p = tran[i];
            return SearchKey<3>{rank[p.comp], rank[p.docnum], ordered(p.trandt.number)};
        });
        const Posting* first = nullptr;
        for (int index : order) {
            Posting& p = tran[index];
            if (!first || first->comp != p.comp || first->docnum != p.docnum || first->trandt != p.trandt) first = &p;
            if (p.typ == E && p.doctype == 9) {
                p.invId = first->tranId;
                p.tranCode = Payroll;
                p.isOffset = false;
            }
        }
    }

    struct SummaryColumn {
        const char* account;
        const char* side;
        const char* column;
        const char* description;
    };

    void payrollSummary()
    {
        say("Converting payroll...");
        const std::vector<Record> install = readAll(directory, "INSTALL");
        const Record settings = install.empty() ? Record() : install.front();
        static const SummaryColumn columns[] = {
            {"fedtaxgl", "C", "fedtax", "P/R Tot Federal Tax"},
            {"empficagl", "C", "empfica", "P/R Tot Employee FICA"},
            {"coficagl", "C", "comfica", "P/R Tot Employer FICA"},
            {"empmedgl", "C", "empmed", "P/R Tot Emp'ee Medicare"},
            {"comedgl", "C", "commed", "P/R Tot Emp'er Medicare"},
            {"ded1gl", "C", "ded1", "P/R Ded 1"},
            {"ded2gl", "C", "ded2", "P/R Ded 2"},
            {"ded3gl", "C", "ded3", "P/R Ded 3"},
            {"ded4gl", "C", "ded4", "P/R Ded 4"},
            {"spded1gl", "C", "spded1", "P/R Ded Sp1"},
            {"spded2gl", "C", "spded2", "P/R Ded Sp2"},
            {"dedreim1gl", "D", "reimbrs1", "P/R Ded Reimbursement"},
            {"dedpre1gl", "C", "dedpre1", "Ded Pre Tax1"},
        };
        const QDate today = session.today();
        const bool firstQuarter = today.month() <= 3;
        const QDate yearDate(firstQuarter ? today.year() - 1 : today.year(), 1, 1);
        QStringList payrollAccounts;
        for (const SummaryColumn& column : columns)
            if (settings.schema().find(QString(column.account)))
                payrollAccounts << accountOf(textOf(settings, column.account));
        std::unordered_set<Id> payrollAccountIds;
        for (const QString& account : payrollAccounts) payrollAccountIds.insert(add(account));
        for (Posting& p : tran) {
            if (p.typ != E || p.doctype != 9 || !p.trandt.isValid() || p.trandt.date().year() != today.year()) continue;
            const QStringView account = view(p.account);
            if ((account.startsWith('2') || account.startsWith('7')) && payrollAccountIds.contains(p.account)) {
                p.typ = X;
                p.tranCode = -1;
            }
        }
        std::unordered_map<QString, QString> lastUpdate;
        for (const Record& row : readAll(directory, "GLMHED"))
            lastUpdate.try_emplace(textOf(row, "compnum"), textOf(row, "payupd"));
        std::vector<Record> hours;
        const Schema hoursSchema = payhrs::table.schema();
        for (const Record& row : readAll(directory, "QTRYTD")) {
            const QString comp = textOf(row, "comp");
            const QString employee = textOf(row, "enumb");
            QDate quarterDate = today;
            if (const auto found = lastUpdate.find(comp); found != lastUpdate.end()) {
                const int month = found->second.left(2).toInt();
                if (firstQuarter) {
                    quarterDate = QDate(today.year() - 1, 1, 1).addMonths(month);
                } else {
                    quarterDate = QDate(today.year(), 1, 1).addMonths(month);
                    if (quarterDate.year() > today.year()) quarterDate = quarterDate.addYears(-1);
                }
            }
            for (const SummaryColumn& column : columns) {
                const QString account = accountOf(textOf(settings, column.account));
                const Decimal quarter = numberOf(row, QString("q") + column.column);
                const Decimal year = numberOf(row, QString("y") + column.column) - quarter;
                summaryRow(comp, employee, account, column.side, year, yearDate, QString("y") + column.description);
                summaryRow(comp, employee, account, column.side, quarter, quarterDate,
                           QString("q") + column.description);
            }
            static const char* figures[] = {"reghrs", "regpay", "ovrhrs", "ovrpay",   "vachrs",
                                            "vacpay", "holhrs", "holpay", "sichrs",   "sicpay",
                                            "totpay", "othpay", "netpay", "empfiwag", "empmewag"};
            for (const bool quarterRow : {false, true}) {
                Record made(hoursSchema);
                made.set(payhrs::comp, comp);
                made.set(payhrs::enumb, employee);
                made.set(payhrs::upd_date, quarterRow ? quarterDate : yearDate);
                for (const char* figure : figures) {
                    const Decimal quarter = numberOf(row, QString("q") + figure);
                    made.setValue(figure, quarterRow ? quarter : numberOf(row, QString("y") + figure) - quarter);
                }
                hours.push_back(made);
            }
        }
        replaceTable(directory, payhrs::table.name, hoursSchema, hours);
    }

    void summaryRow(const QString& comp, const QString& employee, const QString& account, const QString& side,
                    const Decimal& amount, const QDate& date, const QString& description)
    {
        if (amount.isZero()) return;
        Posting row = written(comp, employee, account, 9, {}, amount, "E", Payroll, 52);
        row.amount = Amount::of(amount);  // Signed: a year figure below the quarter's gives a negative row.
        row.cd = add(side);
        row.desc = add(description);
        row.trandt = row.proddt = Day::of(date);
        row.tranId = newKey("TRAN");
        tran.push_back(row);
    }

    /// Gathers the rows of each A/P or A/R invoice, of the kinds `codes`, under the id of its first credit.
    void groupDocuments(std::initializer_list<int> codes)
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
    void balanceForward()
    {
        say("Checking Balance Forwards...");
        std::unordered_map<Id, Day> closes;
        for (const Record& row : readAll(directory, "GLMHED")) {
            const QDate fiscal = dateOf(row, "fiscalyear");
            const Id company = known(textOf(row, "compnum"));
            if (fiscal.isValid() && company != TextPool::none)
                closes.try_emplace(company, Day::of(fiscal.addYears(-1)));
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

    // Writing the tables.

    /// The columns of this system's postings that a row is made with, found once for a great many rows; and of each
    /// earlier table, how its other columns are carried.
    struct PostingLayout {
        explicit PostingLayout(const Schema& schema)
            : schema(schema), blank(schema), tranId(&schema.at(tran::tran_id)), invId(&schema.at(tran::inv_id)),
              offsetId(&schema.at(tran::offset_id)), isOffset(&schema.at(tran::is_offset)),
              comp(&schema.at(tran::comp)), docnum(&schema.at(tran::docnum)), reference(&schema.at(tran::reference)),
              typ(&schema.at(tran::typ)), glnum(&schema.at(tran::glnum)), cd(&schema.at(tran::cd)),
              amount(&schema.at(tran::gltranamt)), desc(&schema.at(tran::desc)), lease(&schema.at(tran::lease)),
              chknum(&schema.at(tran::chknum)), trandt(&schema.at(tran::trandt)), proddt(&schema.at(tran::proddt)),
              invDate(&schema.at(tran::inv_date)), dueDate(&schema.at(tran::due_date)),
              disDate(&schema.at(tran::dis_date)), disAmt(&schema.at(tran::dis_amt)),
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
            std::vector<Carried> plan =
                planOf(old, schema,
                       {tranId,   invId,     offsetId, isOffset, comp,    docnum,  reference, typ,      glnum,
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
        const Field *tranId, *invId, *offsetId, *isOffset, *comp, *docnum, *reference, *typ, *glnum, *cd, *amount,
            *desc, *lease, *chknum, *trandt, *proddt, *invDate, *dueDate, *disDate, *disAmt, *doctype, *tranCode,
            *tranCode1, *misc, *opupd, *coAmt, *wiAmt, *fromytd, *fromtran, *isconvert;
        std::vector<std::pair<Schema, std::vector<Carried>>> plans;
        std::size_t carriedColumns = 0;
    };

    /// How the earlier edition's bank rows become this system's, with their columns found once.
    struct BankLayout {
        BankLayout(const Schema& old, const Schema& schema)
            : blank(schema), glnum(old.find(QString("glnum"))), chknum(old.find(QString("chknum"))),
              trandt(old.find(QString("trandt"))), id(&schema.at(bank::b_id)), comp(&schema.at(bank::comp)),
              account(&schema.at(bank::glnum)), date(&schema.at(bank::trandt)), check(&schema.at(bank::chknum)),
              carried(PostingLayout::planOf(old, schema, {id, comp, account, date, check}))
        {
        }
        Record blank;
        const Field *glnum, *chknum, *trandt, *id, *comp, *account, *date, *check;
        std::vector<PostingLayout::Carried> carried;
    };

    Record bankRow(const Record& row, const BankLayout& layout, int id)
    {
        Record converted = layout.blank;
        for (const PostingLayout::Carried& carried : layout.carried)
            if (carried.kind != PostingLayout::Kind::Number || !isBlankAt(row, carried.from))
                converted.setValue(*carried.to, carriedValue(row, carried));
        const QString combined = textAt(row, layout.glnum);
        converted.setValue(*layout.id, id);
        converted.setValue(*layout.comp, companyOf(combined));
        converted.setValue(*layout.account, accountOf(combined));
        converted.setValue(*layout.date, dayAt(row, layout.trandt).date());
        // The column is as wide as the padded number before it is written, so no digit is cut.
        const QString check = textAt(row, layout.chknum).trimmed();
        converted.setValue(*layout.check, check.isEmpty() ? QString() : padCheckNum(check));
        converted.setDeleted(row.isDeleted());
        return converted;
    }

    /// A text of the pool as a string that borrows its characters; the pool must not grow while it lives.
    QString borrowed(Id id) const
    {
        const QStringView text = view(id);
        return QString::fromRawData(text.data(), text.size());
    }

    /// The row of TRAN that a posting is written as. It is valid until the next.
    const Record& rowOf(const Posting& p, PostingLayout& layout, const Record* old)
    {
        using Kind = PostingLayout::Kind;
        layout.bytes.assign(layout.blank.bytes());
        std::vector<const PostingLayout::Carried*> inSlots;
        if (old) {
            for (const PostingLayout::Carried& carried : layout.carriedFrom(old->schema())) {
                if (carried.to->slot >= 0) {
                    inSlots.push_back(&carried);
                    continue;
                }
                const std::string_view from = old->bytes(*carried.from);
                if (carried.kind == Kind::Text && carried.from->type == FieldType::Character &&
                    layout.copyText(*carried.to, from))
                    continue;
                if (carried.kind == Kind::Number && isBlankAt(*old, carried.from)) continue;
                layout.carry(carried.place, *carried.to, from, [&] { return carriedValue(*old, carried); });
            }
        }
        const auto text = [&](const Field* field, Id id) {
            if (!layout.putText(*field, view(id))) layout.put(*field, id, [&] { return Value(borrowed(id)); });
        };
        const auto whole = [&](const Field* field, std::int64_t number, auto value) {
            layout.put(*field, static_cast<std::uint64_t>(number), [&] { return Value(value); });
        };
        const auto day = [&](const Field* field, Day date) { whole(field, date.number, date.date()); };
        const auto amount = [&](const Field* field, Amount figure) { whole(field, figure.units, figure.decimal()); };
        const auto integer = [&](const Field* field, int number) {
            if (!layout.putInteger(*field, number)) whole(field, number, number);
        };
        integer(layout.tranId, p.tranId);
        integer(layout.invId, p.invId);
        integer(layout.offsetId, p.offsetId);
        whole(layout.isOffset, p.isOffset, p.isOffset);
        text(layout.comp, p.comp);
        text(layout.docnum, p.moddocnum ? 0 : p.docnum);
        text(layout.reference, p.reference);
        text(layout.typ, p.typ);
        text(layout.glnum, p.account);
        text(layout.cd, p.cd);
        amount(layout.amount, p.amount);
        // The description, check and unit of a row read from the earlier tables were carried with it.
        if (!old) {
            text(layout.desc, p.desc);
            text(layout.lease, p.lease);
            text(layout.chknum, p.chknum);
        }
        day(layout.trandt, p.trandt);
        day(layout.proddt, p.proddt);
        day(layout.invDate, p.invDate);
        day(layout.dueDate, p.dueDate);
        day(layout.disDate, p.disDate);
        amount(layout.disAmt, p.disAmt);
        whole(layout.doctype, p.doctype, p.doctype);
        whole(layout.tranCode, p.tranCode, Decimal(p.tranCode));
        whole(layout.tranCode1, p.tranCode1, Decimal(p.tranCode1));
        whole(layout.misc, p.misc, int(p.misc));
        whole(layout.opupd, p.opupd, int(p.opupd));
        whole(layout.coAmt, p.unshared, p.unshared ? Decimal(-1) : Decimal());
        whole(layout.wiAmt, p.unshared, p.unshared ? Decimal(-1) : Decimal());
        text(layout.fromytd, p.fromytd);
        whole(layout.fromtran, p.fromtran, p.fromtran);
        whole(layout.isconvert, 1, true);
        layout.bytes[0] = old && old->isDeleted() ? '*' : ' ';
        layout.made.load(0, layout.bytes);
        for (const PostingLayout::Carried* carried : inSlots)
            if (carried->kind != Kind::Number || !isBlankAt(*old, carried->from))
                layout.made.setValue(*carried->to, carriedValue(*old, *carried));
        // Six-digit check numbers in descriptions get their ten digits here rather than in a second pass over TRAN.
        const char* stored = layout.bytes.data() + layout.desc->offset;
        if (layout.desc->slot >= 0 || (stored[0] == 'C' && stored[1] == 'K')) {
            const QString description = layout.made[tran::desc];
            const QString widened = withTenDigitCheckNumber(description);
            if (widened != description) layout.made.set(tran::desc, widened);
        }
        return layout.made;
    }

    Value carriedValue(const Record& old, const PostingLayout::Carried& carried)
    {
        switch (carried.kind) {
        case PostingLayout::Kind::Text: return old.text(*carried.from);
        case PostingLayout::Kind::Number: return old.number(*carried.from);
        case PostingLayout::Kind::Logical: return old.logical(*carried.from);
        case PostingLayout::Kind::Date:
            return carried.from->type == FieldType::Date ? old.date(*carried.from)
                                                         : dayOf(trimmed(add(old.text(*carried.from)))).date();
        }
        return {};
    }

    /// TRAN is written row by row from the postings; the columns that the conversion leaves alone are read back from
    /// the earlier tables as each row's turn comes.
    void writePostings()
    {
        say("Creating new fields in Transaction table.  This may take a while...");
        std::map<Source, std::vector<int>> chosen;
        for (const Posting& p : tran)
            if (p.source != Source::Made) chosen[p.source].push_back(p.recno);
        std::map<Source, RowReader> readers;
        for (auto& [source, recnos] : chosen)
            readers.try_emplace(source, directory.open(sourceTable(source) + ".DBF", Access::Exclusive))
                .first->second.start(std::move(recnos));
        const Schema old = tran.empty() || tran.front().source == Source::Made
                               ? Schema()
                               : directory.open(sourceTable(tran.front().source) + ".DBF").schema();
        const Schema schema = withOldColumns(tran::table.schema(), old);
        PostingLayout layout(schema);
        // The new table takes the old one's place only once it is whole, so the old rows can be read meanwhile.
        directory.write("TRAN.DBF", schema, [&](const Table::Visitor& add) {
            for (const Posting& p : tran) {
                if (p.source == Source::Made) {
                    add(rowOf(p, layout, nullptr));
                    continue;
                }
                RowReader& reader = readers.at(p.source);
                if (!reader.next()) throw Error("A table of postings changed while it was converted.");
                add(rowOf(p, layout, &reader.record()));
            }
        });
        readers.clear();
        PostingLayout plain(tran::table.schema());
        for (const auto& [name, rows] : {std::pair{"APREG_D", &apHistory}, std::pair{"ARREG_D", &arHistory}}) {
            std::vector<Record> made;
            made.reserve(rows->size());
            for (const Posting& p : *rows) made.push_back(rowOf(p, plain, nullptr));
            replaceTable(directory, name, plain.schema, made);
        }
        writeBank();
        std::vector<Record> counters;
        for (const auto& [table, next] : keys) {
            Record row(nextkey::table.schema());
            row.set(nextkey::tablename, table);
            row.set(nextkey::nextkey, next);
            counters.push_back(row);
        }
        replaceTable(directory, "NextKey", nextkey::table.schema(), counters);
    }
    // The master files.

    void convertMasters()
    {
        say("Converting master files...");
        retype(directory, "GLMHED.DBF",
               {{},
                {Field("convytd", FieldType::Date, 8), Field("lstyrclose", FieldType::Date, 8)},
                {},
                [&](const Record& old, Record& row) {
                    const auto found = glmhedDates.find(textOf(old, "compnum"));
                    const bool known = found != glmhedDates.end();
                    row.setValue("convytd",
                                 known && found->second.first.isValid() ? found->second.first : QDate(1, 1, 1));
                    row.setValue("lstyrclose",
                                 known && found->second.second.isValid() ? found->second.second : QDate(1, 1, 1));
                }});
        retype(directory, "GL.DBF",
               {{},
                {Field("comp", FieldType::Character, 2), Field("oe_compytd", FieldType::Numeric, 15, 2)},
                "glnum",
                [](const Record& old, Record& row) {
                    row.setValue("comp", companyOf(textOf(old, "glnum")));
                    row.setValue("oe_compytd", numberOf(old, "compytd"));
                }});
        convertAfe();
        convertUnits();
        retype(directory, "VENDOR.DBF", {{"certexp"}});
        if (existsIn(directory.path(), "LAND.DBF"))
            retype(directory, "LAND.DBF",
                   {{"ldate", "effdate", "expdate", "rentdate", "shutdate", "adddate", "prodate"},
                    {Field("save_id", FieldType::Integer, 4)}});
        if (existsIn(directory.path(), "ACTION.DBF")) {
            directory.open("ACTION.DBF", Access::Exclusive).reindex({});
            retype(directory, "ACTION.DBF", {{"nextdate"}});
        }
        if (existsIn(directory.path(), "bakdat.fxp")) retype(directory, "bakdat.fxp", {{"last", "next"}});
        if (existsIn(directory.path(), "WHDINFO.DBF")) retype(directory, "WHDINFO.DBF", {{"strandate", "swhddate"}});
        retype(directory, "EMP.DBF", {{"edob", "edate"}});
        retype(directory, "PAYTRAN.DBF",
               {{"ttrandt"}, {Field("tcomp", FieldType::Character, 2)}, "tglnum", [](const Record& old, Record& row) {
                    row.setValue("tcomp", companyOf(textOf(old, "tglnum")));
                }});
    }

    /// The balances that the earlier edition kept are carried over, to be settled against the converted postings.
    void convertAfe()
    {
        retype(directory, "AFE.DBF",
               {{},
                {Field("comp", FieldType::Character, 2), Field("oe_afebal", FieldType::Numeric, 15, 2),
                 Field("oe_compltd", FieldType::Numeric, 15, 2), Field("oe_workltd", FieldType::Numeric, 15, 2),
                 Field("oe_compytd", FieldType::Numeric, 14, 2), Field("oe_workytd", FieldType::Numeric, 14, 2)},
                "afenum",
                [&](const Record& old, Record& row) {
                    row.setValue("comp", companyOf(textOf(old, "afenum")));
                    for (const char* figure : {"afebal", "compltd", "workltd", "compytd", "workytd"})
                        row.setValue(QString("oe_") + figure, numberOf(old, figure));
                }});
    }

    void convertUnits()
    {
        retype(directory, "UNIT.DBF",
               {{},
                {Field("oe_oilltd", FieldType::Numeric, 15, 2), Field("oe_gasltd", FieldType::Numeric, 15, 2)},
                {},
                [&](const Record& old, Record& row) {
                    row.setValue("oe_oilltd", numberOf(old, "oilltd"));
                    row.setValue("oe_gasltd", numberOf(old, "gasltd"));
                }});
    }

    void convertPreparedChecks()
    {
        if (!existsIn(directory.path(), "APCHECK.DBF")) return;
        // The document of the first posting of each company, vendor and number that a prepared check pays.
        KeyMap<3, int> documents;
        for (const Record& row : readAll(directory, "APCHECK")) {
            const SearchKey<3> key{known(textOf(row, "ckcomp")), known(textOf(row, "ckvend")),
                                   known(textOf(row, "ckinv"))};
            if (std::find(key.begin(), key.end(), TextPool::none) == key.end()) documents.try_emplace(key, -1);
        }
        findFirst(
            documents,
            [](const Posting& p) {
                return SearchKey<3>{p.comp, p.reference, p.docnum};
            },
            tran.size());
        int next = 1;
        retype(directory, "APCHECK.DBF",
               {{},
                {Field("ck_id", FieldType::Integer, 4), Field("ck_fk_inv", FieldType::Integer, 4)},
                {},
                [&](const Record& old, Record& row) {
                    row.setValue("ck_id", Decimal(next++));
                    const auto found = documents.find(SearchKey<3>{
                        known(textOf(old, "ckcomp")), known(textOf(old, "ckvend")), known(textOf(old, "ckinv"))});
                    const bool paid = found != documents.end() && found->second >= 0;
                    row.setValue("ck_fk_inv", Decimal(paid ? tran[static_cast<std::size_t>(found->second)].invId : -1));
                }});
        keys["APCHECK"] = next;
    }

    /// The recurring entries of the ledger and the recurring A/P invoices, numbered from 1.
    void convertRecurring()
    {
        say("Converting recurring entries...");
        const std::vector<Record> entries = readAll(directory, "TRANP");
        const std::vector<Record> invoices = readAll(directory, "APRTRAN");
        const Schema schema =
            withOldColumns(rtran::table.schema(), entries.empty() ? Schema() : entries.front().schema());
        std::vector<Record> rows;
        int next = 1;
        for (const Record& old : entries) {
            Record row(schema);
            carry(old, row);
            const QString combined = textOf(old, "glnum");
            row.set(rtran::tran_id, next++);
            row.set(rtran::comp, companyOf(combined));
            row.set(rtran::glnum, accountOf(combined));
            row.set(rtran::is_offset, false);
            row.set(rtran::doctype, DocType::Invoice);
            row.set(rtran::dis_amt, Decimal());
            row.setValue(rtran::tran_code, Decimal(int(GL)));
            rows.push_back(row);
        }
        const auto entryKey = [](const Record& row) {
            return std::make_tuple(row[rtran::comp], row[rtran::chknum], row[rtran::docnum], row[rtran::typ],
                                   row[rtran::reference]);
        };
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return entryKey(rows[a]) < entryKey(rows[b]); });
        for (size_t at = 0, first = 0; at < order.size(); ++at) {
            if (entryKey(rows[order[at]]) != entryKey(rows[order[first]])) first = at;
            rows[order[at]].set(rtran::inv_id, rows[order[first]][rtran::tran_id]);
        }
        std::map<int, int> groups;  // Each recurring invoice's first line, in the order of the groups.
        for (const Record& old : invoices) {
            Record row(schema);
            const QString combined = textOf(old, "apglnum");
            const QString kind = textOf(old, "invtyp");
            const int group = numberOf(old, "group").toInt();
            const int id = next++;
            row.set(rtran::tran_id, id);
            row.set(rtran::inv_id, groups.try_emplace(group, id).first->second);
            row.set(rtran::reference, textOf(old, "apven"));
            row.set(rtran::doctype, static_cast<DocType>(numberOf(old, "aptyp").toInt()));
            row.set(rtran::gltranamt, numberOf(old, "apamt"));
            row.set(rtran::lease, textOf(old, "apleas"));
            row.set(rtran::dis_amt, numberOf(old, "apdsc"));
            row.set(rtran::dis_days, numberOf(old, "disdays").toInt());
            row.set(rtran::glnum, accountOf(combined));
            row.set(rtran::comp, companyOf(combined));
            row.set(rtran::desc, textOf(old, "unitdesc"));
            row.set(rtran::status, numberOf(old, "status").toInt());
            row.set(rtran::group, group);
            row.setValue(rtran::tran_code, Decimal(int(AP)));
            row.set(rtran::is_offset, false);
            row.set(rtran::typ, "V");
            row.setValue(rtran::tran_code1, Decimal(kind == "S" ? 12 : kind == "R" ? 11 : kind == "C" ? 140 : 0));
            rows.push_back(row);
        }
        keys["RTRAN"] = next;
        replaceTable(directory, "rtran", schema, rows);
    }

    /// The owners' year-to-date and suspense figures become their first rows of update history.
    void convertOwnerHistory()
    {
        say("Converting owner history...");
        const std::vector<Record> doi = readAll(directory, "DOI");
        if (!doi.empty()) replaceTable(directory, "DOIOEC", doi.front().schema(), doi);
        std::vector<Record> history;
        const Schema schema = jibhist::table.schema();
        std::vector<Record> released;
        for (const Record& row : doi) {
            const auto figure = [&](const char* column) { return numberOf(row, column); };
            const bool inSuspense = textOf(row, "suspense") == "Y";
            const QDate expenses = dateOf(row, "updexp"), revenue = dateOf(row, "updrev");
            Record base(schema);
            base.setValue("comp", textOf(row, "comp"));
            base.setValue("owner", textOf(row, "owner"));
            base.setValue("lnumber", textOf(row, "lnumber"));
            base.setValue("upd_date", std::max(expenses, revenue));
            bool any = !figure("orgpre").isZero() || !figure("taxrelytd").isZero();
            for (const char* column : {"grevrelytd", "grssusltd", "netsusltd", "taxsusltd"})
                any = any || !figure(column).isZero();
            for (int expense = 71; expense <= 75; ++expense)
                any = any || !numberOf(row, QString("exp%1ytd").arg(expense)).isZero();
            if (any) {
                Record year = base;
                year.setValue("rev", inSuspense ? Decimal() : figure("grevrelytd"));
                year.setValue("tax", -figure("taxrelytd"));
                for (int expense = 71; expense <= 75; ++expense)
                    year.setValue(QString("exp%1").arg(expense), -numberOf(row, QString("exp%1ytd").arg(expense)));
                year.setValue("prepay", figure("orgpre") - figure("balpre"));
                year.setValue("erb", "B");
                history.push_back(year);
            }
            if (!figure("netsusltd").isZero() || !figure("taxsusltd").isZero()) {
                Record held = base;
                held.setValue("suspense", Decimal(1));
                held.setValue("rev", figure("grssusltd"));
                held.setValue("netrev", figure("netsusltd"));
                held.setValue("tax", -figure("taxsusltd"));
                held.setValue("fedtax", figure("grevrelytd"));
                history.push_back(held);
            } else if (inSuspense && !figure("grevrelytd").isZero()) {
                Record row2 = base;
                row2.setValue("rev", figure("grevrelytd"));
                row2.setValue("upd_code", "CONV3C");
                released.push_back(row2);
            }
        }
        history.insert(history.end(), released.begin(), released.end());
        replaceTable(directory, "jibhist", schema, history);
        retype(directory, "DOI.DBF", {{"updexp", "updrev", "begsusp", "endsusp"}});
    }
};

Conversion::Conversion(DataSession& session, ConversionAccounts accounts)
    : session_(session), accounts_(std::move(accounts))
{
}

Conversion::~Conversion() = default;

QString Conversion::workFolderFor(const QString& target)
{
    const QFileInfo info(QDir::cleanPath(target));
    return info.absolutePath() + "/" + info.fileName() + "-converting";
}

namespace {

/// Lies in the work folder from before the copy until the books are whole.
constexpr char unfinishedMark[] = "CONVERTING.RUN";

}  // namespace

bool Conversion::isUnfinished(const QString& folder)
{
    return existsIn(folder, unfinishedMark);
}

QString Conversion::refusal(const QString& source) const
{
    if (!existsIn(source, "TRAN.DBF")) return QString("%1 holds no books of the earlier edition.").arg(source);
    try {
        const Directory directory(source);
        const auto has = [&](const QString& table, const char* column) {
            return existsIn(source, table) && directory.open(table).schema().find(QString(column));
        };
        if (!earlier::isEarlierEdition(source)) return QString("The books in %1 are converted already.").arg(source);
        if (has("BANK.DBF", "b_id") || has("GL.DBF", "comp"))
            return QString("A conversion of the books in %1 was begun and not finished, so they can no longer be "
                           "converted. Unpack the zip of the copied tables that the conversion left in that folder, "
                           "or copy the earlier edition's folder again, and convert that.")
                .arg(source);
    } catch (const Error& error) {
        return QString("The books in %1 cannot be read: %2").arg(source, error.message());
    }
    const Directory directory(source);
    QStringList tables = earlier::requiredTables();
    for (const QString& table : earlier::optionalTables())
        if (existsIn(source, table + ".DBF")) tables << table;
    for (const QString& table : tables) {
        if (!existsIn(source, table + ".DBF"))
            return QString("The table %1 is missing from %2, so the books cannot be converted.").arg(table, source);
        try {
            directory.open(table + ".DBF", Access::Exclusive);
        } catch (const Error& error) {
            return QString("The table %1 cannot be opened, so the books cannot be converted: %2")
                .arg(table, error.message());
        }
    }
    return {};
}

namespace {

void removeIndexes(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (file.suffix().compare("cdx", Qt::CaseInsensitive) == 0 ||
            file.suffix().compare("idx", Qt::CaseInsensitive) == 0)
            QFile::remove(file.filePath());
}

/// `copyPlainFiles`, naming each file in the status window.
QString copyShown(const QString& from, const QString& to, Progress& progress)
{
    StatusScope status(progress);
    return copyPlainFiles(from, to,
                          [&](const QString& copy) { status.say("Copying file " + QDir::toNativeSeparators(copy)); });
}

bool markUnfinished(const QString& work)
{
    try {
        File::create(pathIn(work, unfinishedMark));
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

bool Conversion::run(const QString& source, const QString& target, const std::function<void(const QString&)>& copied)
{
    finishReplacing(target);
    failure_ = refusal(source);
    if (!failure_.isEmpty()) return false;
    const QString work = workFolderFor(target);
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work) || !markUnfinished(work)) {
        failure_ = QString("The folder %1 cannot be made.").arg(work);
        return false;
    }
    const auto fail = [&](const QString& why) {
        failure_ = why;
        QDir(work).removeRecursively();
        return false;
    };
    if (const QString file = copyShown(source, work, session_.progress()); !file.isEmpty())
        return fail(QString("The file %1 could not be copied from %2; it may be in use by another program. "
                            "Close it and convert again.")
                        .arg(file, source));
    if (copied) copied(work);
    removeIndexes(work);
    for (const char* file : {"jibhist.dbf", "logtran.dbf", "nextkey.dbf", "payhrs.dbf"})
        if (existsIn(work, file)) QFile::remove(pathIn(work, file));
    try {
        const StatusScope status(session_.progress(), {}, "Converting data.  This may take a while....");
        {
            Steps steps{session_, accounts_, Directory(work)};
            steps.convertBank();
            steps.convertTran();
            steps.registersAndOpenItems();
            steps.checkTran();
            steps.checkInvoiceRegister();
            steps.payrollDocuments();
            steps.payrollSummary();
            steps.convertPreparedChecks();
            steps.convertRecurring();
            steps.groupDocuments({AP, AR});
            steps.balanceForward();
            steps.convertOwnerHistory();
            steps.convertMasters();
            steps.writePostings();
        }
        upgradeEarlierTables(session_, Directory(work));
        Expand expand(session_, work);
        expand.takeLedgerAsWidened();
        if (!expand.run(true))
            return fail(
                QString("The converted books could not be brought up to date: %1.").arg(expand.failed().join(", ")));
        settleConvertedFigures(session_, work);
        const Directory converted(work);
        Table install = converted.open(install::table.fileName(), Access::Exclusive);
        if (install.count() > 0) {
            Record row = install.read(1);
            row.set(install::convdate, session_.clock().now().date());
            row.set(install::balcon08, false);
            install.update(row);
        }
    } catch (const Error& error) {
        return fail(QString("The conversion stopped: %1").arg(error.message()));
    }
    if (Disk::current().remove(pathIn(work, unfinishedMark)) != 0 || !putInPlace(work, target))
        return fail(QString("The converted books could not be moved to %1.").arg(target));
    return true;
}

}  // namespace talvo
