// The owners' history of books converted from the earlier edition: rows that the conversion left out, and 2020 rows
// that belong to 2021.
#include "base/paths.h"
#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "data/session.h"
#include "outside/zippy.h"
#include "xbase/files/file.h"

#include <set>

namespace talvo {
namespace {

using namespace jibhist;

using OwnerUnit = std::tuple<QString, QString, QString>;

Decimal numberOf(const Record& row, const QString& column)
{
    return row.value(column).number();
}

// A null QDate orders before every valid one, so when one of the two columns yields no date the
// other wins. With both null the result is null too.
QDate lastUpdate(const Record& row)
{
    return std::max(row.value("updexp").date(), row.value("updrev").date());
}

/// The owners of `company` whose totals were adjusted by hand: their history is theirs to keep.
std::set<QString> adjustedOwners(const std::vector<Record>& history, const QString& company)
{
    std::set<QString> owners;
    for (const Record& row : history) {
        // One row marked "X" takes its owner out for the whole company, whichever `lnumber` it
        // stands on, because the set holds owners and not units.
        if (row[comp] == company && row[erb] == "X") owners.insert(row[owner]);
    }
    return owners;
}

// Copies the table into memory, so that a repair chooses its rows from one fixed picture and
// writes only once the choice is complete.
std::vector<Record> historyRows(DataSession& session)
{
    std::vector<Record> rows;
    session.table(table).scan([&](const Record& row) { rows.push_back(row); });
    return rows;
}

// Appends nothing by itself: the rows are handed over now and written when the returned function
// is run, which `forCompany` does inside its transaction. The function keeps a reference to the
// session and so must not outlive it.
std::function<void()> appendAll(DataSession& session, std::vector<Record> added)
{
    return [&session, added = std::move(added)] {
        Table history = session.table(table);
        for (const Record& row : added) history.append(row);
    };
}

}  // namespace

// Frame of a repair for one company. `work` only chooses the changes and answers them as a
// function to run, with the words to tell afterwards. False means that the run stopped before any
// history row was written: no helper consent, no headings table, no company, a flag already set,
// or no answer from `work`.
bool DataHelpers::forCompany(const AnyColumn& flag, bool testsFlag,
                             const std::function<std::optional<CompanyWork>(const QString& company)>& work)
{
    if (!helperAsk()) return false;
    session_.closeTables();
    const auto openHeadings = [this]() -> std::optional<Table> {
        try {
            return session_.dataDirectory().open(glmhed::table.fileName(), Access::Exclusive);
        } catch (const Error& error) {
            session_.dialogs().show({error.message(), Icon::Warning, Buttons::Ok, QString(programTitle) + " - GLMHED"});
            helperErrorOpen("GLMHED");
            return std::nullopt;
        }
    };
    // The table of this first call is dropped at once. It only shows that the headings can be had
    // exclusively before the user is asked for a company; the second call below keeps its table
    // for the rest of the run.
    if (!openHeadings()) return false;
    const std::optional<QString> company = chooseCompany ? chooseCompany() : std::nullopt;
    if (!company) return false;
    std::optional<Table> headings = openHeadings();
    if (!headings) return false;
    const auto headingOf = [&]() -> std::optional<Record> { return headings->find(glmhed::tag::glmhed, {*company}); };
    const std::optional<Record> heading = headingOf();
    if (!heading) {
        session_.dialogs().show({"Company not found"});
        return false;
    }
    // Headings without the column count as not yet repaired, since the column is added only by a
    // run that gets past `work`. With `testsFlag` false a set flag stops nothing.
    const Field* stored = heading->schema().find(flag);
    if (testsFlag && stored && stored->type == FieldType::Logical && heading->value(*stored).logical()) {
        session_.dialogs().warn("Task has already been run for this data directory.");
        return false;
    }
    const StatusScope status(session_.progress(), "Status", "Working...");
    // Comes before the restructure and the transaction, so that a user who chooses no archive
    // leaves the headings without a new column or flag.
    const std::optional<CompanyWork> done = work(*company);
    if (!done) return false;
    if (!headings->schema().find(flag)) headings->restructure(headings->schema().with({Field(flag)}));
    // The history rows and the flag share one commit. If a write throws, the commit is not
    // reached, so the company is not marked as done for rows that it did not get.
    Transaction repair(session_);
    done->writes();
    // Read again, because `heading` was read before the restructure and its schema may lack the
    // flag's column.
    Record marked = *headingOf();
    headings->update(marked.setValue(flag, true));
    repair.commit();
    session_.closeTables();
    session_.dialogs().warn(done->told);
    helperDone();
    return true;
}

// Unpacks the "doi" table of a chosen archive into `folder` inside the books and answers all its
// rows. No chosen archive gives no value, which callers pass on as a cancelled run, unlike an
// empty list, which is a table without rows.
std::optional<std::vector<Record>> DataHelpers::earlierInterests(const QString& folder)
{
    const QString books = session_.dataDirectory().path();
    const std::optional<QString> archive = chooseArchive ? chooseArchive(books) : std::nullopt;
    if (!archive) return std::nullopt;
    session_.progress().say("Status", "Checking...");
    // Reached as the books keep their folders, so that a link laid at its name leads nowhere else.
    const HeldFolder into = HeldFolder::reached(books).keptFolder(folder);
    try {
        Zippy(session_.progress()).unzipx(*archive, into.heldPath(), "doi.*", Zippy::Holds::Backup);
    } catch (const Error& failure) {
        throw Error(QString(failure.message()).replace(into.heldPath(), into.path()));
    }
    Table interests = Directory(into.heldPath()).open("doi", Access::Exclusive);
    // `lastUpdate` reads updexp and updrev as dates, so the unpacked table is given date columns
    // before its rows are read. Fields not named here keep their type.
    std::vector<Field> fields = interests.schema().fields();
    for (Field& field : fields) {
        if (QStringList{"updexp", "updrev", "begsusp", "endsusp"}.contains(field.qname()))
            field = Field(field.qname(), FieldType::Date, 8);
    }
    interests.restructure(Schema(fields));
    std::vector<Record> rows;
    interests.scan([&](const Record& row) { rows.push_back(row); });
    session_.progress().say("Status", "Working...");
    return rows;
}

/// Owners whose only balances in the earlier edition are taxes, of `company` or of all. The conversion may have written
/// their year already, and an earlier run of either repair its row: those are not written twice.
std::vector<Record> DataHelpers::taxOnlyOwners(const std::vector<Record>& interests, const QString& company,
                                               const QString& code)
{
    // Read once, ahead of the loop: each interest is compared with the rows that stood in the
    // table before this run.
    const std::vector<Record> history = historyRows(session_);
    std::vector<Record> added;
    for (const Record& interest : interests) {
        if (!company.isEmpty() && interest.value("comp").text() != company) continue;
        const bool nothingElse =
            std::ranges::all_of(QStringList{"grevrelytd", "grssusltd", "netsusltd", "exp71ytd", "exp72ytd", "exp73ytd",
                                            "exp74ytd", "exp75ytd", "orgpre"},
                                [&](const QString& column) { return numberOf(interest, column) == 0; });
        // One tax balance is enough. With every column above at 0, taxsusltd 0 and taxrelytd
        // 12.50, the unit gets a row whose tax is -12.50; with both tax columns at 0 it gets none.
        if (!nothingElse || (numberOf(interest, "taxsusltd") == 0 && numberOf(interest, "taxrelytd") == 0)) continue;
        // `orgpre` is known to be 0 by now, so `prepay` becomes minus `balpre`: a `balpre` of 40
        // is stored as -40.
        Record row = session_.table(table).blank();
        row.set(comp, interest.value("comp").text())
            .set(owner, interest.value("owner").text())
            .set(lnumber, interest.value("lnumber").text())
            .set(upd_date, lastUpdate(interest))
            .set(prepay, numberOf(interest, "orgpre") - numberOf(interest, "balpre"))
            .set(erb, "B")
            .set(tax, -numberOf(interest, "taxrelytd"))
            .set(upd_code, code);
        // Two ways to be there already. Code "CONV2" or "CONV2B" on the same unit is enough
        // whatever the amounts; a row without code and stamp must also agree in date and tax, so
        // that another entry of the unit does not pass for this one.
        const bool isThere = std::ranges::any_of(history, [&](const Record& old) {
            if (old[comp] != row[comp] || old[owner] != row[owner] || old[lnumber] != row[lnumber]) return false;
            if (old[upd_code] == "CONV2" || old[upd_code] == "CONV2B") return true;
            return old[upd_code].isEmpty() && old[stamp].isEmpty() && old[erb] == "B" &&
                   old[suspense] == Suspense::None && old[upd_date] == row[upd_date] && old[tax] == row[tax];
        });
        if (!isThere) added.push_back(row);
    }
    return added;
}

bool DataHelpers::FIX_6510()
{
    // The empty company makes `taxOnlyOwners` take the interests of all companies, so one flag of
    // the installation covers the run, where `FIX_6510b` keeps a flag for each company.
    return flagged(install::fixed6510, [this]() -> std::optional<std::function<void()>> {
        const std::optional<std::vector<Record>> interests = earlierInterests("_6510");
        if (!interests) return std::nullopt;
        return appendAll(session_, taxOnlyOwners(*interests, {}, "CONV2"));
    });
}

bool DataHelpers::FIX_6510b()
{
    return forCompany(glmhed::fixed6510b, true, [this](const QString& company) -> std::optional<CompanyWork> {
        const std::optional<std::vector<Record>> interests = earlierInterests("_6510b");
        if (!interests) return std::nullopt;
        std::vector<Record> added = taxOnlyOwners(*interests, company, "CONV2B");
        // Counted before the next line moves the rows away; afterwards `added` could no longer be
        // relied on for its size.
        const QString told = QString::number(added.size()) + " Records were added.";
        return CompanyWork{appendAll(session_, std::move(added)), told};
    });
}

bool DataHelpers::FIX_LeftOutRevenue()
{
    // Adds one revenue row for a unit marked as suspended that has released revenue but no
    // suspended net or tax. For example grevrelytd 250, suspense "Y", netsusltd 0 and taxsusltd 0
    // give a row with `rev` 250, `Suspense::None` and code "CONV3".
    return forCompany(glmhed::san_misrev, true, [this](const QString& company) -> std::optional<CompanyWork> {
        const std::optional<std::vector<Record>> interests = earlierInterests("_6510a");
        if (!interests) return std::nullopt;
        const std::vector<Record> history = historyRows(session_);
        const std::set<QString> adjusted = adjustedOwners(history, company);
        // The conversion writes this revenue itself as "CONV3C"; a unit that has it, or a row of an earlier run,
        // must not get it twice.
        std::set<OwnerUnit> haveRevenue;
        for (const Record& row : history) {
            if (row[upd_code] == "CONV3C" || row[upd_code] == "CONV3")
                haveRevenue.emplace(row[comp], row[owner], row[lnumber]);
        }
        std::vector<Record> added;
        for (const Record& interest : *interests) {
            const QString who = interest.value("owner").text();
            const OwnerUnit key{interest.value("comp").text(), who, interest.value("lnumber").text()};
            // The interests may cover several companies, so the company is tested here. `adjusted`
            // rules out an owner with all his units, `haveRevenue` just the one unit.
            if (std::get<0>(key) != company || numberOf(interest, "grevrelytd") == 0 ||
                interest.value("suspense").text() != "Y" || numberOf(interest, "netsusltd") != 0 ||
                numberOf(interest, "taxsusltd") != 0 || adjusted.contains(who) || haveRevenue.contains(key))
                continue;
            Record row = session_.table(table).blank();
            added.push_back(row.set(comp, std::get<0>(key))
                                .set(owner, who)
                                .set(lnumber, std::get<2>(key))
                                .set(upd_date, lastUpdate(interest))
                                .set(rev, numberOf(interest, "grevrelytd"))
                                .set(suspense, Suspense::None)
                                .set(upd_code, "CONV3"));
        }
        const QString told = QString::number(added.size()) + " Records were added.";
        return CompanyWork{appendAll(session_, std::move(added)), told};
    });
}

bool DataHelpers::FIX_07_UpdDateTo_08()
{
    // Runs without testing the flag, and a second run does no harm to the dates: rows already
    // moved lie in 2021 and no longer match, so their kept date is not overwritten.
    return forCompany(glmhed::san_upd07, false, [this](const QString& company) -> std::optional<CompanyWork> {
        const std::vector<Record> history = historyRows(session_);
        const std::set<QString> adjusted = adjustedOwners(history, company);
        // Record numbers are kept instead of rows, and each row is read afresh when it is written.
        std::vector<int> moved;
        for (const Record& row : history) {
            // A row whose amounts are all 0 keeps its 2020 date; one amount other than 0, of
            // either sign, is enough to move it.
            const bool hasAmounts =
                row[rev] != 0 || row[netrev] != 0 || row[tax] != 0 || row[prepay] != 0 ||
                std::ranges::any_of(exp, [&](const Column<Decimal>& kind) { return row[kind] != 0; });
            if (row[comp] == company && !adjusted.contains(row[owner]) && row[upd_date].year() == 2020 &&
                row[suspense] == Suspense::None && hasAmounts)
                moved.push_back(row.recno());
        }
        const QString told = QString::number(moved.size()) + " Records were updated.";
        return CompanyWork{[this, moved] {
                               Table rows = session_.table(table);
                               for (const int recno : moved) {
                                   Record row = rows.read(recno);
                                   // The old date must be stored before it is replaced. A row of
                                   // 2020-11-30 ends with `upd_date07` 2020-11-30 and `upd_date`
                                   // 2021-01-01.
                                   rows.update(row.set(upd_date07, row[upd_date]).set(upd_date, QDate(2021, 1, 1)));
                               }
                           },
                           told};
    });
}

}  // namespace talvo
