/*
 * Turns the tables of the earlier edition's books into those of the present one, on a copy in a
 * work folder that takes the target's place once the whole run has succeeded. Conversion::run
 * checks the source, copies it and drives Steps, which reads the old postings, registers and open
 * items into vectors, numbers and links them there, and writes them out at the end. The steps
 * share those vectors and the key counters, so their order matters: bank rows come before the
 * postings that link to them, and writePostings comes last. Rows refer to one another by ids and
 * by positions in the vectors, which may grow but are not reordered. The tables are then upgraded
 * and their figures settled before the folder is moved.
 */
#include "books/upkeep/conversion.h"

#include "base/codes.h"
#include "base/paths.h"
#include "books/mods/m_expand.h"
#include "books/upkeep/converted_figures.h"
#include "books/upkeep/earlier_tables.h"
#include "books/upkeep/earlier_upgrade.h"
#include "books/upkeep/folder_moves.h"
#include "books/upkeep/table_files.h"
#include "catalogue/bank.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/nextkey.h"
#include "catalogue/payhrs.h"
#include "catalogue/rtran.h"
#include "catalogue/tran.h"
#include "data/session.h"
#include "xbase/directory.h"
#include "xbase/file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

namespace talvo {

using earlier::accountOf;
using earlier::companyOf;
using earlier::dateOf;
using earlier::numberOf;
using earlier::textOf;

namespace {

// These are the control accounts of the two ledgers. A posting of typ V on 21000, or of typ O or C
// on 11300, is taken as the offset of its document, and the offsets that the conversion writes
// itself are posted to the same two accounts.
const QString payablesAccount = "21000";
const QString receivablesAccount = "11300";

// The numbers are stored in the tran_code column of the postings and recurring entries, so
// renumbering them changes the data and not just the code. A posting can also hold a negative
// code: payrollSummary sets -1, and balanceForward turns 3 into -3.
enum Code { AP = 1, AR = 2, GL = 3, Payroll = 5 };

/// One posting row as the conversion builds it.
struct Posting {
    Record old;  ///< As the earlier edition stored it; carries the columns that the conversion does not touch.
    // The combined account of the old tables is kept next to its two parts, because the register
    // and detail tables are matched by the combined form and the other searches by company and
    // account. `fromytd` is "Y" for rows taken as history, "N" for those that an open item was
    // found for, and empty otherwise.
    QString comp, account, combined, reference, typ, docnum, cd, lease, chknum, desc, dateText, fromytd;
    int doctype = 0;
    // A blank type also reads as the number 0, which is the type of an invoice, so the difference
    // has to be noted while the old row is at hand.
    bool blankType = false;
    QDate trandt, proddt, invDate, dueDate, disDate;
    Decimal amount, disAmt, coAmt, wiAmt;
    // `invId` is the `tranId` of the row that leads the document, or -1 when a register row or
    // open item found no invoice to belong to. `offsetId` is the `tranId` of the balancing row, 0
    // when none was set, and -1 for an offset of type 3 or above without a partner beside it.
    int tranId = 0, invId = 0, offsetId = 0, tranCode = 0, tranCode1 = 0, misc = 0, opupd = 1;
    // `moddocnum` tells that the document number was made up to group rows that had none; rowOf
    // then writes the column blank again.
    bool isOffset = false, fromtran = false, moddocnum = false;
};

/// A row written from a register or an open item.
Posting written(const QString& comp, const QString& reference, const QString& account, int doctype,
                const QString& docnum, const Decimal& amount, const QString& typ, int tranCode, int tranCode1)
{
    // The caller still has to set the dates, the side and the ids. `old` stays empty, which is how
    // rowOf knows that there are no earlier columns to carry over.
    Posting row;
    row.comp = comp;
    row.reference = reference;
    row.account = account;
    // Built the way the old tables store it, account first: account 21000 of company 01 gives
    // 2100001.
    row.combined = account + comp;
    row.doctype = doctype;
    row.docnum = docnum.trimmed();
    // The sign is dropped because the side in `cd` says which way the amount goes. A caller that
    // needs a signed amount, as summaryRow does, must set it again afterwards.
    row.amount = amount.abs();
    row.typ = typ;
    row.tranCode = tranCode;
    row.tranCode1 = tranCode1;
    row.opupd = 1;
    return row;
}

// An invalid date becomes 0, so undated rows match one another in the search keys and sort ahead
// of the dated ones.
int julian(const QDate& date)
{
    return date.isValid() ? static_cast<int>(date.toJulianDay()) : 0;
}

// Amounts are compared as text inside search keys, so both sides of a match must go through this
// one format.
QString amountText(const Decimal& amount)
{
    return amount.toString(2);
}

/// Stable: rows that compare equal keep their record order, as the rows of an index do.
template <class Less>
std::vector<int> orderOf(const std::vector<Posting>& rows, Less less)
{
    // The result holds positions and leaves `rows` as it is. That matters for `tran`, since the
    // maps built over it store positions and its record order decides which row counts as the
    // first of its key.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(rows[a], rows[b]); });
    return order;
}

// Type 0 is the invoice. A payables invoice line is a debit and a receivables one a credit, and a
// credit invoice turns either round. For payables types 0 and 3 are debits; for receivables types
// 0, 1, 2 and 6 are credits and the others debits. So a receivables row of type 3 gives D, and C
// when its invoice is a credit.
QString lineSide(bool payables, int doctype, bool credit)
{
    // The comparison with `credit` below works as an exclusive or: the side flips when exactly one
    // of the two is true.
    const bool debit = payables ? (doctype == 0 || doctype == 3) : !(doctype <= 2 || doctype == 6);
    return (debit != credit) ? "D" : "C";
}

// Whatever is not "D" gives "D", so an empty side comes back as a debit.
QString otherSide(const QString& side)
{
    return side == "D" ? "C" : "D";
}

// A table that does not exist gives no rows, which lets the steps treat optional tables and empty
// ones alike. The table is closed again on return, so a step may replace the file while it still
// works with the rows.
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
    // The old file is gone before the first new row is written, so `rows` must be complete in
    // memory by then. The appends share one transaction, which counts once it is committed.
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
    // Memo columns are left behind, and carry skips them too. The new edition's columns come first
    // and keep their own definition where both schemas know a name.
    std::vector<Field> more;
    for (const Field& field : old.fields())
        if (!schema.find(field.qname()) && field.type != FieldType::Memo) more.push_back(field);
    return schema.with(more);
}

/// Copies the old row's values into `row` by name where the types agree.
void carry(const Record& old, Record& row)
{
    // Run this before setting any converted value: it overwrites whatever shares a name with an
    // old column. Columns without a counterpart, and those whose kinds differ, are passed over; a
    // blank number is not copied, so the new row keeps its own initial value there.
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
    // Names that the table lacks are passed over, and a column that is a date already keeps its
    // type.
    QStringList dates;
    std::vector<Field> added;
    QString account;  ///< A combined account cut to its five digits after the fill.
    // It runs last for a row and is given the row as it was, so it can still take the company from
    // the digits that the cut removes from the account.
    std::function<void(const Record& old, Record& row)> fill;
};

// The file is opened without asking whether it exists, so callers must test for the optional
// tables first. Column types are settled for the whole table, and then the callback converts the
// values row by row.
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
    // A column that the old table has already is not added a second time; `fill` still writes to
    // it.
    for (const Field& field : how.added)
        if (!old.find(field.qname())) fields.push_back(field);
    table.restructureWith(Schema(fields), {{},
                                           [&](const Record& before, Record& row) {
                                               // The dates are read from the row before the change,
                                               // where they may still be text.
                                               for (const QString& date : how.dates)
                                                   if (row.schema().find(QString(date)))
                                                       row.setValue(date, dateOf(before, date));
                                               // The company is cut off deliberately here, since
                                               // the column is now just five characters wide.
                                               if (!how.account.isEmpty())
                                                   row.setValue(how.account, accountOf(textOf(before, how.account)));
                                               if (how.fill) how.fill(before, row);
                                           },
                                           false});
}

}  // namespace

/// The steps of one conversion, on the work folder's tables.
struct Conversion::Steps {
    // Session and accounts are borrowed, so both must outlive the steps. Conversion::run keeps
    // this object in an inner block that ends before the tables are upgraded.
    DataSession& session;
    const ConversionAccounts& accounts;
    Directory directory;
    // Filled by newKey and by the steps that count for themselves, and written to NextKey by
    // writePostings. A step that sets a counter after that has no effect on the table.
    std::map<QString, int> keys;  ///< The next key of each numbered table.
    std::vector<Posting> tran;
    // Register rows that had no posting. They take their ids from the same TRAN counter as `tran`,
    // but go to the tables APREG_D and ARREG_D.
    std::vector<Posting> apHistory, arHistory;
    // Held in memory until writePostings, because offsetLinks still has to enter the posting that
    // belongs to a bank row.
    std::vector<Record> bank;
    // Collected from YTDTRAN by convertTran and used much later, when convertMasters fills the
    // company headers.
    std::map<QString, std::pair<QDate, QDate>> glmhedDates;  ///< Each company's `convytd` and `lstyrclose`.

    // Hands out 1 on the first call for a table and leaves the next free number in the map: after
    // three bank rows the entry for BANK is 4, which is just what NextKey has to hold.
    int newKey(const QString& table) { return keys.try_emplace(table, 1).first->second++; }

    void say(const QString& text) { session.progress().say({}, text); }

    // The bank register.

    void convertBank()
    {
        // Must run before convertTran, whose offsetLinks searches these rows by company, account,
        // reference, check number and date.
        say("Converting bank register...");
        const std::vector<Record> old = readAll(directory, "BANK");
        const Schema schema = withOldColumns(bank::table.schema(), old.empty() ? Schema() : old.front().schema());
        bank.reserve(old.size());
        for (const Record& row : old) {
            Record converted(schema);
            // The old values go in first so that the converted ones below replace them, above all
            // the combined account in `glnum`.
            carry(row, converted);
            const QString combined = textOf(row, "glnum");
            converted.set(bank::b_id, newKey("BANK"));
            converted.set(bank::comp, companyOf(combined));
            converted.set(bank::glnum, accountOf(combined));
            converted.set(bank::trandt, dateOf(row, "trandt"));
            // The column is as wide as the padded number before it is written, so no digit is cut.
            const QString check = textOf(row, "chknum").trimmed();
            // offsetLinks pads the posting's check number in the same way, so the two can be
            // compared as text. A blank number stays blank on both sides and is not padded.
            converted.set(bank::chknum, check.isEmpty() ? QString() : padCheckNum(check));
            // A deleted row is kept as a deleted row and has taken a key like the others.
            converted.setDeleted(row.isDeleted());
            bank.push_back(converted);
        }
    }

    // The postings.

    Posting posting(const Record& row, bool fromTran, const QString& fromytd)
    {
        // Copies one old posting without judging it; ids, ledger code and links follow once the
        // rows of the three tables are together. The whole old row is kept in `old`, so that rowOf
        // can carry over the columns that have no field here.
        Posting p;
        p.old = row;
        p.combined = textOf(row, "glnum").trimmed();
        p.comp = companyOf(p.combined);
        p.account = accountOf(p.combined);
        p.reference = textOf(row, "reference");
        p.typ = textOf(row, "typ");
        p.docnum = textOf(row, "docnum").trimmed();
        p.blankType = earlier::isBlank(row, "doctype");
        p.doctype = numberOf(row, "doctype").toInt();
        p.cd = textOf(row, "cd");
        p.amount = numberOf(row, "gltranamt");
        p.lease = textOf(row, "lease");
        p.chknum = textOf(row, "chknum");
        p.desc = textOf(row, "desc");
        // The text is kept beside the date, as it serves for made-up document numbers and for the
        // order within a document.
        p.dateText = textOf(row, "trandt").trimmed();
        p.trandt = dateOf(row, "trandt");
        p.proddt = dateOf(row, "proddt");
        p.fromtran = fromTran;
        p.fromytd = fromytd;
        return p;
    }

    // Loads the postings, numbers them, gathers them into documents and assigns each to a ledger.
    // Only then are dates fetched from the registers and open items, since those searches spread a
    // date over a document by `invId` and pick rows by `tranCode`.
    void convertTran()
    {
        say("Appending from YTD Transaction table...");
        const std::vector<Record> current = readAll(directory, "TRAN");
        const std::vector<Record> ytd = readAll(directory, "YTDTRAN");
        const std::vector<Record> ltd = readAll(directory, "TRAN_LTD");
        tran.reserve(current.size() + ytd.size() + ltd.size());
        for (const Record& row : current) tran.push_back(posting(row, true, {}));

        // Notes two dates for each company: the latest posting date, and 1 January of the year
        // before its latest N row. An N row dated 15 January 2006 gives 1 January 2005. An invalid
        // QDate compares lower than a valid one, so the first dated row replaces the empty start
        // value.
        for (const Record& row : ytd) {
            const QString company = companyOf(textOf(row, "glnum"));
            auto& [latest, closed] = glmhedDates[company];
            const QDate date = dateOf(row, "trandt");
            if (date > latest) latest = date;
            if (textOf(row, "typ") == "N" && date.isValid()) {
                const QDate yearStart(date.year() - 1, 1, 1);
                if (!closed.isValid() || yearStart > closed) closed = yearStart;
            }
        }
        // Without life-to-date rows the year-to-date table is taken whole and marked "Y". With
        // them, the life-to-date rows get the mark, and YTDTRAN adds just its N rows, unmarked,
        // which therefore do not receive the -1 amounts set below.
        if (ltd.empty()) {
            for (const Record& row : ytd) tran.push_back(posting(row, false, "Y"));
        } else {
            for (const Record& row : ltd) tran.push_back(posting(row, false, "Y"));
            for (const Record& row : ytd)
                if (textOf(row, "typ") == "N") tran.push_back(posting(row, false, {}));
        }

        // Rows without a number would otherwise fall into one document for each company, reference
        // and typ. The date text and the type keep them apart: date text 20050131 and type 3 give
        // 200501313. This must precede the sort, which uses the number.
        for (Posting& p : tran) {
            if (!p.docnum.isEmpty()) continue;
            p.docnum = p.dateText + QString::number(p.doctype);
            p.moddocnum = true;
        }

        say("Updating Transaction table...");
        // The order puts the rows of a document next to each other and its earliest row first. The
        // type is compared as text, so 10 would come before 2.
        const std::vector<int> byConv = orderOf(tran, [](const Posting& a, const Posting& b) {
            return std::tie(a.comp, a.reference, a.typ, a.docnum) < std::tie(b.comp, b.reference, b.typ, b.docnum) ||
                   (std::tie(a.comp, a.reference, a.typ, a.docnum) == std::tie(b.comp, b.reference, b.typ, b.docnum) &&
                    std::make_pair(julian(a.trandt), QString::number(a.doctype)) <
                        std::make_pair(julian(b.trandt), QString::number(b.doctype)));
        });
        // Ids follow the sorted order while `tran` keeps the order in which it was read, so ids
        // and positions are unrelated.
        for (int index : byConv) {
            Posting& p = tran[index];
            p.opupd = 1;
            p.tranId = newKey("TRAN");
            if (p.fromytd == "Y") p.coAmt = p.wiAmt = Decimal(-1);
        }

        // Documents: runs of one company, reference, number and kind of source.
        const Posting* first = nullptr;
        // The first row of a run lends its id to the others: rows 41, 42 and 43 of one document
        // get `invId` 41. `first` points into `tran`, so no row may be added inside this loop.
        for (int index : byConv) {
            Posting& p = tran[index];
            if (!first || first->comp != p.comp || first->reference != p.reference || first->docnum != p.docnum ||
                first->typ != p.typ)
                first = &p;
            p.invId = first->tranId;
            // The blank type is tested before the typ, so such a row goes to the general ledger
            // even when its typ is V, and it is stored with type 0.
            if (p.blankType) {
                p.tranCode = GL;
                p.isOffset = false;
                p.doctype = 0;
            } else if (p.typ == "V") {
                p.tranCode = AP;
                p.isOffset = p.account == payablesAccount;
                // The last letter of the document number chooses the second code, R for 11 and S
                // for 12. convertRecurring gives the same two codes to recurring invoices of kind
                // R and S.
                p.tranCode1 = p.docnum.endsWith('R') ? 11 : p.docnum.endsWith('S') ? 12 : 0;
            } else if (p.typ == "O" || p.typ == "C") {
                p.tranCode = AR;
                p.isOffset = p.account == receivablesAccount;
                // Set for the receivables rows for now; checkInvoiceRegister takes it back for the
                // documents that it finds in ARINVREG.
                p.misc = 1;
            } else if (p.typ == "E") {
                p.tranCode = Payroll;
            } else {
                p.tranCode = GL;
            }
        }

        say("Get data from support tables...");
        // dueDatesAgain passes over rows that have a due date, so it has to follow dueDates.
        // invoiceDates overwrites, so where the current and the year-to-date register both match a
        // posting, the date from the year-to-date one stays.
        invoiceDates("APREG", true);
        dueDates("APDET", true);
        dueDatesAgain("APDET", true);
        invoiceDates("YTDAPREG", true);
        invoiceDates("ARREG", false);
        dueDates("ARDET", false);
        dueDatesAgain("ARDET", false);
        invoiceDates("YTDARREG", false);

        // documentsWithoutOffset may turn AP and AR codes into GL. It comes last because
        // dueDatesAgain chooses its rows by those codes.
        offsetLinks();
        documentsWithoutOffset();
    }

    /// The key of the detail searches: combined account, reference, number, unit, side and type.
    static QString detailKey(const QString& combined, const QString& reference, const QString& docnum,
                             const QString& lease, const QString& cd, int doctype)
    {
        // The separator keeps neighbouring parts from running together: without it, 1 followed by
        // 23 would equal 12 followed by 3. The side is not trimmed, unlike the other texts, so
        // both sides of a search must supply it bare.
        return combined.trimmed() + '\x1f' + reference.trimmed() + '\x1f' + docnum.trimmed() + '\x1f' +
               lease.trimmed() + '\x1f' + cd + '\x1f' + QString::number(doctype);
    }

    /// The first posting of each key, in record order.
    template <class KeyOf>
    std::unordered_map<QString, int> firstOfEach(KeyOf keyOf) const
    {
        // try_emplace leaves an existing entry alone, which is what makes the first row win. The
        // values are positions, and they hold for as long as rows are merely added at the end of
        // `tran`.
        std::unordered_map<QString, int> found;
        for (int index = 0; index < static_cast<int>(tran.size()); ++index)
            found.try_emplace(keyOf(tran[index]), index);
        return found;
    }

    // Matches each register row to one posting by its detail key and amount, and gives that
    // posting the register's date. Other rows of the document are not touched here. A register row
    // without a match is passed over.
    void invoiceDates(const QString& table, bool payables)
    {
        const std::vector<Record> rows = readAll(directory, table);
        if (rows.empty()) return;
        // Two indexes are needed because invoice rows are matched with their unit and the other
        // types without it. Both carry the type, so a row cannot match a posting of another type.
        const auto withUnit = firstOfEach([](const Posting& p) {
            return detailKey(p.combined, p.reference, p.docnum, p.lease, p.cd, p.doctype) + '\x1f' +
                   amountText(p.amount);
        });
        const auto withoutUnit = firstOfEach([](const Posting& p) {
            return detailKey(p.combined, p.reference, p.docnum, {}, p.cd, p.doctype) + '\x1f' + amountText(p.amount);
        });
        const QString referenceColumn = payables ? "rven" : "rcus";
        for (const Record& row : rows) {
            const int type = numberOf(row, "rtype").toInt();
            const QString number = textOf(row, "rinv");
            const bool credit = earlier::isCreditInvoice(number, payables);
            const bool debit = payables ? (type == 0 || type == 3) : !(type <= 2 || type == 6);
            const QString side = (debit != credit) ? "D" : "C";
            // The register amount is compared without its sign, as the side in the key already
            // tells debit from credit.
            const QString amount = amountText(numberOf(row, "ramt").abs());
            const QString key =
                type == 0 ? detailKey(textOf(row, "rglno"), textOf(row, referenceColumn), number, textOf(row, "runit"),
                                      side, 0)
                          : detailKey(textOf(row, "rglno"), textOf(row, referenceColumn), number, {}, side, type);
            const auto& index = type == 0 ? withUnit : withoutUnit;
            const auto hit = index.find(key + '\x1f' + amount);
            if (hit == index.end()) continue;
            tran[hit->second].invDate = dateOf(row, "rdate");
            say("Getting Invoice Dates... " + tran[hit->second].docnum);
        }
    }

    // Finds the posting of each open invoice item and gives the due and discount dates to the
    // whole document, offset included. Items of other types are skipped.
    void dueDates(const QString& table, bool payables)
    {
        const std::vector<Record> rows = readAll(directory, table);
        if (rows.empty()) return;
        const QString prefix = payables ? "ap" : "ar";
        const auto index = firstOfEach(
            [](const Posting& p) { return detailKey(p.combined, p.reference, p.docnum, p.lease, p.cd, p.doctype); });
        // Maps a document's id to the positions of its rows, so that a hit on one line reaches the
        // others without another pass over `tran`.
        std::unordered_map<int, std::vector<int>> byDocument;
        for (int i = 0; i < static_cast<int>(tran.size()); ++i) byDocument[tran[i].invId].push_back(i);
        for (const Record& row : rows) {
            if (numberOf(row, prefix + "typ").toInt() != 0) continue;
            const QString number = textOf(row, prefix + "inv");
            const QString side = lineSide(payables, 0, earlier::isCreditInvoice(number, payables));
            const QString key = detailKey(textOf(row, prefix + "glnum"), textOf(row, payables ? "apven" : "arcus"),
                                          number, textOf(row, prefix + "leas"), side, 0);
            const auto hit = index.find(key);
            if (hit == index.end()) continue;
            say("Getting Due Dates... " + tran[hit->second].docnum);
            for (int i : byDocument[tran[hit->second].invId]) {
                tran[i].dueDate = dateOf(row, prefix + "due");
                tran[i].disDate = dateOf(row, prefix + "ddt");
            }
        }
    }

    // A second search for rows that dueDates left without a due date. It goes by account, number,
    // reference, type and posting date, and leaves out the unit and the side, so it can find items
    // that the detail key missed.
    void dueDatesAgain(const QString& table, bool payables)
    {
        const std::vector<Record> rows = readAll(directory, table);
        const QString prefix = payables ? "ap" : "ar";
        std::unordered_map<QString, int> items;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const Record& row = rows[i];
            items.try_emplace(accountOf(textOf(row, prefix + "glnum")) + '\x1f' +
                                  textOf(row, prefix + "inv").trimmed() + '\x1f' +
                                  textOf(row, payables ? "apven" : "arcus").trimmed() + '\x1f' +
                                  QString::number(numberOf(row, prefix + "typ").toInt()) + '\x1f' +
                                  QString::number(julian(dateOf(row, prefix + "trandt"))),
                              i);
        }
        QDate due, discountDate;
        Decimal discount;
        int heldFor = 0;  // The document whose key found the values held.
        QString previous;
        bool previousFound = false;
        const int code = payables ? AP : AR;
        for (Posting& p : tran) {
            // Offsets and rows of the other ledgers are left alone, and so is a due date that was
            // found before.
            if (p.tranCode != code || p.isOffset || p.dueDate.isValid()) continue;
            const QString key = p.account + '\x1f' + p.docnum + '\x1f' + p.reference.trimmed() + '\x1f' +
                                QString::number(p.doctype) + '\x1f' + QString::number(julian(p.trandt));
            // Neighbouring rows often share a key, so the lookup is repeated only when the key
            // changes.
            if (key != previous) {
                previous = key;
                const auto hit = items.find(key);
                previousFound = hit != items.end();
                if (previousFound && textOf(rows[hit->second], prefix + "leas").isEmpty()) {
                    const Record& item = rows[hit->second];
                    due = dateOf(item, prefix + "due");
                    // Receivables take the due date alone; their discount date stays empty and
                    // their discount zero.
                    discountDate = payables ? dateOf(item, "apddt") : QDate();
                    discount = payables ? numberOf(item, "apdsc") : Decimal();
                    heldFor = p.invId;
                }
            }
            // Values found for one invoice are never handed to another.
            if (!previousFound && p.invId != heldFor) {
                due = discountDate = QDate();
                discount = Decimal();
                heldFor = 0;
            }
            p.disAmt = discount;
            if (due.isValid()) {
                p.dueDate = due;
                p.disDate = discountDate;
                say("Getting Due Dates again... " + p.docnum);
            }
        }
    }

    // Gives the rows of a document the id of the row that balances them, and links bank rows to
    // their postings. Both need the ids and the offset marks from convertTran.
    void offsetLinks()
    {
        say("Assigning ID numbers...");
        // Sorting by `invId` first makes each document one unbroken stretch; within it the date
        // text and then the type decide, so the rows of one date and type are neighbours.
        const std::vector<int> order = orderOf(tran, [](const Posting& a, const Posting& b) {
            return std::tie(a.invId, a.typ, a.reference, a.docnum, a.dateText, a.doctype) <
                   std::tie(b.invId, b.typ, b.reference, b.docnum, b.dateText, b.doctype);
        });
        // The first bank row of a key is the one that gets the link. Its check number was padded
        // in convertBank.
        std::unordered_map<QString, int> bankRows;
        for (int i = 0; i < static_cast<int>(bank.size()); ++i) {
            const Record& row = bank[i];
            bankRows.try_emplace(row[bank::comp] + '\x1f' + row[bank::glnum] + '\x1f' + row[bank::reference] + '\x1f' +
                                     row[bank::chknum] + '\x1f' + QString::number(julian(row[bank::trandt])),
                                 i);
        }
        size_t documentStart = 0;
        for (size_t at = 0; at < order.size(); ++at) {
            Posting& p = tran[order[at]];
            if (at == 0 || tran[order[at - 1]].invId != p.invId) documentStart = at;
            // An offset of type 0 to 2 balances the lines at the head of its document, up to the
            // first row of type 3 or above. With ids 10 (type 0), 11 (type 0, the offset) and 12
            // (type 3), row 10 gets offset 11 and row 12 ends the loop.
            if (p.isOffset && p.doctype < 3) {
                for (size_t i = documentStart; i < order.size() && tran[order[i]].invId == p.invId; ++i) {
                    if (tran[order[i]].doctype >= 3) break;
                    tran[order[i]].offsetId = p.tranId;
                }
                // The loop above passed over the offset itself as well and linked it to its own
                // id, so that is undone here.
                p.offsetId = 0;
            } else if (p.isOffset) {
                // From type 3 on, an offset balances a single row, looked for right beside it:
                // same type and document, the next row first and then the one before. With
                // neither, -1 marks that the search failed, as distinct from 0 for no link.
                const auto partner = [&](size_t i) {
                    return tran[order[i]].doctype == p.doctype && tran[order[i]].invId == p.invId;
                };
                if (at + 1 < order.size() && partner(at + 1))
                    tran[order[at + 1]].offsetId = p.tranId;
                else if (at > 0 && partner(at - 1))
                    tran[order[at - 1]].offsetId = p.tranId;
                else
                    p.offsetId = -1;
            } else if (p.account.startsWith('1') && p.account.toInt() <= 11299) {
                const QString check = p.chknum.trimmed();
                const auto hit = bankRows.find(p.comp + '\x1f' + p.account + '\x1f' + p.reference + '\x1f' +
                                               (check.isEmpty() ? QString() : padCheckNum(check)) + '\x1f' +
                                               QString::number(julian(p.trandt)));
                if (hit != bankRows.end()) bank[hit->second].set(bank::b_fk_tran, p.tranId);
            }
        }
    }

    /// A/P and A/R documents without a row on their control account are of the general ledger.
    void documentsWithoutOffset()
    {
        // Runs over documents and not rows: one row on the control account keeps the whole
        // document in its ledger. The first pass gathers the answer by `invId` and the second
        // applies it, since the offset may come after the rows that depend on it.
        std::unordered_map<int, bool> hasOffset;
        for (const Posting& p : tran)
            if (p.typ == "V" || p.typ == "C" || p.typ == "O") hasOffset[p.invId] = hasOffset[p.invId] || p.isOffset;
        for (Posting& p : tran) {
            const auto found = hasOffset.find(p.invId);
            if ((p.typ == "V" || p.typ == "C" || p.typ == "O") && found != hasOffset.end() && !found->second) {
                p.tranCode = GL;
                // The codes 11 and 12 were given to the row as a payables document, so they go
                // together with the AP code.
                p.tranCode1 = 0;
            }
        }
    }

    // The registers and open items.

    /// The search of the register and open-item steps: company, reference, number, account, date and type.
    static QString searchKey(const QString& comp, const QString& reference, const QString& docnum,
                             const QString& account, const QDate& date, int doctype)
    {
        // Unlike detailKey, this holds neither unit, side nor amount, but it has the date.
        // openOthers passes an empty account to search payables without regard to it; an index and
        // its searches must agree on that.
        return comp + '\x1f' + reference.trimmed() + '\x1f' + docnum.trimmed() + '\x1f' + account + '\x1f' +
               QString::number(julian(date)) + '\x1f' + QString::number(doctype);
    }

    /// The customers' kinds, by company and number.
    std::unordered_map<QString, QString> customerKinds() const
    {
        // The kind becomes the typ of receivables rows written from a register or open item. Those
        // steps use "X" when the customer is not in this map, and "V" for payables.
        std::unordered_map<QString, QString> kinds;
        for (const Record& row : readAll(directory, "CUST"))
            kinds.try_emplace(textOf(row, "comp") + '\x1f' + textOf(row, "number"), textOf(row, "code"));
        return kinds;
    }

    // Lets one set of methods serve both ledgers. Registers and open items name the vendor or
    // customer column differently (`rven` and `apven`, `rcus` and `arcus`), so
    // registersAndOpenItems makes a separate value for each kind of source.
    struct Family {
        bool payables;
        QString prefix;     ///< Of the open items' columns.
        QString reference;  ///< The vendor's or customer's column.
        QString control;
    };

    /// The first posting of each company, reference and number that is an invoice line: the document of its other
    /// rows.
    std::unordered_map<QString, int> invoiceIds(const std::vector<Posting>& rows, bool invoicesOnly) const
    {
        // With `invoicesOnly` just type 0 counts, as payments and entries ask for. openInvoices
        // passes false, so a new item joins whatever document already bears its number.
        std::unordered_map<QString, int> ids;
        for (const Posting& p : rows)
            if (!invoicesOnly || p.doctype == 0)
                ids.try_emplace(p.comp + '\x1f' + p.reference.trimmed() + '\x1f' + p.docnum.trimmed(), p.invId);
        return ids;
    }

    /// Writes a line and its offset; the line's id is returned.
    int writePair(std::vector<Posting>& into, Posting line, const Family& family, bool credit, int invId,
                  const Decimal& offsetDiscount = {})
    {
        // The side and ids of the line are set before it is copied, so the offset inherits
        // everything and then changes what differs. Callers rely on the order of the two
        // additions: afterwards the offset is the last row of `into` and the line the one before
        // it.
        line.cd = lineSide(family.payables, line.doctype, credit);
        line.tranId = newKey("TRAN");
        // 0 asks for a new document led by this line. -1 is not 0 and is therefore stored as it
        // is, which is how callers record that no invoice was found.
        line.invId = invId ? invId : line.tranId;
        Posting offset = line;
        offset.account = family.control;
        offset.combined = family.control + line.comp;
        offset.isOffset = true;
        offset.lease.clear();
        offset.cd = otherSide(line.cd);
        // The discount belongs to the line; unless the caller gives the offset one of its own, it
        // is zero there.
        offset.disAmt = offsetDiscount;
        offset.tranId = newKey("TRAN");
        const int id = line.tranId;
        into.push_back(std::move(line));
        into.push_back(std::move(offset));
        return id;
    }

    // The values index the columns of the text table in textsOf, so a new step, or a new order,
    // has to be made in both places.
    enum class Step { RegisterInvoices, RegisterOthers, OpenInvoices, OpenOthers };
    /// What the user reads while a register or open-item step puts its rows in order, and while it writes them.
    static std::pair<const char*, const char*> textsOf(Step step, bool payables)
    {
        // The first row is for receivables and the second for payables; within a row the pairs
        // stand in the order of Step.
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
        // Adds to `history` and not to `tran`, so the index of postings built below stays right
        // throughout, and two runs cannot hide one another.
        const auto [selecting, scanning] = textsOf(Step::RegisterInvoices, family.payables);
        say(selecting);
        std::vector<Record> rows = readAll(directory, source);
        // What remains is invoices that have a number; the other types are left to registerOthers.
        std::erase_if(rows, [](const Record& row) {
            return numberOf(row, "rtype").toInt() != 0 || textOf(row, "rinv").isEmpty();
        });
        const auto key = [&](const Record& row) {
            const QString combined = textOf(row, "rglno");
            return searchKey(companyOf(combined), textOf(row, family.reference), textOf(row, "rinv"),
                             accountOf(combined), dateOf(row, "trandt"), 0);
        };
        // Sorted by the columns that the key is made from, so that lines of one key stand
        // together; the loop below recognises a document by such a run.
        std::stable_sort(rows.begin(), rows.end(), [&](const Record& a, const Record& b) {
            const auto order = [&](const Record& row) {
                return std::make_tuple(textOf(row, "rcomp"), textOf(row, family.reference), textOf(row, "rinv"),
                                       textOf(row, "rglno"), julian(dateOf(row, "trandt")));
            };
            return order(a) < order(b);
        });
        say(scanning);
        std::unordered_map<QString, int> postings;
        for (int i = 0; i < static_cast<int>(tran.size()); ++i) {
            const Posting& p = tran[i];
            postings.try_emplace(searchKey(p.comp, p.reference, p.docnum, p.account, p.trandt, p.doctype), i);
        }
        for (size_t at = 0; at < rows.size();) {
            const QString runKey = key(rows[at]);
            size_t end = at;
            while (end < rows.size() && key(rows[end]) == runKey) ++end;
            // One posting with this key stands for the whole run, and none of its lines is
            // written.
            if (postings.contains(runKey)) {
                at = end;
                continue;
            }
            const bool credit = earlier::isCreditInvoice(textOf(rows[at], "rinv"), family.payables);
            Decimal sum;
            int invId = 0;
            const QString comp = companyOf(textOf(rows[at], "rglno"));
            const QString kind = family.payables ? QString("V")
                                 : kinds.contains(comp + '\x1f' + textOf(rows[at], "rcus"))
                                     ? kinds.at(comp + '\x1f' + textOf(rows[at], "rcus"))
                                     : QString("X");
            // The lines share the id of the first as their document, and their amounts are summed
            // for one common offset: lines of 60.00 and 40.00 lead to an offset of 100.00.
            for (size_t i = at; i < end; ++i) {
                const Record& row = rows[i];
                Posting line = written(comp, textOf(row, family.reference), accountOf(textOf(row, "rglno")), 0,
                                       textOf(row, "rinv"), numberOf(row, "ramt"), kind, family.payables ? AP : AR,
                                       family.payables ? 999916 : 999923);
                line.trandt = line.invDate = dateOf(row, "trandt");
                if (!family.payables) line.dueDate = dateOf(row, "rdate");
                if (family.payables) {
                    line.dueDate = line.disDate = QDate(1900, 1, 1);
                    line.desc = textOf(row, "rdesc");
                }
                line.lease = textOf(row, "runit");
                line.cd = lineSide(family.payables, 0, credit);
                line.tranId = newKey("TRAN");
                if (!invId) invId = line.tranId;
                line.invId = invId;
                sum += numberOf(row, "ramt");
                history.push_back(std::move(line));
            }
            // A copy of the last line, so the offset takes over its dates, typ and number;
            // account, unit, amount, side and id are then replaced. The run has at least one line,
            // so there is one to copy.
            Posting offset = history.back();
            offset.account = family.control;
            offset.combined = family.control + comp;
            offset.isOffset = true;
            offset.lease.clear();
            offset.amount = sum.abs();
            offset.cd = otherSide(offset.cd);
            offset.tranId = newKey("TRAN");
            history.push_back(std::move(offset));
            at = end;
        }
    }

    // Handles the register rows other than invoices. Each one without a posting is written with an
    // offset of its own, instead of one offset for a run as in registerInvoices.
    void registerOthers(const QString& source, const Family& family, std::vector<Posting>& history,
                        const std::unordered_map<QString, QString>& kinds)
    {
        const auto [selecting, scanning] = textsOf(Step::RegisterOthers, family.payables);
        say(selecting);
        std::vector<Record> rows = readAll(directory, source);
        std::erase_if(rows, [](const Record& row) { return numberOf(row, "rtype").toInt() == 0; });
        std::stable_sort(rows.begin(), rows.end(), [&](const Record& a, const Record& b) {
            const auto order = [&](const Record& row) {
                return std::make_tuple(textOf(row, "rcomp"), textOf(row, family.reference), textOf(row, "rinv"),
                                       textOf(row, "rglno"), numberOf(row, "rtype").toInt());
            };
            return order(a) < order(b);
        });
        say(scanning);
        std::unordered_map<QString, int> postings;
        for (int i = 0; i < static_cast<int>(tran.size()); ++i) {
            const Posting& p = tran[i];
            postings.try_emplace(searchKey(p.comp, p.reference, p.docnum, p.account, p.trandt, p.doctype), i);
        }
        // Looks up invoices among the postings in `tran` alone, not among those that
        // registerInvoices has just put into `history`. A row without an invoice there gets -1 as
        // its document.
        const auto invoices = invoiceIds(tran, true);
        for (const Record& row : rows) {
            const int type = numberOf(row, "rtype").toInt();
            const QString combined = textOf(row, "rglno");
            const QString comp = companyOf(combined);
            // Payables rows of type 8 and 9 are searched for under the control account, but if
            // they have to be written, the line still gets the account of the register row.
            const QString account =
                (family.payables && (type == 8 || type == 9)) ? payablesAccount : accountOf(combined);
            if (postings.contains(searchKey(comp, textOf(row, family.reference), textOf(row, "rinv"), account,
                                            dateOf(row, "trandt"), type)))
                continue;
            const QString customer = comp + '\x1f' + textOf(row, family.reference);
            const QString kind = family.payables            ? QString("V")
                                 : kinds.contains(customer) ? kinds.at(customer)
                                                            : QString("X");
            Posting line =
                written(comp, textOf(row, family.reference), accountOf(combined), type, textOf(row, "rinv"),
                        numberOf(row, "ramt"), kind, family.payables ? AP : AR, family.payables ? 999916 : 999923);
            line.invDate = dateOf(row, "rdate");
            line.trandt = dateOf(row, "trandt");
            line.lease = textOf(row, "runit");
            if (family.payables) line.desc = textOf(row, "rdesc");
            const auto invoice = invoices.find(comp + '\x1f' + line.reference.trimmed() + '\x1f' + line.docnum);
            // Worked out before the line is moved into writePair, as its document number cannot be
            // relied on after that.
            const bool credit = earlier::isCreditInvoice(line.docnum, family.payables);
            writePair(history, std::move(line), family, credit, invoice != invoices.end() ? invoice->second : -1);
            // writePair has just added the line and then its offset, so these are the last two
            // rows. Only receivables lines are linked here.
            if (!family.payables) history[history.size() - 2].offsetId = history.back().tranId;
        }
    }

    // Goes through the open invoice items. An item that has a posting marks that document as open;
    // one without is added to `tran` with an offset, so it becomes a posting like any other.
    void openInvoices(const Family& family, const std::unordered_map<QString, QString>& kinds)
    {
        const auto [selecting, scanning] = textsOf(Step::OpenInvoices, family.payables);
        say(selecting);
        const QString p = family.prefix;
        std::vector<Record> rows = readAll(directory, family.payables ? "APDET" : "ARDET");
        std::erase_if(rows, [&](const Record& row) {
            return numberOf(row, p + "typ").toInt() != 0 || textOf(row, p + "inv").isEmpty();
        });
        std::stable_sort(rows.begin(), rows.end(), [&](const Record& a, const Record& b) {
            const auto order = [&](const Record& row) {
                return std::make_tuple(textOf(row, family.reference), textOf(row, p + "inv"), textOf(row, p + "glnum"),
                                       julian(dateOf(row, p + "trandt")));
            };
            return order(a) < order(b);
        });
        say(scanning);
        // Only rows that were there before this step count as found, so that two items of one key are both kept.
        std::unordered_map<QString, int> postings;
        for (int i = 0; i < static_cast<int>(tran.size()); ++i) {
            const Posting& row = tran[i];
            postings.try_emplace(searchKey(row.comp, row.reference, row.docnum, row.account, row.trandt, row.doctype),
                                 i);
        }
        std::unordered_map<int, std::vector<int>> byDocument;
        for (int i = 0; i < static_cast<int>(tran.size()); ++i) byDocument[tran[i].invId].push_back(i);
        // "N" on the rows of the document keeps checkTran from treating it as history, even if its
        // postings came from the year-to-date or life-to-date table.
        const auto markOpen = [&](int found) {
            for (int i : byDocument[tran[found].invId]) tran[i].fromytd = "N";
        };
        // Not constant, unlike in the other steps: documents written below are entered too, so a
        // second item with the same number joins the first one's document instead of starting
        // another.
        auto invoices = invoiceIds(tran, false);
        for (const Record& row : rows) {
            const QString combined = textOf(row, p + "glnum");
            const QString comp = companyOf(combined);
            const QString reference = textOf(row, family.reference);
            const QString number = textOf(row, p + "inv");
            const QDate date = dateOf(row, p + "trandt");
            // Receivables on the `jibOffset` account may have been posted under `revenueOffset`,
            // so that account is tried first and the item's own second. A hit also receives the
            // item's due date, and its invoice date if it has none.
            if (!family.payables && accountOf(combined) == accounts.jibOffset) {
                auto hit = postings.find(searchKey(comp, reference, number, accounts.revenueOffset, date, 0));
                if (hit == postings.end())
                    hit = postings.find(searchKey(comp, reference, number, accounts.jibOffset, date, 0));
                if (hit != postings.end()) {
                    Posting& found = tran[hit->second];
                    found.dueDate = dateOf(row, "ardue");
                    if (!found.invDate.isValid()) found.invDate = dateOf(row, "ardat");
                    markOpen(hit->second);
                    continue;
                }
                // An item of this kind that has neither a posting nor a balance is dropped.
                if (numberOf(row, "arbal").isZero()) continue;
            }
            const auto hit = postings.find(searchKey(comp, reference, number, accountOf(combined), date, 0));
            if (hit != postings.end()) {
                markOpen(hit->second);
                continue;
            }
            const QString customer = comp + '\x1f' + reference;
            const QString kind = family.payables            ? QString("V")
                                 : kinds.contains(customer) ? kinds.at(customer)
                                                            : QString("X");
            Posting line = written(comp, reference, accountOf(combined), 0, number, numberOf(row, p + "amt"), kind,
                                   family.payables ? AP : AR, family.payables ? 999915 : 999922);
            line.invDate = dateOf(row, p + "dat");
            line.trandt = date;
            line.dueDate = dateOf(row, p + "due");
            if (family.payables) {
                line.disDate = dateOf(row, "apddt");
                line.disAmt = numberOf(row, "apdsc");
            }
            line.lease = textOf(row, p + "leas");
            // Put together before the line is moved into writePair, because it is needed again
            // afterwards.
            const QString document = comp + '\x1f' + reference.trimmed() + '\x1f' + line.docnum;
            const auto invoice = invoices.find(document);
            writePair(tran, std::move(line), family, earlier::isCreditInvoice(number, family.payables),
                      invoice != invoices.end() ? invoice->second : 0);
            // The line is the last row but one. try_emplace leaves the entry alone when the
            // document was known before.
            invoices.try_emplace(document, tran[tran.size() - 2].invId);
        }
    }

    // The counterpart of openInvoices for the remaining types. It has to follow it, because the
    // invoices added there are among those that these rows look for.
    void openOthers(const Family& family, const std::unordered_map<QString, QString>& kinds)
    {
        const auto [selecting, scanning] = textsOf(Step::OpenOthers, family.payables);
        say(selecting);
        const QString p = family.prefix;
        std::vector<Record> rows = readAll(directory, family.payables ? "APDET" : "ARDET");
        std::erase_if(rows, [&](const Record& row) { return numberOf(row, p + "typ").toInt() == 0; });
        std::stable_sort(rows.begin(), rows.end(), [&](const Record& a, const Record& b) {
            const auto order = [&](const Record& row) {
                return std::make_tuple(textOf(row, family.reference), textOf(row, p + "inv"), textOf(row, p + "glnum"),
                                       numberOf(row, p + "typ").toInt());
            };
            return order(a) < order(b);
        });
        say(scanning);
        // This date serves the search. A receivables item is sought by `ardat`, although the row
        // written for it takes its posting date from `artrandt`.
        const QString dateColumn = family.payables ? "aptrandt" : "ardat";
        // Payables are matched without their account and receivables with it, hence two indexes
        // over the same rows.
        std::unordered_map<QString, int> postings, withAccount;
        for (int i = 0; i < static_cast<int>(tran.size()); ++i) {
            const Posting& row = tran[i];
            postings.try_emplace(searchKey(row.comp, row.reference, row.docnum, {}, row.trandt, row.doctype), i);
            withAccount.try_emplace(
                searchKey(row.comp, row.reference, row.docnum, row.account, row.trandt, row.doctype), i);
        }
        const auto invoices = invoiceIds(tran, true);
        for (const Record& row : rows) {
            const QString combined = textOf(row, p + "glnum");
            const QString comp = companyOf(combined);
            const QString reference = textOf(row, family.reference);
            const QString number = textOf(row, p + "inv");
            const int type = numberOf(row, p + "typ").toInt();
            const QDate date = dateOf(row, dateColumn);
            // An `ardue` that begins with RV marks a receivables row of type 5 that may stand
            // under `revenueOffset`. It is passed over when a posting is there or its balance is
            // zero; otherwise it goes through the ordinary search.
            if (!family.payables && type == 5 && textOf(row, "ardue").startsWith("RV")) {
                const auto hit =
                    withAccount.find(searchKey(comp, reference, number, accounts.revenueOffset, date, type));
                if (hit != withAccount.end() || numberOf(row, "arbal").isZero()) continue;
            }
            const auto hit =
                family.payables ? postings.find(searchKey(comp, reference, number, {}, date, type))
                                : withAccount.find(searchKey(comp, reference, number, accountOf(combined), date, type));
            // Iterators may be compared only with the end of the map they came from, so the choice
            // of map is repeated here.
            if (hit != (family.payables ? postings.end() : withAccount.end())) {
                // Marking the one row is enough: checkTran treats a document as history only if
                // its rows are "Y" without exception.
                tran[hit->second].fromytd = "N";
                continue;
            }
            const QString customer = comp + '\x1f' + reference;
            const QString kind = family.payables            ? QString("V")
                                 : kinds.contains(customer) ? kinds.at(customer)
                                                            : QString("X");
            Posting line = written(comp, reference, accountOf(combined), type, number, numberOf(row, p + "amt"), kind,
                                   family.payables ? AP : AR, family.payables ? 999915 : 999922);
            line.invDate = dateOf(row, p + "dat");
            line.trandt = dateOf(row, p + "trandt");
            line.lease = textOf(row, p + "leas");
            const auto invoice = invoices.find(comp + '\x1f' + reference.trimmed() + '\x1f' + line.docnum);
            writePair(tran, std::move(line), family, earlier::isCreditInvoice(number, family.payables),
                      invoice != invoices.end() ? invoice->second : -1);
        }
    }

    // The registers come before the open items of their ledger. They skip whatever has a posting
    // in `tran`, and the open items add postings there, so the other order would keep register
    // rows out of the history tables.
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
        // Works row by row, and so can part a document for a moment; the loop over the two ledgers
        // below brings its rows together again if at least one kept its code.
        for (Posting& p : tran)
            if ((p.tranCode == AR || p.tranCode == AP) && !p.dueDate.isValid() && !p.invDate.isValid()) p.tranCode = GL;
        say("Checking Production Dates...");
        // Rows written from open items have no production date yet, so this has to come after
        // them.
        for (Posting& p : tran)
            if (!p.proddt.isValid()) p.proddt = p.trandt;
        // A document stays in its ledger when any of its rows found a date; it is history only when all its rows are.
        for (const int code : {AR, AP}) {
            std::unordered_map<int, bool> allHistory;
            for (const Posting& p : tran)
                if (p.tranCode == code) {
                    // Starts from true and stays so while the rows read "Y". Rows of Y, Y and N
                    // give false, and the whole document then ends with an empty `fromytd`, the N
                    // included.
                    const auto [at, added] = allHistory.try_emplace(p.invId, true);
                    at->second = at->second && p.fromytd == "Y";
                }
            for (Posting& p : tran) {
                const auto found = allHistory.find(p.invId);
                if (found == allHistory.end()) continue;
                p.tranCode = code;
                p.fromytd = found->second ? "Y" : "";
            }
        }
    }

    void checkInvoiceRegister()
    {
        // A document named in ARINVREG has `misc` cleared on its rows; one that is not listed
        // keeps what convertTran gave it. Without that table nothing changes.
        std::unordered_map<QString, int> byNumber;
        for (const Posting& p : tran)
            byNumber.try_emplace(p.comp + '\x1f' + p.reference.trimmed() + '\x1f' + p.docnum, p.invId);
        std::unordered_map<int, bool> listed;
        for (const Record& row : readAll(directory, "ARINVREG")) {
            const auto found = byNumber.find(textOf(row, "icomp") + '\x1f' + textOf(row, "icus").trimmed() + '\x1f' +
                                             textOf(row, "iinv").trimmed());
            if (found != byNumber.end()) listed[found->second] = true;
        }
        for (Posting& p : tran)
            if (listed.contains(p.invId)) p.misc = 0;
    }

    // Gathers payroll rows by company, number and date; unlike in convertTran, the reference plays
    // no part. It runs before payrollSummary, whose rows are also of typ E and type 9 but have no
    // number, and would otherwise be drawn into common documents.
    void payrollDocuments()
    {
        const std::vector<int> order = orderOf(tran, [](const Posting& a, const Posting& b) {
            return std::make_tuple(a.comp, a.docnum, julian(a.trandt)) <
                   std::make_tuple(b.comp, b.docnum, julian(b.trandt));
        });
        const Posting* first = nullptr;
        for (int index : order) {
            Posting& p = tran[index];
            // The row that leads a run may be of any typ; its id is used, but only the E rows of
            // type 9 are changed.
            if (!first || first->comp != p.comp || first->docnum != p.docnum || first->trandt != p.trandt) first = &p;
            if (p.typ == "E" && p.doctype == 9) {
                p.invId = first->tranId;
                p.tranCode = Payroll;
                p.isOffset = false;
            }
        }
    }

    struct SummaryColumn {
        // Names the column of INSTALL that holds the account, not the account itself.
        const char* account;
        const char* side;
        // Without its first letter: QTRYTD has the figure twice, with q for the quarter and y for
        // the year.
        const char* column;
        const char* description;
    };

    // Replaces the employees' quarter and year figures in QTRYTD by postings and by rows of hours,
    // two for each employee: one for the year up to the quarter and one for the quarter.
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
        // From January to March the figures are taken as those of the year before, so in February
        // 2006 the year row is dated 1 January 2005, and from April on 1 January 2006.
        const QDate yearDate(firstQuarter ? today.year() - 1 : today.year(), 1, 1);
        QStringList payrollAccounts;
        for (const SummaryColumn& column : columns)
            if (settings.schema().find(QString(column.account)))
                payrollAccounts << accountOf(textOf(settings, column.account));
        // Sets aside this year's payroll postings on the accounts that the summary uses. It must
        // be done before the summary rows are added, since they too are of typ E and type 9 on
        // these accounts and would be caught by the same test.
        for (Posting& p : tran) {
            if (p.typ == "E" && p.doctype == 9 && p.trandt.year() == today.year() &&
                (p.account.startsWith('2') || p.account.startsWith('7')) && payrollAccounts.contains(p.account)) {
                p.typ = "X";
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
            // Stands if the company has no header in GLMHED.
            QDate quarterDate = today;
            if (const auto found = lastUpdate.find(comp); found != lastUpdate.end()) {
                // The month is the first two characters of `payupd`, and the quarter row is dated
                // the first of the month after it: 06 gives 1 July. From April on, 12 would give 1
                // January of next year, so that is put back to this year; in the first quarter it
                // gives 1 January of this year directly.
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
                // The year figure includes the quarter, so the quarter is taken off and the two
                // rows add up to the year: 500 for the year and 120 for the quarter give rows of
                // 380 and 120. The hours below are split in the same way.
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
        // A zero figure leaves no row and uses up no key.
        if (amount.isZero()) return;
        Posting row = written(comp, employee, account, 9, {}, amount, "E", Payroll, 52);
        row.amount = amount;  // Signed: a year figure below the quarter's gives a negative row.
        row.cd = side;
        row.desc = description;
        row.trandt = row.proddt = date;
        row.tranId = newKey("TRAN");
        tran.push_back(std::move(row));
    }

    /// Gathers the rows of one A/P or A/R invoice under the id of its first credit.
    void groupDocuments(int code)
    {
        // The side is part of the order but not of the test for a run. Since C sorts before D, the
        // credits of a document number come first and the debits after them join the credit's
        // document.
        const std::vector<int> order = orderOf(tran, [](const Posting& a, const Posting& b) {
            return std::tie(a.comp, a.reference, a.docnum, a.cd) < std::tie(b.comp, b.reference, b.docnum, b.cd);
        });
        for (size_t at = 0; at < order.size(); ++at) {
            const Posting& start = tran[order[at]];
            // A run starts at a credit of this ledger that has no check number; rows with one can
            // still be drawn in.
            if (start.cd != "C" || !start.chknum.trimmed().isEmpty() || start.tranCode != code) continue;
            for (size_t i = at; i < order.size(); ++i) {
                Posting& p = tran[order[i]];
                // The first row that differs ends the run. Payables must agree in amount,
                // receivables in typ: after an A/P credit of 100.00 in document 41, a debit of
                // 100.00 from document 57 moves to 41, while one of 60.00 stops the search.
                if (p.comp != start.comp || p.reference != start.reference || p.docnum != start.docnum ||
                    p.tranCode != code || (code == AP ? p.amount != start.amount : p.typ != start.typ))
                    break;
                p.invId = start.invId;
            }
        }
    }

    /// Older rows of an account that a balance-forward row stands for no longer count in its balance.
    void balanceForward()
    {
        say("Checking Balance Forwards...");
        // The limit is the header's `fiscalyear` less one year: 31 December 2005 gives 31 December
        // 2004. A posting of that very day still counts as older, and one of 1 January 2005 does
        // not.
        std::unordered_map<QString, QDate> closes;
        for (const Record& row : readAll(directory, "GLMHED")) {
            const QDate fiscal = dateOf(row, "fiscalyear");
            if (fiscal.isValid()) closes.try_emplace(textOf(row, "compnum"), fiscal.addYears(-1));
        }
        std::unordered_map<QString, QDate> carried;
        // An N row is the sign that an account has a balance carried forward. Accounts without
        // one, and companies without a readable fiscal year, are left as they are.
        for (const Posting& p : tran)
            if (p.typ == "N") {
                const auto close = closes.find(p.comp);
                if (close != closes.end()) carried.try_emplace(p.comp + '\x1f' + p.account, close->second);
            }
        if (carried.empty()) return;
        for (Posting& p : tran) {
            if (p.typ == "N") continue;
            const auto found = carried.find(p.comp + '\x1f' + p.account);
            if (found == carried.end() || !p.trandt.isValid() || p.trandt > found->second) continue;
            // A/P and A/R rows keep their id and ledger code and are marked by the second code
            // alone. Rows of the other ledgers have id and code negated as well: id 87 with code 3
            // becomes -87 and -3.
            if (p.tranCode == AP) {
                p.tranCode1 = 999932;
                say("Checking AP Balance Forwards " + p.docnum);
            } else if (p.tranCode == AR) {
                p.tranCode1 = 999931;
                say("Checking AR Balance Forwards " + p.docnum);
            } else {
                p.tranId = -p.tranId;
                p.tranCode = -p.tranCode;
                p.tranCode1 = 999930;
            }
        }
    }

    // Writing the tables.

    Record rowOf(const Posting& p, const Schema& schema) const
    {
        // The old columns go in first and the converted values over them, so a field set below
        // wins over an old column of the same name. Rows that the conversion built have no old
        // record and skip that step.
        Record row(schema);
        if (p.old.schema().fields().size()) carry(p.old, row);
        row.set(tran::tran_id, p.tranId);
        row.set(tran::inv_id, p.invId);
        row.set(tran::offset_id, p.offsetId);
        row.set(tran::is_offset, p.isOffset);
        row.set(tran::comp, p.comp);
        // A number that convertTran made up for grouping is not stored; the column stays blank, as
        // it was.
        row.set(tran::docnum, p.moddocnum ? QString() : p.docnum);
        row.set(tran::reference, p.reference);
        row.set(tran::typ, p.typ);
        row.set(tran::glnum, p.account);
        row.set(tran::cd, p.cd);
        row.set(tran::gltranamt, p.amount);
        row.set(tran::desc, p.desc);
        row.set(tran::lease, p.lease);
        row.set(tran::chknum, p.chknum);
        row.set(tran::trandt, p.trandt);
        row.set(tran::proddt, p.proddt);
        row.set(tran::inv_date, p.invDate);
        row.set(tran::due_date, p.dueDate);
        row.set(tran::dis_date, p.disDate);
        row.set(tran::dis_amt, p.disAmt);
        row.set(tran::doctype, static_cast<DocType>(p.doctype));
        row.setValue(tran::tran_code, Decimal(p.tranCode));
        row.setValue(tran::tran_code1, Decimal(p.tranCode1));
        row.set(tran::misc, p.misc);
        row.set(tran::opupd, p.opupd);
        row.set(tran::co_amt, p.coAmt);
        row.set(tran::wi_amt, p.wiAmt);
        row.set(tran::fromytd, p.fromytd);
        row.set(tran::fromtran, p.fromtran);
        row.set(tran::isconvert, true);
        row.setDeleted(p.old.schema().fields().size() && p.old.isDeleted());
        return row;
    }

    Schema postingSchema() const
    {
        // The extra columns are taken from the first posting. convertTran puts the rows of TRAN at
        // the front, so they are that table's columns whenever it has rows.
        const Schema old =
            tran.empty() || !tran.front().old.schema().fields().size() ? Schema() : tran.front().old.schema();
        return withOldColumns(tran::table.schema(), old);
    }

    // Comes last, because the steps before it still change ids, codes and links, and because the
    // key counters must have reached their final values.
    void writePostings()
    {
        say("Creating new fields in Transaction table.  This may take a while...");
        const Schema schema = postingSchema();
        {
            const QString file = "TRAN.DBF";
            directory.remove(file);
            Table made = directory.create(file, schema);
            Transaction writing(directory);
            // Converts and appends one row at a time, unlike replaceTable, so that a second copy
            // of the postings is not built up in memory.
            for (const Posting& p : tran) made.append(rowOf(p, schema));
            writing.commit();
        }
        // The register histories are written with the present columns alone, since their rows were
        // built here and carry no old record.
        const Schema plain = tran::table.schema();
        for (const auto& [name, rows] : {std::pair{"APREG_D", &apHistory}, std::pair{"ARREG_D", &arHistory}}) {
            std::vector<Record> made;
            made.reserve(rows->size());
            for (const Posting& p : *rows) made.push_back(rowOf(p, plain));
            replaceTable(directory, name, plain, made);
        }
        replaceTable(directory, "BANK", bank.empty() ? bank::table.schema() : bank.front().schema(), bank);
        std::vector<Record> counters;
        // The map holds the next free number for each table, not the last one used, and it is
        // stored as it is.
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
                    // Companies without year-to-date postings, or without a usable date in them,
                    // get 1 January of the year 1 instead of an empty date.
                    const auto found = glmhedDates.find(textOf(old, "compnum"));
                    const bool known = found != glmhedDates.end();
                    row.setValue("convytd",
                                 known && found->second.first.isValid() ? found->second.first : QDate(1, 1, 1));
                    row.setValue("lstyrclose",
                                 known && found->second.second.isValid() ? found->second.second : QDate(1, 1, 1));
                }});
        // The company moves from the combined account into its own column while `glnum` is cut to
        // the account. `fill` reads the old row, so the cut does not get in its way.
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
        // retype does not test for the file, so the optional tables are asked for first here.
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
        // `afenum` is cut like an account, with its company moved to `comp`. The figures keep
        // their own columns and are copied to `oe_` columns beside them.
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
        // Nothing is cut or retyped here; the two life-to-date figures are merely copied to
        // columns of their own.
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
        // Several postings can share company, vendor and number; the first in record order decides
        // which document the check points to.
        std::unordered_map<QString, int> documents;
        for (const Posting& p : tran) documents.try_emplace(p.comp + '\x1f' + p.reference + '\x1f' + p.docnum, p.invId);
        int next = 1;
        retype(directory, "APCHECK.DBF",
               {{},
                {Field("ck_id", FieldType::Integer, 4), Field("ck_fk_inv", FieldType::Integer, 4)},
                {},
                [&](const Record& old, Record& row) {
                    // The rows are numbered from 1 in the order in which they are rewritten, with
                    // `next` living outside the callback. After five rows it is 6, the value
                    // stored below as the next key.
                    row.setValue("ck_id", Decimal(next++));
                    const auto found = documents.find(textOf(old, "ckcomp") + '\x1f' + textOf(old, "ckvend") + '\x1f' +
                                                      textOf(old, "ckinv"));
                    // -1 stands for a check whose invoice has no posting.
                    row.setValue("ck_fk_inv", Decimal(found == documents.end() ? -1 : found->second));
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
        // Ledger entries and payables invoices end up in one table, so they share this counter and
        // their ids do not overlap.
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
        // Entries that agree in these five columns form one recurring entry.
        const auto entryKey = [](const Record& row) {
            return std::make_tuple(row[rtran::comp], row[rtran::chknum], row[rtran::docnum], row[rtran::typ],
                                   row[rtran::reference]);
        };
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return entryKey(rows[a]) < entryKey(rows[b]); });
        // Gives each entry the id of the first of its group. This is done before the invoices are
        // added to `rows`, so they take no part in the grouping.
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
        // Keeps a copy of DOI with its old columns. It has to be made before the retyping at the
        // end of this method turns the text dates into true ones.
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
            // An invalid QDate is less than a valid one, so the later of the two dates is taken,
            // and the only one if the other is blank.
            base.setValue("upd_date", std::max(expenses, revenue));
            // An owner whose listed figures are zero throughout gets no year row.
            bool any = !figure("orgpre").isZero() || !figure("taxrelytd").isZero();
            for (const char* column : {"grevrelytd", "grssusltd", "netsusltd", "taxsusltd"})
                any = any || !figure(column).isZero();
            for (int expense = 71; expense <= 75; ++expense)
                any = any || !numberOf(row, QString("exp%1ytd").arg(expense)).isZero();
            if (any) {
                Record year = base;
                // While the owner is in suspense, the released revenue is left out of this row; it
                // goes into one of the two rows below instead, so it is not counted as revenue
                // here.
                year.setValue("rev", inSuspense ? Decimal() : figure("grevrelytd"));
                // Taxes and expenses change their sign on the way into the history: an expense of
                // 40 becomes -40. The prepayment is the part used up: 500 paid and 120 left give
                // 380.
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
        // These rows go after the others, whatever the order of their owners in DOI.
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
    // cleanPath removes a closing slash, without which fileName would be empty: both D:/books/acme
    // and D:/books/acme/ give D:/books/acme-converting. The folder lies beside the target, under
    // the same parent.
    const QFileInfo info(QDir::cleanPath(target));
    return info.absolutePath() + "/" + info.fileName() + "-converting";
}

namespace {

/// Lies in the work folder from before the copy until the books are whole.
constexpr char unfinishedMark[] = "CONVERTING.RUN";

}  // namespace

// True while the marker file is there. run creates it before copying and removes it just before
// the move, so a folder left by a run that broke off can be told from whole books.
bool Conversion::isUnfinished(const QString& folder)
{
    return existsIn(folder, unfinishedMark);
}

// Returns the message for the user, or an empty text when the conversion may go ahead. It tests
// the edition first and the tables one by one afterwards, so books converted already are named as
// such and not reported for a table.
QString Conversion::refusal(const QString& source) const
{
    if (!existsIn(source, "TRAN.DBF")) return QString("%1 holds no books of the earlier edition.").arg(source);
    try {
        const Directory directory(source);
        const auto has = [&](const QString& table, const char* column) {
            return existsIn(source, table) && directory.open(table).schema().find(QString(column));
        };
        if (!earlier::isEarlierEdition(source)) return QString("The books in %1 are converted already.").arg(source);
        // Either column is a sign that the tables were partly rewritten although the folder still
        // counts as the earlier edition.
        if (has("BANK.DBF", "b_id") || has("GL.DBF", "comp"))
            return QString("A conversion of the books in %1 was begun and not finished, so they can no longer be "
                           "converted. Unpack the zip of the copied tables that the conversion left in that folder, "
                           "or copy the earlier edition's folder again, and convert that.")
                .arg(source);
    } catch (const Error& error) {
        return QString("The books in %1 cannot be read: %2").arg(source, error.message());
    }
    const Directory directory(source);
    // Required tables must be there; optional ones join the list only if they exist, so their
    // absence is no reason to refuse.
    QStringList tables = earlier::requiredTables();
    for (const QString& table : earlier::optionalTables())
        if (existsIn(source, table + ".DBF")) tables << table;
    for (const QString& table : tables) {
        if (!existsIn(source, table + ".DBF"))
            return QString("The table %1 is missing from %2, so the books cannot be converted.").arg(table, source);
        try {
            // Opened for exclusive use and closed at once, to learn whether another program has
            // the table open. Nothing stays locked for the copy that follows.
            directory.open(table + ".DBF", Access::Exclusive);
        } catch (const Error& error) {
            return QString("The table %1 cannot be opened, so the books cannot be converted: %2")
                .arg(table, error.message());
        }
    }
    return {};
}

namespace {

// Goes by the suffix in any letter case and looks at the folder itself, not at folders below it.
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
    // Returns an empty text on success and otherwise the name of the file that could not be
    // copied.
    StatusScope status(progress);
    return copyPlainFiles(from, to,
                          [&](const QString& copy) { status.say("Copying file " + QDir::toNativeSeparators(copy)); });
}

bool markUnfinished(const QString& work)
{
    // The exception becomes a result here, because run calls this outside its own try block.
    try {
        File::create(pathIn(work, unfinishedMark));
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

// True when the converted books stand in `target`; otherwise `failure_` says why. The steps change
// just the copy in the work folder, so a failure on the way costs no more than that folder.
bool Conversion::run(const QString& source, const QString& target, const std::function<void(const QString&)>& copied)
{
    finishReplacing(target);
    failure_ = refusal(source);
    if (!failure_.isEmpty()) return false;
    const QString work = workFolderFor(target);
    // Clears whatever an earlier attempt left behind, so that its files do not mix with the new
    // copy.
    QDir(work).removeRecursively();
    // The mark is made before the first file is copied. A run that ends abruptly at any later
    // point, up to the mark's removal, therefore leaves a folder that isUnfinished recognises.
    if (!QDir().mkpath(work) || !markUnfinished(work)) {
        failure_ = QString("The folder %1 cannot be made.").arg(work);
        return false;
    }
    // Sets the message and removes the work folder, and returns false so that callers can leave
    // with it in one statement.
    const auto fail = [&](const QString& why) {
        failure_ = why;
        QDir(work).removeRecursively();
        return false;
    };
    if (const QString file = copyShown(source, work, session_.progress()); !file.isEmpty())
        return fail(QString("The file %1 could not be copied from %2; it may be in use by another program. "
                            "Close it and convert again.")
                        .arg(file, source));
    // Called while the copy is still as the earlier edition left it, indexes included; from the
    // next line on it is changed.
    if (copied) copied(work);
    removeIndexes(work);
    // Tables of these names that came along with the copy are not input for the conversion.
    // jibhist, nextkey and payhrs are made anew by the steps.
    for (const char* file : {"jibhist.dbf", "logtran.dbf", "nextkey.dbf", "payhrs.dbf"})
        if (existsIn(work, file)) QFile::remove(pathIn(work, file));
    try {
        const StatusScope status(session_.progress(), {}, "Converting data.  This may take a while....");
        {
            Steps steps{session_, accounts_, Directory(work)};
            // convertTran links to the bank rows, and the registers look for its postings.
            // checkTran needs the dates and marks of the open items, and groupDocuments and
            // balanceForward need the ledger codes that checkTran settles. writePostings stores
            // the result of them all.
            steps.convertBank();
            steps.convertTran();
            steps.registersAndOpenItems();
            steps.checkTran();
            steps.checkInvoiceRegister();
            steps.payrollDocuments();
            steps.payrollSummary();
            steps.convertPreparedChecks();
            steps.convertRecurring();
            steps.groupDocuments(AP);
            steps.groupDocuments(AR);
            steps.balanceForward();
            steps.convertOwnerHistory();
            steps.convertMasters();
            steps.writePostings();
        }
        upgradeEarlierTables(session_, Directory(work));
        Expand expand(session_, work);
        // Expand reports a failure by its result and not by an exception, so it has to be tested;
        // `failed` supplies the names for the message.
        if (!expand.run(true))
            return fail(
                QString("The converted books could not be brought up to date: %1.").arg(expand.failed().join(", ")));
        // Waits until the tables have been brought up to date, since it works on the converted
        // figures in their final columns.
        settleConvertedFigures(session_, work);
        const Directory converted(work);
        Table install = converted.open(install::table.fileName(), Access::Exclusive);
        // The date of the conversion goes into the first row of the settings table, if it has one.
        if (install.count() > 0) {
            Record row = install.read(1);
            row.set(install::convdate, session_.clock().now().date());
            row.set(install::balcon08, false);
            install.update(row);
        }
    } catch (const Error& error) {
        return fail(QString("The conversion stopped: %1").arg(error.message()));
    }
    // The mark goes first, so that the moved books do not carry it. If it cannot be removed, the
    // move is not tried.
    if (Disk::current().remove(pathIn(work, unfinishedMark)) != 0 || !putInPlace(work, target))
        return fail(QString("The converted books could not be moved to %1.").arg(target));
    return true;
}

}  // namespace talvo
