/*
 * Checks new names for duplicates and appends those that pass to MAIL, trims near duplicates from
 * MAIL, counts its codes and exports chosen codes as a text and a table. checkNewNames drives the
 * first path: readNewNames loads the list into memory, markDuplicates overwrites the code of names
 * that are found elsewhere, and addNewNames stores the rows whose code is still from 1 to 12. The
 * checks leave a code of 13 or more alone, so their order decides which code a name ends with. The
 * list of new names itself is only read.
 */
#include "books/mailing/mail.h"

#include "base/error.h"
#include "base/paths.h"
#include "base/progress.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/outside_file.h"
#include "catalogue/cust.h"
#include "catalogue/mail.h"
#include "catalogue/nextkey.h"
#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>

#include <sys/stat.h>

namespace talvo {
namespace {

/// The rows of any table, its address and state taken from `add1` and `st` when it is a customer table.
struct Company {
    QString name, address, city, state, zip;
};

// Any table with "CUS" in its name, in either case, is read by the customer columns. The texts are
// passed on as they are, so callers trim or pad them before comparing.
std::vector<Company> companiesOf(const Table& table)
{
    const bool customers = table.name().contains("CUS", Qt::CaseInsensitive);
    std::vector<Company> companies;
    table.scan([&](const Record& row) {
        if (row.isDeleted()) return;
        companies.push_back({row.value("name").text(), row.value(customers ? "add1" : "address").text(),
                             row.value("city").text(), row.value(customers ? "st" : "state").text(),
                             row.value("zip").text()});
    });
    return companies;
}

// Exactly `width` characters, cut or filled with blanks, so that joined keys line up.
QString padded(const QString& text, int width)
{
    return text.left(width).leftJustified(width);
}

// Twenty characters: the city in the first ten, the address in the last ten. The fixed widths make
// keys sort by city first and keep a short city from running into the address. "OKLAHOMA CITY"
// counts only as "OKLAHOMA C".
QString addressKey(const QString& city, const QString& address)
{
    return padded(city, 10) + padded(address, 10);
}

/// The new names as the checks see them.
struct Candidate {
    // As the list has them; the checks within the list and those by address compare these.
    Company raw;
    // The raw texts after strip(), which the checks by name against other tables compare.
    QString name1, city1, address1;
    // Starts as the code given for the whole list and is replaced when a check finds a duplicate.
    int code;
    int recno;  ///< Place on the list, from 0.
};

// The first check that gives a code of 13 or more has the last word.
void mark(Candidate& row, int code)
{
    if (row.code < 13) row.code = code;
}

// Text that is no number reads as 0, so an empty zip counts as missing just as "00000" does.
bool zipMissing(const Candidate& row)
{
    return row.raw.zip.trimmed().toDouble() < 1;
}

/// The walk of the checks inside the new list: in `order`, each row in turn is the anchor, and the rows after it
/// with the same key are compared. Among duplicates the one that stands first on the list keeps its code.
void markWithin(std::vector<Candidate>& rows, const std::function<QString(const Candidate&)>& orderKey,
                const std::function<bool(const Candidate& anchor, const Candidate& row)>& sameGroup,
                const std::function<bool(const Candidate& anchor, const Candidate& row)>& isDuplicate, int code,
                const std::function<void(const Candidate& anchor)>& announce)
{
    // Only the indexes are sorted; `rows` stays in list order, because other code finds a row's
    // record by the same index.
    std::vector<int> order(rows.size());
    for (size_t at = 0; at < rows.size(); ++at) order[at] = int(at);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return orderKey(rows[a]) < orderKey(rows[b]); });
    for (size_t at = 0; at < order.size(); ++at) {
        Candidate& anchor = rows[order[at]];
        // A name without a zip gets the code with no comparison at all.
        if (zipMissing(anchor)) {
            mark(anchor, code);
            continue;
        }
        announce(anchor);
        // Stops at the first row outside the group, so `orderKey` has to bring the rows of a group
        // next to each other.
        for (size_t next = at + 1; next < order.size() && sameGroup(anchor, rows[order[next]]); ++next) {
            Candidate& row = rows[order[next]];
            if (!isDuplicate(anchor, row)) continue;
            // The sorted order need not be the list's. If the anchor has place 9 and the row has
            // place 4, the anchor is the later one: it gets the code, and its own comparisons end
            // there.
            if (row.recno > anchor.recno) {
                mark(row, code);
            } else {
                mark(anchor, code);
                break;
            }
        }
    }
}

// How many characters of a name selfNames groups by: the first word without a mark at its end, but
// at least 5. "CHESAPEAKE ENERGY" gives 10, "SMITHS, BOB" gives 6, and "J. SMITH" or a name with
// no blank gives 5.
int keyLength(const QString& name)
{
    const int blank = name.indexOf(' ');
    if (blank < 0) return 5;
    int length = blank;
    const QString word = name.left(blank);
    static const QRegularExpression stops("[.,-]");
    if (const int stop = word.indexOf(stops); stop >= 0 && stop == word.size() - 1) --length;
    return std::max(length, 5);
}

// Groups by the start of the name, then asks for two agreements: the city or the whole name, and
// the first 14 characters of the name or the address. "ACME OIL COMPANY" and "ACME OIL COMPANIES"
// in one city are therefore duplicates even at different addresses.
void selfNames(std::vector<Candidate>& rows, Progress& progress)
{
    markWithin(
        rows, [](const Candidate& row) { return padded(row.raw.name, 10); },
        [](const Candidate& anchor, const Candidate& row) {
            const int length = keyLength(anchor.raw.name);
            return row.raw.name.left(length) == anchor.raw.name.left(length);
        },
        [](const Candidate& anchor, const Candidate& row) {
            return (row.raw.city.trimmed() == anchor.raw.city.trimmed() ||
                    row.raw.name.trimmed() == anchor.raw.name.trimmed()) &&
                   (row.raw.name.left(14) == anchor.raw.name.left(14) ||
                    row.raw.address.trimmed() == anchor.raw.address.trimmed());
        },
        duplicate::self,
        [&](const Candidate& anchor) { progress.say({}, "Checking name " + anchor.raw.name.trimmed()); });
}

// The name plays no part here: two names with the same whole address, in cities that agree in
// their first ten characters, are duplicates.
void selfAddresses(std::vector<Candidate>& rows, Progress& progress)
{
    markWithin(
        rows, [](const Candidate& row) { return addressKey(row.raw.city, row.raw.address); },
        [](const Candidate& anchor, const Candidate& row) {
            return addressKey(row.raw.city, row.raw.address) == addressKey(anchor.raw.city, anchor.raw.address);
        },
        [](const Candidate& anchor, const Candidate& row) {
            return row.raw.address.trimmed() == anchor.raw.address.trimmed();
        },
        duplicate::self,
        [&](const Candidate& anchor) { progress.say({}, "Checking address for " + anchor.raw.name.trimmed()); });
}

// Capitals come before strip(), which removes its words only when they are in capitals.
QString cleaned(const QString& text)
{
    return strip(text.trimmed().toUpper());
}

// The final simplified() closes the gap that an empty part leaves, so no city, "OK" and "73102"
// give "OK 73102".
QString cityStateZip(const QString& city, const QString& state, const QString& zip)
{
    return QStringList{city.trimmed(), state.trimmed(), zip.trimmed()}.join(' ').simplified();
}

/// The new names in the two orders that the checks against other tables seek in: by cleaned name, and by the first
/// ten characters of city and of address.
struct NewOrders {
    // Both orders hold indexes into the caller's vector, which must outlive this object and must
    // not be resized, sorted or given other names and addresses meanwhile. Changing codes is
    // harmless, since neither order uses them.
    explicit NewOrders(std::vector<Candidate>& rows) : rows(rows)
    {
        for (size_t at = 0; at < rows.size(); ++at) {
            byName.push_back(int(at));
            byAddress.emplace(addressKey(rows[at].raw.city, rows[at].raw.address), int(at));
        }
        std::ranges::stable_sort(byName, [&](int a, int b) { return rows[a].name1 < rows[b].name1; });
    }

    /// Those whose cleaned name begins with `prefix`.
    template <class Visit>
    void withNameFrom(const QString& prefix, Visit visit)
    {
        // The prefix sorts at or before every name that begins with it, so the walk starts at the
        // first of them and ends at the first that differs. An empty prefix visits every row.
        auto at = std::ranges::lower_bound(byName, prefix, {}, [&](int row) { return rows[row].name1; });
        for (; at != byName.end() && rows[*at].name1.startsWith(prefix); ++at) visit(rows[*at]);
    }

    std::vector<Candidate>& rows;
    std::vector<int> byName;
    std::multimap<QString, int> byAddress;
};

/// The rows of another table in the order of city and address, as the address check walks them.
std::vector<Company> byAddress(std::vector<Company> companies)
{
    // Within one check every hit gives the same code, so this order affects what is shown and not
    // which names are marked.
    std::ranges::stable_sort(companies, [](const Company& a, const Company& b) {
        return addressKey(a.city, a.address) < addressKey(b.city, b.address);
    });
    return companies;
}

// Seeks by the first ten characters of the cleaned name, then applies the two agreements of
// selfNames to cleaned texts, so punctuation and blanks do not hide a match.
void namesIn(const std::vector<Company>& others, NewOrders& rows, int code, const NewNames& names)
{
    for (const Company& other : others) {
        const QString name = cleaned(other.name), city = cleaned(other.city), address = cleaned(other.address);
        const QString place = cityStateZip(city, other.state, cleaned(other.zip));
        const auto showOther = [&] {
            names.show(CheckLine::namchk_name, " _NAMECHK() - " + name);
            names.show(CheckLine::namchk_address, address);
            names.show(CheckLine::namchk_csz, place);
        };
        showOther();
        rows.withNameFrom(name.left(10), [&](Candidate& row) {
            // Already settled by an earlier check or an earlier company, so it is neither recoded
            // nor shown again.
            if (row.code >= 13) return;
            if (!((row.city1.trimmed() == city || row.name1.trimmed() == name) &&
                  (row.name1.left(14) == name.left(14) || row.address1.trimmed() == address)))
                return;
            row.code = code;
            showOther();
            names.show(CheckLine::namchk_name1, row.raw.name.trimmed());
            names.show(CheckLine::namchk_address1, row.raw.address.trimmed());
            names.show(CheckLine::namchk_csz1, cityStateZip(row.raw.city, row.raw.state, row.raw.zip));
        });
    }
}

// Compares raw texts, unlike namesIn. The key narrows the search to the first ten characters of
// city and address, and the whole address must then agree.
void addressesIn(const std::vector<Company>& others, NewOrders& rows, int code, const NewNames& names)
{
    for (const Company& other : others) {
        names.show(CheckLine::addchk_name, other.name.trimmed());
        names.show(CheckLine::addchk_address, other.address.trimmed());
        names.show(CheckLine::addchk_csz, cityStateZip(other.city, other.state, other.zip));
        const auto [from, to] = rows.byAddress.equal_range(addressKey(other.city, other.address));
        for (auto at = from; at != to; ++at) {
            Candidate& row = rows.rows[at->second];
            if (row.code >= 13 || row.raw.address.trimmed() != other.address.trimmed()) continue;
            row.code = code;
            names.show(CheckLine::addchk_name1, other.name.trimmed());
            names.show(CheckLine::addchk_address1, other.address.trimmed());
            names.show(CheckLine::addchk_csz1, cityStateZip(row.raw.city, row.raw.state, row.raw.zip));
        }
    }
}

/// The name with its common words shortened and its blanks removed, as MailTrim compares them.
QString compactName(const QString& name)
{
    // Shortened forms of CORPORATION, as a cut-off column would leave them, all become CORP too.
    static const std::vector<std::pair<QString, QString>> words{
        {"AMERICAN", "AMER"},  {"COMPANY", "CO"},      {"CORPORATION", "CORP"}, {"CORPORATIO", "CORP"},
        {"CORPORATI", "CORP"}, {"CORPORAT", "CORP"},   {"CORPORA", "CORP"},     {"CORPOR", "CORP"},
        {"CORPO", "CORP"},     {"DRILLING", "DRLG"},   {"ENERGY", "ENGY"},      {"EXPLORATION", "EXPL"},
        {"INC", ""},           {"MOUNTAIN", "MOUNTN"}, {"OPERATING", "OPER"},   {"RESOURCES", "RES"},
        {"SERVICE", "SRVC"},
    };
    // The added blank lets the last word match, since a word is replaced only between two blanks.
    // The first word therefore stays as it is: "AMERICAN ENERGY INC" becomes "AMERICANENGY".
    QString text = name.trimmed() + ' ';
    for (const auto& [word, shorter] : words)
        text.replace(' ' + word + ' ', shorter.isEmpty() ? " " : ' ' + shorter + ' ');
    return text.remove(' ');
}

// "PO BOX 12" and "BOX 12" both come down to "12".
QString compactAddress(const QString& address)
{
    QString text = address.trimmed() + ' ';
    text.replace("BOULEVARD", "BLVD").remove("BOX").remove("PO");
    return text.remove(' ');
}

/// How alike two compacted texts are, position by position: a point for the same character, half a point for the
/// character that slipped one place.
std::pair<double, double> likeness(QString mine, QString previous)
{
    // The shorter text is filled with blanks, so a difference in length costs points. "ABXC"
    // against "ABC" scores 1 + 1 + 0 + 0.5, which is 2.5 of 4. Only a slip to the right in `mine`
    // earns the half point, so swapping the texts can change the score.
    const int length = std::max(mine.size(), previous.size());
    mine = mine.leftJustified(length);
    previous = previous.leftJustified(length);
    double score = 0;
    for (int at = 0; at < length; ++at) {
        if (mine[at] == previous[at])
            score += 1;
        else if (at > 0 && mine[at] == previous[at - 1])
            score += 0.5;
    }
    return {score, double(length)};
}

/// The new names of a list, in memory, with their cleaned names beside them; its deleted rows are left out.
struct NewList {
    // Runs parallel to `records`: the same index means the same name in both.
    std::vector<Candidate> rows;
    std::vector<Record> records;  ///< Each row as the list holds it.
};

NewList readNewNames(const QString& path, int code)
{
    const QFileInfo listFile(path);
    const Directory listFolder(listFile.absolutePath());
    const Table list = listFolder.open(listFile.fileName());
    NewList names;
    list.scan([&](const Record& row) {
        if (row.isDeleted()) return;
        // The place is counted over the rows that are kept, so it equals the index in `rows`.
        Candidate candidate{{row.value("name").text(), row.value("address").text(), row.value("city").text(),
                             row.value("state").text(), row.value("zip").text()},
                            {},
                            {},
                            {},
                            code,
                            int(names.rows.size())};
        candidate.name1 = strip(candidate.raw.name);
        candidate.city1 = strip(candidate.raw.city);
        candidate.address1 = strip(candidate.raw.address);
        names.rows.push_back(candidate);
        names.records.push_back(row);
    });
    return names;
}

/// Marks each new name that stands twice on the list, or that a major, a customer, an inquiry or the mailing list
/// has already, by name or by address.
void markDuplicates(DataSession& session, std::vector<Candidate>& rows, const NewNames& names)
{
    Progress& progress = session.progress();
    // The tables that the names are checked against; INQUIRY and MAJORS may be missing.
    progress.say({}, "Cleaning data...");
    const Directory& data = session.dataDirectory();
    const auto optional = [&](const QString& name) {
        return data.exists(name) ? data.open(name) : std::optional<Table>();
    };
    const Table mailTable = session.table(mail::table);
    const Table customerTable = session.table(cust::table);
    const std::optional<Table> inquiryTable = optional("INQUIRY");
    const std::optional<Table> majorTable = optional("MAJORS");
    // A table that does not exist counts as one without companies, so its checks find nothing.
    const auto companies = [](const std::optional<Table>& table) {
        return table ? companiesOf(*table) : std::vector<Company>{};
    };

    progress.say({}, "Indexing NEW...");
    NewOrders orders(rows);
    // The list is compared with itself first. Of a pair within the list, the earlier name keeps
    // its code and goes on to the checks against the other tables.
    selfNames(rows, progress);
    selfAddresses(rows, progress);
    progress.say({}, "Indexing MAIL...");
    const std::vector<Company> listed = byAddress(companiesOf(mailTable));
    progress.say({}, "Indexing CUST...");
    const std::vector<Company> customers = byAddress(companiesOf(customerTable));
    progress.say({}, "Indexing INQUIRY...");
    const std::vector<Company> inquiries = byAddress(companies(inquiryTable));
    progress.say({}, "Indexing MAJORS...");
    // Majors are checked by name only, so they need no order by address.
    const std::vector<Company> majors = companies(majorTable);

    progress.say({}, "Checking...");
    // A name known to several tables takes the code of the first check here that finds it: majors
    // before customers, customers before inquiries, the mailing list last.
    namesIn(majors, orders, duplicate::majorName, names);
    namesIn(customers, orders, duplicate::customerName, names);
    addressesIn(customers, orders, duplicate::customerAddress, names);
    namesIn(inquiries, orders, duplicate::inquiryName, names);
    addressesIn(inquiries, orders, duplicate::inquiryAddress, names);
    namesIn(listed, orders, duplicate::mailName, names);
    addressesIn(listed, orders, duplicate::mailAddress, names);
    progress.closeStatus();
}

// Codes outside 1 to 12 are refused on both sides, so a list read with such a code adds nothing.
bool mayBeAdded(const Candidate& row)
{
    return row.code >= 1 && row.code <= 12;
}

/// Appends to MAIL the names that may be added, keyed after its largest key, in one transaction.
void addNewNames(DataSession& session, const NewList& names, const QString& source)
{
    Transaction adding{session};
    Table mails = session.table(mail::table);
    int largest = 0;
    // Deleted rows count as well, so their keys are not given out again.
    mails.scan([&](const Record& row) { largest = std::max(largest, row[mail::m_id]); });
    for (size_t at = 0; at < names.rows.size(); ++at) {
        if (!mayBeAdded(names.rows[at])) continue;
        Record row = mails.blank();
        // Copied first, so that the values set below replace whatever the list had in those
        // columns.
        row.assign(names.records[at]);
        row.set(mail::m_id, ++largest)
            .set(mail::code, names.rows[at].code)
            .set(mail::source, source)
            .set(mail::datelstprn, QDate(1901, 1, 1))
            .set(mail::dateadded, session.today());
        mails.append(row);
    }
    // The keys of rows added one by one go on from the appended ones, never over them.
    Table counters = session.table(nextkey::table);
    std::optional<Record> counter;
    // Only the first counter row for MAIL is used.
    counters.scan([&](const Record& row) {
        if (!counter && row[nextkey::tablename].trimmed() == "MAIL") counter = row;
    });
    if (!counter) counter = counters.append(counters.blank().set(nextkey::tablename, "MAIL").set(nextkey::nextkey, 1));
    // The counter moves forward only. With 503 as the largest key, a counter of 1 becomes 504,
    // while one of 600 stays.
    if ((*counter)[nextkey::nextkey] <= largest) counters.update(counter->set(nextkey::nextkey, largest + 1));
    adding.commit();
}

/// Whether `path` holds what an earlier export by code left: a table of the mailing list's columns, under its own
/// name alone and no link, with its text beside it, that the books do not know by name and that is not the mailing
/// list itself.
bool isEarlierExport(const QString& path, const QString& text, const Table& mails)
{
    // lstat looks at the name itself, so a symbolic link is seen as a link and fails the test for
    // a regular file. A link count other than 1 means that the same data has another name.
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_nlink != 1 || isBooksFile(path) || !QFileInfo::exists(text) || isSameFile(path, mails.path()))
        return false;
    try {
        // A file that cannot be opened as a table is no earlier export, which the handler below
        // answers instead of failing.
        return Directory(QFileInfo(path).path()).open(QFileInfo(path).fileName()).schema() == mails.schema();
    } catch (const Error&) {
        return false;
    }
}

/// The rows as the file of a table of their own: made in a folder of the program's, so that the table engine never
/// writes where the user's name leads, and read back whole.
QByteArray tableBytes(const Schema& schema, const std::vector<Record>& rows)
{
    // The folder goes when the function returns, so the bytes have to be read before that.
    const QTemporaryDir work;
    if (!work.isValid()) throw Error(QString("A work folder could not be made: %1.").arg(work.errorString()));
    Directory(work.path()).write("EXPORT.DBF", schema, [&](const Table::Visitor& add) {
        for (const Record& row : rows) add(row);
    });
    try {
        return readPlainFile(work.filePath("EXPORT.DBF"), qint64(1) << 30);
    } catch (const FileRefused& refused) {
        throw Error("The table of the export could not be read back: " + refused.message());
    }
}

}  // namespace

// Both sides of a comparison go through this, so "SMITH & SONS, INC." and "SMITH AND SONS INC"
// meet as "SMITHSONSINC". The marks go first, then the two words wherever they stand, even inside
// another: "ANDERSON" becomes "ERSON". The result is a key for comparing, not a name to show.
QString strip(QString text)
{
    static const QRegularExpression marks(R"([()\-.,#& ])");
    return text.remove(marks).remove("AND").remove("COMPANY");
}

b_Mail::b_Mail(DataSession& session)
    : bo(session, {.name = "Mail",
                   .table = mail::table,
                   .cPKey = {mail::m_id},
                   .cDefaultTag = mail::tag::mail,
                   .bAutoGeneratePK = true})
{
}

std::vector<CheckedName> b_Mail::checkNewNames(const NewNames& names)
{
    session().progress().say({}, "Creating NEW...");
    // The whole check works on this copy in memory; MAIL is not written before the user agrees.
    NewList list = readNewNames(names.list, names.code);
    markDuplicates(session(), list.rows, names);

    const int total = int(list.rows.size());
    // The names that fail this count are the "deleted" ones of the question: of 10 names with 7 to
    // add, it reports 3.
    const int toAdd = int(std::ranges::count_if(list.rows, mayBeAdded));
    auto figure = [](int number) { return QString::number(number).rightJustified(10); };
    const QString question = "Total New names before checking for Duplicates: " + figure(total) +
                             "\nTotal Deleted from the New Records: " + figure(total - toAdd) +
                             "\nTotal to be added to Mail.Dbf: " + figure(toAdd) +
                             "\n\nDo you want to add New names to MAIL.DBF?";
    std::vector<CheckedName> checked;
    for (size_t at = 0; at < list.rows.size(); ++at) checked.push_back({list.records[at], list.rows[at].code});
    // A refusal still returns every name with its code, so the caller can show the findings.
    if (!dialogs().ask(question)) return checked;

    addNewNames(session(), list, names.source);
    dialogs().show({"Done.", Icon::Information});
    return checked;
}

int b_Mail::mailTrim()
{
    if (!dialogs().ask("Please note that while this routine will catch most duplicate companies, it is still not "
                       "perfect.  It is recommended that youdouble check my work.\n\nDo you want to continue?"))
        return 0;
    Table mails = session().table(mail::table);
    std::vector<Record> rows;
    mails.scan([&](const Record& row) {
        if (!row.isDeleted()) rows.push_back(row);
    });
    // Brings the rows of a city together, as each row is compared only with the one just before
    // it.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return a[mail::city].toUpper() < b[mail::city].toUpper();
    });
    Transaction trimming{session()};
    QString previousName, previousAddress, previousCity;
    int deleted = 0;
    for (size_t at = 0; at < rows.size(); ++at) {
        Record& row = rows[at];
        session().progress().progBar(qint64(at + 1), qint64(rows.size()), {},
                                     "Checking " + QString::number(at + 1) + "/" + QString::number(rows.size()) +
                                         " -> " + row[mail::city].left(15) + ": " + row[mail::name].left(15));
        const QString name = compactName(row[mail::name]).left(60);
        const QString address = compactAddress(row[mail::address]).left(30);
        const QString city = row[mail::city].trimmed();
        // A new city starts a new chain, so its first row is never deleted.
        if (at > 0 && city == previousCity) {
            const auto [nameScore, nameTotal] = likeness(name, previousName);
            const auto [addressScore, addressTotal] = likeness(address, previousAddress);
            // Two empty texts are alike.
            const double names = nameTotal > 0 ? nameScore / nameTotal : 1;
            const double addresses = addressTotal > 0 ? addressScore / addressTotal : 1;
            // Lengths are those of the longer compacted text. Short names of up to 10 characters
            // match at 0.70, so 7 of 10 will do whatever the address; longer ones need 0.75, so 9
            // of 12. With 8 of 12 the names fall short, and the address must reach 0.60 as well.
            const bool same = (addresses >= 0.60 && names >= 0.60) || (nameTotal <= 10 && names >= 0.70) ||
                              (nameTotal >= 11 && names >= 0.75);
            if (same) {
                row.setDeleted(true);
                mails.update(row);
                ++deleted;
            }
        }
        // Taken over even when the row was just deleted, so the next row is compared with it and a
        // run of similar rows shrinks to its first.
        previousName = name;
        previousAddress = address;
        previousCity = city;
    }
    trimming.commit();
    session().progress().progBarRemove();
    dialogs().show({"COMPLETED: Deleted " + QString::number(deleted) + " Companies.", Icon::Information});
    return deleted;
}

// A code that no undeleted row has is absent from the map instead of standing at 0.
std::map<int, int> b_Mail::countCodes()
{
    std::map<int, int> counts;
    session().table(mail::table).scan([&](const Record& row) {
        if (!row.isDeleted()) ++counts[row[mail::code]];
    });
    return counts;
}

int b_Mail::codesToTextFile(const std::array<bool, 12>& codes, const QString& fileName)
{
    // With nothing ticked no file is touched.
    if (std::none_of(codes.begin(), codes.end(), [](bool ticked) { return ticked; })) return 0;
    // Only the last part of the given name is used, so the export always goes to the data
    // directory.
    const QString base = pathIn(session().dataDirectory().path(), QFileInfo(fileName).fileName());
    // Cuts the last suffix only: "list.old.csv" gives "list.old", from which the two file names
    // are made.
    const QString stem = QFileInfo(base).suffix().isEmpty() ? base : base.left(base.lastIndexOf('.'));
    Table mails = session().table(mail::table);
    std::vector<Record> chosen;
    mails.scan([&](const Record& row) {
        // Code 1 is ticked at index 0, and the range is tested before the index is used.
        const int code = row[mail::code];
        if (!row.isDeleted() && code >= 1 && code <= 12 && codes[code - 1]) chosen.push_back(row);
    });

    QByteArray text;
    for (const Record& row : chosen) {
        QStringList values;
        // Character columns stand in quotes, so commas in them do not split the line. An invalid
        // date leaves its place empty, which keeps the columns in step.
        for (const Field& field : row.schema().fields()) {
            const Value value = row.value(field);
            if (field.type == FieldType::Character)
                values << '"' + value.text().trimmed() + '"';
            else if (field.type == FieldType::Date)
                values << (value.date().isValid() ? value.date().toString("yyyyMMdd") : QString());
            else
                values << value.text().trimmed();
        }
        text += values.join(',').toLatin1() + "\r\n";
    }
    // Both files are judged, and written under names of their own, before either takes its place, so that a name of
    // the books, or a file that this user may not write, leaves both as they were.
    const auto judged = [&](const QString& path, Writing writing) {
        try {
            return OutsideFile(session().workplace(), path, writing);
        } catch (const Error& refused) {
            throw Error(refused.message() + " Nothing was written.");
        }
    };
    const OutsideFile textFile = judged(stem + ".txt", Writing::File);
    // The table of an earlier export lies in the data directory, where the gate keeps every table; that one alone may
    // be replaced by the new one.
    const QString earlier = pathIn(QFileInfo(stem).path(), QFileInfo(stem).fileName() + ".dbf");
    std::optional<OutsideFile> tableFile;
    // An earlier export skips the gate and leaves `tableFile` empty; the next two lines then take
    // folder and name from the path itself.
    if (!isEarlierExport(earlier, textFile.existing().value_or(QString()), mails))
        tableFile.emplace(judged(stem + ".dbf", Writing::Table));
    const HeldFolder tableFolder = tableFile ? tableFile->folder() : HeldFolder::reached(QFileInfo(earlier).path());
    const QString tableName = tableFile ? tableFile->name() : tableFolder.spelled(QFileInfo(earlier).fileName());
    const QByteArray table = tableBytes(mails.schema(), chosen);
    // Synced while still under the staged name, so the bytes are written out before a commit puts
    // them in place.
    const auto stage = [](StagedFiles& files, const QString& name, const QByteArray& bytes) {
        File file = files.create(name);
        file.write(0, {bytes.constData(), size_t(bytes.size())});
        file.sync();
    };
    // Lives outside the callback below, because the table is committed only once the text is
    // staged too.
    StagedFiles stagedTable(tableFolder);
    try {
        stage(stagedTable, tableName, table);
    } catch (const Error& refused) {
        throw Error(refused.message() + " Nothing was written.");
    }
    textFile.write([&](const HeldFolder& folder, const QString& name) {
        StagedFiles stagedText(folder);
        stage(stagedText, name, text);
        // By now both files are complete under their staged names. If staging the text fails, this
        // commit is not reached and the earlier table stays.
        stagedTable.commit();
        stagedText.commit();
    });
    // Can be 0 although both files were written, when no row has a ticked code.
    return int(chosen.size());
}

}  // namespace talvo
