// The shared core of the conversion's steps. The steps work on one store of postings, held as numbers of texts in one
// pool: the rows read from the earlier ledger and the rows that the registers, open items and payroll add to it. Each
// step reads the earlier tables it converts, marks or adds postings, and leaves the store to the next; only the last
// writes the postings out, so that the earlier rows are read once and their other columns carried as they stand.
#pragma once

#include "base/paths.h"
#include "books/upkeep/conversion/conversion.h"
#include "books/upkeep/conversion/earlier_tables.h"
#include "books/upkeep/conversion/posting_layout.h"
#include "books/upkeep/conversion/search_keys.h"
#include "books/upkeep/conversion/text_pool.h"
#include "xbase/tables/directory.h"

#include <QDate>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace talvo {

class DataSession;

namespace conversion {

using earlier::accountOf;
using earlier::companyOf;
using earlier::dateOf;
using earlier::numberOf;
using earlier::textOf;

inline const QString payablesAccount = "21000";
inline const QString receivablesAccount = "11300";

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

inline QString textAt(const Record& row, const Field* field)
{
    return field ? row.value(*field).text() : QString();
}

inline bool isBlankAt(const Record& row, const Field* field)
{
    return !field || row.bytes(*field).find_first_not_of(' ') == std::string_view::npos;
}

inline Decimal numberAt(const Record& row, const Field* field)
{
    if (isBlankAt(row, field)) return {};
    if (field->isNumber()) return row.number(*field);
    return Decimal::parse(row.text(*field).trimmed().toStdString()).value_or(Decimal());
}

/// Refuses, naming the file, row and column, a column of text dates whose bytes hold something but no date (`day`
/// is what was read of them).
void refuseDamagedDate(const Record& row, const Field* field, Day day);

/// The side of a register or open-item line: "D" or "C".
QString lineSide(bool payables, int doctype, bool credit);
/// The rows of an earlier table, none when the books lack it.
std::vector<Record> readAll(const Directory& directory, const QString& table);
/// Makes `table` anew with `schema` and `rows`, replacing the old file and its index.
void replaceTable(const Directory& directory, const QString& table, const Schema& schema,
                  const std::vector<Record>& rows);
/// `schema` with the columns of `old` that it lacks at its end.
Schema withOldColumns(const Schema& schema, const Schema& old);
/// Copies the old row's values into `row` by name where the types agree.
void carry(const Record& old, Record& row);

/// A rewrite of a master table in place: text dates made dates, columns added and filled, an account cut.
struct Retyping {
    QStringList dates;
    std::vector<Field> added;
    QString account;  ///< A combined account cut to its five digits after the fill.
    std::function<void(const Record& old, Record& row)> fill;
};

void retype(const Directory& directory, const QString& file, const Retyping& how);

/// The A/P or the A/R side of the register and open-item steps.
struct Family {
    bool payables;
    QString prefix;     ///< Of the open items' columns.
    QString reference;  ///< The vendor's or customer's column.
    QString control;
};

struct PostingColumns;

/// The steps of one conversion, on the work folder's tables.
struct Steps {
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

    void say(const QString& text);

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
                    const QString& docnum, const Decimal& amount, const QString& typ, int tranCode, int tranCode1);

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

    /// The document key of the register steps: company, reference and number.
    SearchKey<3> documentKey(Posting& p) { return {p.comp, trimmed(p.reference), trimmed(p.docnum)}; }
    std::optional<SearchKey<3>> documentKey(const QString& comp, const QString& reference, const QString& docnum) const;
    /// The document of the first posting of each of the `wanted` companies, references and numbers that is an
    /// invoice line, or any line; 0 where none is.
    KeyMap<3, int> invoiceIds(const std::vector<std::optional<SearchKey<3>>>& wanted, bool invoicesOnly);

    // The bank register.
    static Schema bankSchema(const Table& old);
    void convertBank();
    Record bankRow(const Record& row, const BankLayout& layout, int id);
    void writeBank();

    // The ledger.
    Posting posting(const Record& row, PostingColumns& columns, Source source, bool fromTran, Id fromytd);
    static QString sourceTable(Source source);
    int rowsIn(const QString& table) const;
    void reserveRoom();
    void readPostings(const QString& table, Source source, bool fromTran, Id fromytd,
                      const std::function<bool(const Record&)>& keep = {});
    void convertTran();
    void numberDocuments();
    SearchKey<8> detailKey(Posting& p, bool withUnit);
    std::optional<SearchKey<8>> detailKey(const QString& combined, const QString& reference, const QString& docnum,
                                          const QString& lease, Id side, int doctype, std::int64_t cents) const;
    void invoiceDates(const QString& table, bool payables);
    void dueDates(const QString& table, bool payables);
    void dueDatesAgain(const QString& table, bool payables);
    void offsetLinks();
    void documentsWithoutOffset();

    // The registers and open items.
    SearchKey<6> searchKey(Posting& p, bool withAccount = true);
    std::optional<SearchKey<6>> searchKey(const QString& comp, const QString& reference, const QString& docnum,
                                          const QString& account, const QDate& date, int doctype) const;
    std::unordered_map<QString, QString> customerKinds() const;
    int writePair(std::vector<Posting>& into, Posting line, const Family& family, bool credit, int invId,
                  const Decimal& offsetDiscount = {});
    KeyMap<6, int> firstPostings(const std::vector<std::optional<SearchKey<6>>>& wanted, bool withAccount,
                                 std::size_t count);
    QString kindOf(const Family& family, const std::unordered_map<QString, QString>& kinds, const QString& comp,
                   const QString& reference) const;
    void registerInvoices(const QString& source, const Family& family, std::vector<Posting>& history,
                          const std::unordered_map<QString, QString>& kinds);
    void registerOthers(const QString& source, const Family& family, std::vector<Posting>& history,
                        const std::unordered_map<QString, QString>& kinds);
    void openInvoices(const Family& family, const std::unordered_map<QString, QString>& kinds);
    void openOthers(const Family& family, const std::unordered_map<QString, QString>& kinds);
    void registersAndOpenItems();

    // Settling the documents and the balance forward.
    void checkTran();
    void checkInvoiceRegister();
    void groupDocuments(std::initializer_list<int> codes);
    void balanceForward();

    // The payroll.
    void payrollDocuments();
    void payrollSummary();
    void summaryRow(const QString& comp, const QString& employee, const QString& account, const QString& side,
                    const Decimal& amount, const QDate& date, const QString& description);

    // The master files.
    void convertMasters();
    void convertAfe();
    void convertUnits();
    void convertPreparedChecks();
    void convertRecurring();

    // The owners' history.
    void convertOwnerHistory();

    // Writing the tables.
    QString borrowed(Id id) const;
    const Record& rowOf(const Posting& p, PostingLayout& layout, const Record* old);
    Value carriedValue(const Record& old, const PostingLayout::Carried& carried);
    void writePostings();
};

}  // namespace conversion
}  // namespace talvo
