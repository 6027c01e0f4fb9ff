// The sanity check of the division of interest, and its failure page.
#include "books/statements/jib.h"

#include "base/dates.h"
#include "books/statements/stored_run.h"
#include "catalogue/cust.h"
#include "catalogue/jibhist.h"
#include "catalogue/unit.h"
#include "xbase/files/file.h"

#include <QDir>

#include <set>

namespace talvo {
namespace {

// The number is printed on the failure line and must match the description text that starts with
// it, so the order here counts: NoSuspenseDate is 2, NoOwner 3, NoUnit 4, ExpensesUpdated 5,
// RevenueUpdated 6 and BothUpdated 7. A new code in the middle would shift the ones after it away
// from their texts.
enum class FailureCode { NoSuspenseDate = 2, NoOwner, NoUnit, ExpensesUpdated, RevenueUpdated, BothUpdated };

/// The last days of the latest periods that were updated.
struct LastUpdates {
    // A null date means that no update of that kind was found; `sanity` tests for it with
    // isValid().
    QDate expenses;
    QDate revenue;
};

// One line of the failure table. The dates are filled only for a double update; the failures of
// `checkMasters` leave them null.
struct Failure {
    Record interest;
    FailureCode code;
    LastUpdates dates;
};

constexpr char releasedWithoutDate[] = R"(    1     The Owner has just been released from suspense, but does not
         have a Beginning Suspense Date in the DOI file.  I cannot
         print the 'Released Suspense Detail Report', since it recaps
         all transactions from a Beginning Suspense Date to the Ending
         Suspense Date.
         To correct, use 'Suspense Status Changes' from the 'JIB' programs
         and enter a Beginning Suspense Date.  Suspense Dates are cleared
         after printing the report to avoid conflict with future Suspense
         dates, therefore, to reprint the report a second time, you will
         need to re-enter the dates.)";

constexpr char suspenseWithoutDate[] = R"(    2     The Owner is coded as being On Suspense in the DOI file, but
         has no Beginning Suspense Date entered there.   I cannot
         print the 'NON-Released Suspense Detail Report', since it recaps
         all transactions from a Beginning Suspense Date to the Ending
         Suspense Date.
         To correct, use %1 programs
         and enter a Beginning Suspense Date. Suspense Dates are cleared
         after printing the report to avoid conflict with future Suspense
         dates, therefore to reprint the report a second time, you will need
         to re-enter the dates.)";

// Serves for codes 3 and 4. %1 is the code, %2 the name in capitals and %3 the name as it is used
// for both the record and its file; one call of arg replaces every %3.
constexpr char notOnFile[] = R"(    %1     WARNING... %2 FOUND in DOI file BUT NOT FOUND in %3 file.
         You must add the %3 to the %3 file. Be sure to check
         the Company Number, because you may have the %3 assigned
         to an incorrect Company number.)";

// Serves for codes 5 and 6. %1 is the code, %2 the kind, which comes twice, and %3 the verb that
// agrees with it, "have" or "has".
constexpr char oneKindUpdated[] = R"(    %1     WARNING ... DOUBLE UPDATE
         %2 %3 already been updated for the Beg. Tran Date,
         Owner and Unit Range specified in the filter. This Beg.Tran date
         must be greater than the Ending Date of last update(%2) shown
         above for this owner & unit range.  You should not continue unless
         you're trying to make an adjustment to the last update.)";

constexpr char bothKindsUpdated[] = R"(    7     WARNING ... DOUBLE UPDATE
         Revenue and Expenses have already been updated for the Beg. Tran
         Date, Owner and Unit Range specified in the filter. This Beg.Tran
         date must be greater than the Ending Date of last update(Revenue &
         Expenses) shown above for this owner & unit range.  You should not
         continue unless you're trying to make an adjustment to the last update.)";

// Summary pages are plain text, the other two HTML. The kind also decides the head and which
// descriptions follow the table.
enum class PageKind { Statements, Summary, NonReleased };

/// Blocks of lines, which in HTML are escaped and kept together on a sheet.
class FailurePage {
public:
    explicit FailurePage(bool html) : html_(html)
    {
        if (html_) lines_ << "<HTML><PRE>";
    }

    void add(const QStringList& block)
    {
        // The break comes before a block that would cross the limit: with 50 lines on the sheet, a
        // block of 6 makes 56 and starts a new one. A block longer than 55 lines is not divided.
        // Plain text gets no breaks, and its count is not used.
        constexpr int pageLines = 55;
        if (html_ && onPage_ + block.size() > pageLines) {
            lines_ << "</PRE><page><PRE>";
            onPage_ = 0;
        }
        onPage_ += block.size();
        // Only the text of the blocks is escaped. The page tags go straight into `lines_`, since
        // escaping would print them as text.
        for (const QString& line : block) lines_ << (html_ ? line.toHtmlEscaped() : line);
    }

    QStringList finish() const { return html_ ? lines_ + QStringList{"<page>", "</PRE></HTML>"} : lines_; }

private:
    bool html_;
    QStringList lines_;
    qsizetype onPage_ = 0;
};

QString centered(const QString& title)
{
    // Centres on 80 columns: a title of 20 characters gets (80 - 20) / 2 + 1 = 31 blanks before
    // it.
    return QString((80 - title.size()) / 2 + 1, ' ') + title;
}

QStringList pageHead(PageKind kind, const SanityFilter& filter)
{
    QStringList head{centered(" SANITY CHECK FAILURE!!                          PAGE 1"), ""};
    if (kind == PageKind::Statements) {
        // The values are given by position, so they must keep the order of RunTrailer's members. A
        // blank list of owner types is shown as "WRO"; `sanity` for its part takes a blank list as
        // no restriction.
        const RunTrailer run{isBlank(filter.ownerTypes) ? "WRO" : filter.ownerTypes,
                             filter.typReport,
                             filter.begOwn,
                             filter.endOwn,
                             filter.begUnit,
                             filter.endUnit,
                             dateText(filter.begDate),
                             dateText(filter.endDate)};
        head << "The sanity check has failed for these conditions specified in the"
             << "Operating Statement filter:" << run.filterLines("            Stmt Type       ") << "";
    }
    // The 36 blanks put both words above the date columns, which start after the 5 + 6 + 7 + 13 +
    // 5 characters that `failureLine` prints first.
    if (kind != PageKind::Summary) head << QString(36, ' ') + "Ending Date " << QString(36, ' ') + "Last Update For";
    return head << "  Company  Owner    Unit    O Type  Expenses   Revenue     Failure Code "
                << "  -------  -----  --------  ------  ---------- ----------  -------------";
}

QString failureLine(const Failure& failure)
{
    const Record& interest = failure.interest;
    // The widths follow the headings of `pageHead`: expenses start at column 36, revenue 11
    // further at 47, and the code at 60. Change a width here and the headings must change with it.
    return "     " + padRight(interest[doi::comp], 6) + padRight(interest[doi::owner], 7) +
           padRight(interest[doi::lnumber], 13) + padRight(interest[doi::owntype], 5) +
           padRight(dateText(failure.dates.expenses), 11) + padRight(dateText(failure.dates.revenue), 13) +
           QString::number(static_cast<int>(failure.code));
}

QStringList descriptions(PageKind kind)
{
    // The summary explains codes 1 to 4, the page of non-released suspense 2 to 4, and the
    // statements page 2 to 7. The last two end with a closing sentence.
    const bool ofSummary = kind == PageKind::Summary;
    QStringList texts;
    if (ofSummary) texts << releasedWithoutDate;
    texts << QString(suspenseWithoutDate)
                 .arg(ofSummary ? "'Suspense Status Changes' from the 'JIB'"
                                : "'Owners on Suspense' from the 'JIB Tools'")
          << QString(notOnFile).arg("3", "OWNER", "Owner") << QString(notOnFile).arg("4", "UNIT", "Unit");
    if (kind == PageKind::Statements)
        texts << QString(oneKindUpdated).arg("5", "Expenses", "have")
              << QString(oneKindUpdated).arg("6", "Revenue", "has") << bothKindsUpdated;
    if (!ofSummary)
        texts << "    Hopefully the above sufficiently describes how to correct the\n"
                 "    problem, and saves you time in the long run.";
    return texts;
}

QStringList failurePage(PageKind kind, const SanityFilter& filter, const std::vector<Failure>& failures)
{
    // Without failures the answer is an empty list, with not even a head, so an empty page means
    // that nothing was found.
    if (failures.empty()) return {};
    FailurePage page(kind != PageKind::Summary);
    page.add(pageHead(kind, filter));
    // Each failure is a block of its own, so a long table may break between any two lines, while a
    // description added below stays whole.
    for (const Failure& failure : failures) page.add({failureLine(failure)});
    page.add({"", centered(" FAILURE CODE DESCRIPTIONS  "), "", "  FAILURE", "  CODE                   DESCRIPTION",
              "  -----  ------------------------------------------------------------"});
    // The text is split so that `add` counts its real number of lines; passed as one string it
    // would count as a single line and could run over the end of the sheet.
    for (const QString& text : descriptions(kind)) page.add(text.split('\n') << "");
    return page.finish();
}

/// A search by the index that misses a row which is there would send the user to add what exists. The table read in
/// record order, which no damaged index can lead astray, tells the two apart.
[[noreturn]] void failDamagedIndex(const Table& table)
{
    // Does not return, so the callers need no path for what follows. The index is named as the
    // table's name with ".CDX", in the directory of the table.
    fail(TableFault::IndexDamaged, QFileInfo(table.path()).dir().filePath(table.name() + ".CDX"));
}

/// The company's interests as the month finds them by the index, held against the table read in record order.
Cursor interestsOf(DataSession& session, const QString& company)
{
    // Deleted rows are left out here and in the count below. Both must choose alike, or a sound
    // index would be reported as damaged.
    const Condition live = doi::comp == company && !Condition::deleted();
    Cursor found = session.select(doi::table, live);
    int stored = 0;
    const Table table = session.table(doi::table);
    table.scan([&](const Record& row) { stored += !row.isDeleted() && compareCodes(row[doi::comp], company) == 0; });
    // Only too few rows count as damage: 12 stored and 11 found fails, while 0 and 0 is a company
    // without interests and gives an empty cursor.
    if (found.size() < stored) failDamagedIndex(table);
    return found;
}

/// Seeks company and number in a master file; a miss is believed once the table read in record order agrees.
class MasterSeek {
public:
    MasterSeek(DataSession& session, const TableDef& definition, QString tag, const Column<QString>& comp,
               const Column<QString>& number)
        : table_(session.table(definition)), tag_(std::move(tag)), comp_(comp), number_(number)
    {
    }

    bool has(const QString& company, const QString& number)
    {
        if (table_.find(tag_, {company, number})) return true;
        // The table is read through at the first miss only, and the pairs are kept for later ones.
        // A run in which every search hits never pays for it, and many misses cost one reading.
        if (!stored_) {
            stored_.emplace();
            table_.scan([&](const Record& row) { stored_->insert({row[comp_], row[number_]}); });
        }
        // The row is there though the search missed it, so the index is at fault and the check
        // stops instead of reporting a missing master.
        if (stored_->contains({company, number})) failDamagedIndex(table_);
        return false;
    }

private:
    Table table_;
    QString tag_;
    Column<QString> comp_;
    Column<QString> number_;
    // No value means not read yet, which is different from an empty set, the result of reading a
    // table without rows.
    std::optional<std::set<std::pair<QString, QString>>> stored_;
};

/// What the check reads of the filter's company.
struct CompanyFiles {
    // Selected once and then narrowed by `interestsIn` for each pass, so that the passes work on
    // the same rows.
    Cursor interests;
    MasterSeek owners;
    MasterSeek units;

    // Members are initialised in the order of their declaration, so the interests are read and
    // held against their table before the two masters are opened.
    CompanyFiles(DataSession& session, const QString& comp)
        : interests(interestsOf(session, comp)),
          owners(session, cust::table, cust::tag::cust, cust::comp, cust::number),
          units(session, unit::table, unit::tag::unit, unit::comp, unit::number)
    {
    }

    Cursor interestsIn(const Condition& range, const std::vector<SortKey>& order) const
    {
        // The range and the order apply to a cursor of its own, and `interests` stays whole for
        // the next pass. Callers that handle each owner or unit once rely on the sort to bring
        // equal codes together.
        Cursor chosen = interests.where(range);
        chosen.sortBy(order);
        return chosen;
    }
};

// Two passes: by owner for suspense dates and missing owners, then by unit for missing units. The
// first looks only at the owner range and the second only at the unit range, so an interest may be
// reported though it lies outside the other range.
std::vector<Failure> checkMasters(CompanyFiles& files, const SanityFilter& filter, StatusScope& status)
{
    std::vector<Failure> failures;
    std::optional<QString> last;
    for (const Record& interest :
         files.interestsIn(within(doi::owner, filter.begOwn, filter.endOwn), {doi::owner, doi::lnumber})) {
        // Stands before the test for a repeated owner, because the suspense date belongs to each
        // interest and the master to the owner. An owner with three such interests gets three
        // lines of code 2, but at most one of code 3.
        if (interest[doi::suspense] == flag::yes && !interest[doi::begsusp].isValid())
            failures.push_back({interest, FailureCode::NoSuspenseDate});
        const QString owner = interest[doi::owner];
        // The exchange stores the new owner and gives back the previous one. Before the first row
        // there is no value, which equals no string, so even a blank owner is checked.
        if (std::exchange(last, owner) == owner) continue;
        status.say("Checking Owner " + owner);
        if (!files.owners.has(filter.comp, owner)) failures.push_back({interest, FailureCode::NoOwner});
    }
    // Without this, a first unit with the same number as the last owner, say both "100", would be
    // taken for a repeat and never be looked up.
    last.reset();
    for (const Record& interest :
         files.interestsIn(within(doi::lnumber, filter.begUnit, filter.endUnit), {doi::lnumber, doi::owner})) {
        const QString number = interest[doi::lnumber];
        if (std::exchange(last, number) == number) continue;
        status.say("Checking Checking Units " + number);
        if (!files.units.has(filter.comp, number)) failures.push_back({interest, FailureCode::NoUnit});
    }
    return failures;
}

/// By owner and unit, of the updates that reach into the filter's period or beyond it.
std::map<std::pair<QString, QString>, LastUpdates> getUpdDates(DataSession& session, const SanityFilter& filter)
{
    std::map<std::pair<QString, QString>, LastUpdates> dates;
    // An update that ended on the first day of the filter's period still counts. For a period from
    // June 1, one up to May 31 is passed over and one up to June 30 is read.
    session.scan(jibhist::table, jibhist::san_date >= filter.begDate, [&](const Record& row) {
        if (row[jibhist::comp] != filter.comp) return;
        LastUpdates& last = dates[{row[jibhist::owner], row[jibhist::lnumber]}];
        // Both the update and the filter must include the kind, and an empty report type in the
        // filter stands for both. An update of both kinds under a filter for expenses sets only
        // the expenses date.
        const auto covers = [&](const QString& kind) {
            return (row[jibhist::erb] == kind || row[jibhist::erb] == statementType::both) &&
                   (filter.typReport == kind || filter.typReport == statementType::both || filter.typReport.isEmpty());
        };
        // A null QDate sorts before every valid one, so the first update found replaces it, and
        // the rows may come in any order.
        if (covers(statementType::expenses)) last.expenses = std::max(last.expenses, row[jibhist::san_date]);
        if (covers(statementType::revenue)) last.revenue = std::max(last.revenue, row[jibhist::san_date]);
    });
    return dates;
}

}  // namespace

// Runs the master checks first, so their failures head the table, and then looks for double
// updates among the interests that lie in both ranges and have a chosen owner type.
SanityResult b_JIB::sanity(const SanityFilter& filter)
{
    StatusScope status(session().progress());
    CompanyFiles files(session(), filter.comp);
    std::vector<Failure> failures = checkMasters(files, filter, status);
    auto updated = getUpdDates(session(), filter);

    SanityResult result;
    std::optional<QString> lastOwner;
    const Condition inRanges =
        within(doi::owner, filter.begOwn, filter.endOwn) && within(doi::lnumber, filter.begUnit, filter.endUnit);
    for (const Record& interest : files.interestsIn(inRanges, {doi::owner, doi::lnumber})) {
        // A blank type is padded to one space because every string contains the empty one;
        // unpadded, such an interest would pass any list of types.
        if (!isBlank(filter.ownerTypes) && !filter.ownerTypes.contains(padRight(interest[doi::owntype], 1))) continue;
        const QString owner = interest[doi::owner];
        // Works because the rows are sorted by owner. The owner is counted before the search for
        // updates, so the total includes owners without failures.
        if (std::exchange(lastOwner, owner) != owner) {
            ++result.totOwners;
            status.say("Checking for Double Updates - " + owner + "  " + interest[doi::lnumber]);
        }
        // For a pair without updates the map answers two null dates, and the interest is skipped
        // below.
        const LastUpdates dates = updated[{owner, interest[doi::lnumber]}];
        const bool expenses = dates.expenses.isValid();
        const bool revenue = dates.revenue.isValid();
        if (!expenses && !revenue) continue;
        using enum FailureCode;
        failures.push_back({interest,
                            expenses && revenue ? BothUpdated
                            : expenses          ? ExpensesUpdated
                                                : RevenueUpdated,
                            dates});
        // Set only here, so a caller can tell a double update from failures that concern the
        // master files.
        result.wasDoubleUpdateFailure = true;
    }
    result.page = failurePage(sanityIsForOpStatements ? PageKind::Statements : PageKind::Summary, filter, failures);
    return result;
}

// Makes the master checks only. The update history is not read, and the other members of the
// result keep their defaults.
SanityResult b_JIB::sanityNonReleased(const SanityFilter& filter)
{
    StatusScope status(session().progress());
    CompanyFiles files(session(), filter.comp);
    return {failurePage(PageKind::NonReleased, filter, checkMasters(files, filter, status))};
}

}  // namespace talvo
