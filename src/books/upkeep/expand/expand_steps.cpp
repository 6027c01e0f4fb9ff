// The order of the steps, their building blocks, and the steps of the settings tables.
#include "books/upkeep/expand/expand_steps.h"

#include "base/dates.h"
#include "base/text.h"
#include "catalogue/catalogue.h"
#include "catalogue/esetup.h"
#include "catalogue/install.h"
#include "catalogue/repfmt.h"
#include "catalogue/scanned.h"
#include "catalogue/wwwdata.h"
#include "data/session.h"
#include "xbase/files/folder.h"

namespace talvo::expansion {
namespace {

/// The lines of the past-due notice that books receive with its settings.
const char* const pastDueLines[] = {
    "This is in regard to your past due account. Currently, your account has an outstanding balance.",
    "Please remit your past due amount at your earliest opportunity.",
    "",
    "If there is a reason why you haven\u2019t made a payment, please tell us. We may be able to help.",
    "",
    "If you\u2019ve simply overlooked your payment, please make a payment today. If you should have any",
    "questions or concerns, please don\u2019t hesitate to call.",
    "We look forward to hearing from you soon.",
};

/// The statement options of a column `width` wide, as each widening since that width leaves them: in turn, the
/// options without their trailing blanks followed by the widening's defaults, cut to the width it widens to. The
/// positions there are keep their places.
QString widenedOptions(const QString& options, int width)
{
    // Each entry is one step in the growth of the options column: the width it reaches and the
    // letters that stand for the new positions.
    struct Widening {
        int to;
        const char* defaults;
    };
    // The entries must rise in width. Each one cuts the text to its own width, so a narrower entry
    // placed after a wider one would take off what the wider one had added.
    static constexpr Widening widenings[] = {{18, "NYYY"}, {19, "N"}, {21, "NN"}, {22, "N"}, {23, "N"},
                                             {24, "N"},    {25, "N"}, {26, "N"},  {27, "N"}, {28, "N"}};
    QString widened = options;
    // The comparison uses the width found, not the width reached so far, so every wider entry is
    // applied in turn. Seventeen options in a column of 17 gain NYYY and are cut to 18, which
    // keeps only the first N; the later entries then bring the text to 28. From a width of 28 on,
    // the options come back unchanged.
    for (const Widening& widening : widenings)
        if (width < widening.to) widened = (trimRight(widened) + widening.defaults).left(widening.to);
    return widened;
}

// All the tests see the table before any of these changes, so none can rely on a column that
// another one adds. Where a step needs the result of an earlier change, its fill reads the new row
// instead. Columns added without a fill, such as ded5gl, are given no value here.
Step exInstall()
{
    using namespace install;
    // The whole group hangs on one column, pasthead, so all its columns are gathered first and
    // handed over together. Their order here is the order in which missing ones join the end of
    // the table.
    std::vector<Field> pastDue(arpast.begin(), arpast.end());
    pastDue.insert(pastDue.end(), {pastduepos, pasthead});
    return {
        .name = "ExInstall",
        .table = "INSTALL",
        .status = "Checking Install file...",
        .changes =
            {
                addColumns({ok_nr_gl, ok_pt_gl, nm_nr_gl}),
                addColumns({flagyear}, fillWith(flagyear, false)),
                addColumns({ltduseall}, fillWith(ltduseall, true)),
                addColumns({invrecord}, fillWith(invrecord, 1)),
                addColumns({opstfontsz}, fillWith(opstfontsz, 12)),
                addColumns({emaillib}, fillWith(emaillib, "N")),
                addColumns({report7a}, fillWith(report7a, false)),
                addColumns({cfdepexp, cfretearn},
                           [](const Record&, Record& row) {
                               row.set(cfdepexp, "DEPRECIATION EXPENSES").set(cfretearn, "RETAINED EARNINGS");
                           }),
                addColumns({flagmonth}, fillWith(flagmonth, false)),
                addColumns({usecussize}, fillWith(usecussize, false)),
                {.test = [](const Looking& looking) { return looking.narrower(opsetup, opsetup.width); },
                 .alter = [](Layout& layout) { layout.replace(opsetup.qname(), opsetup); },
                 .fill =
                     [](const Record& old, Record& row) {
                         // The width has to come from the old row's schema. The new row already
                         // has the catalogue's width, which would hide the widenings still due.
                         row.set(opsetup, widenedOptions(old[opsetup], old.schema().at(opsetup).width));
                     }},
                addColumns({trangldrop, doiuodrop, apinvchk},
                           [](const Record&, Record& row) {
                               row.set(trangldrop, false).set(doiuodrop, false).set(apinvchk, false);
                           }),
                addColumns({aremsubj}, fillWith(aremsubj, "Invoice from Veldmarsh Systems")),
                addColumns({editapinv}, fillWith(editapinv, true)),
                addColumns({hedded5}, fillWith(hedded5, "HEALTH ONLY")),
                addColumns({useded5}, fillWith(useded5, "N")),
                addColumns({ded5gl}),
                addColumns({xlsexe}, fillWith(xlsexe, "Excel.exe")),
                addColumns({optinvpos}, fillWith(optinvpos, 0)),
                {.test =
                     [](const Looking& looking) {
                         // This test looks at the settings row the run started with, not at the
                         // table. Without a row, or without the betaexp column, the change does
                         // not apply. Once markExpanded has raised the mark to 91, it no longer
                         // holds.
                         const std::optional<Record>& row = looking.context.install;
                         return row && row->has(betaexp) && (*row)[betaexp] == 64;
                     },
                 .fill =
                     [](const Record&, Record& row) {
                         // Padding to the full width before cutting at 25 puts the three letters
                         // at positions 26 to 28 even when the options are shorter. The fill reads
                         // the new row rather than the old one, so that it builds on options
                         // already widened instead of undoing them.
                         row.set(opsetup, (row[opsetup].leftJustified(opsetup.width).left(25) + "NNN").trimmed());
                     }},
                addColumnsFor(pasthead, pastDue,
                              [](const Record&, Record& row) {
                                  // The columns are counted from 1 and the texts from 0, hence the
                                  // minus one; the bound of 8 must match the number of texts. They
                                  // hold curly apostrophes, so they are decoded as UTF-8.
                                  for (int line = 1; line <= 8; ++line)
                                      row.set(arpast[line], QString::fromUtf8(pastDueLines[line - 1]));
                                  row.set(pastduepos, 1).set(pasthead, "NN");
                              }),
                addColumns({chkalnfix}, fillWith(chkalnfix, false)),
                addColumns({heddedpre2, dedpre2gl}, fillWith(heddedpre2, "CAF")),
                {.test =
                     [](const Looking& looking) {
                         // The first row decides for the whole table, and an empty table needs
                         // nothing. The check for the column matters because heddedpre2 may be
                         // missing from the table as found; the change before this one then
                         // supplies it.
                         const std::optional<Record> row = looking.table.first();
                         return row && row->has(heddedpre2) && (*row)[heddedpre2].trimmed() == "Pre Tax %";
                     },
                 .fill =
                     [](const Record&, Record& row) {
                         // The test saw only the first row, so each row is checked again and any
                         // other wording in a later row is kept.
                         if (row[heddedpre2].trimmed() == "Pre Tax %") row.set(heddedpre2, "CAF");
                     }},
                addColumns({mxpgprfile}, fillWith(mxpgprfile, 25)),
            },
    };
}

Step exESetup()
{
    using namespace esetup;
    return {
        .name = "ExESetup",
        .table = "ESETUP",
        .status = "Checking E-Setup file...",
        .changes = {
            addColumns({smtpssl, smtpport}, [](const Record&, Record& row) { row.set(smtpssl, 1).set(smtpport, 25); }),
            addColumns({smtpsertyp}, fillWith(smtpsertyp, 0)),
            {.test =
                 [](const Looking& looking) {
                     // Only a width of exactly 30 is replaced. A server column of another width,
                     // narrower or wider, stays as it is.
                     return looking.isCharacter(smtpserver) && looking.field(smtpserver)->width == 30;
                 },
             .alter = [](Layout& layout) { layout.replace(smtpserver.qname(), smtpserver); }},
        }};
}

// The fills keep a reference to the context, so it must outlive the step that is returned, through
// the whole rewrite.
Step exWWWData(const Context& context)
{
    using namespace wwwdata;
    // The date is turned into text once, so all the enhancement columns added in a run carry the
    // same day.
    const QString day = dateText(context.now.date());
    std::vector<Change> changes;
    // Each column is a change of its own, so a table that has the first three gains only the last
    // two. The lambdas keep a copy of the pointer, which refers to the catalogue's column and not
    // to the loop variable.
    for (const Column<QString>* enhancement : {&enh08, &enh09, &enh10, &enh11, &enh12}) {
        changes.push_back(addColumns({*enhancement}, [&context, day, enhancement](const Record&, Record& row) {
            row.set(*enhancement, day);
            // An empty name means that none is known to this run, and the name already in the row
            // is then kept.
            if (!context.versionFile.isEmpty()) row.set(ver_file, context.versionFile);
        }));
    }
    changes.push_back({.test =
                           [](const Looking& looking) {
                               const std::optional<Record> row = looking.table.first();
                               // The missing column is tested first, because the year can be read
                               // from the row only when the column is there. A table that has the
                               // column but no rows is left alone.
                               return looking.lacks(enhyear) || (row && (*row)[enhyear] < 2021);
                           },
                       .alter = [](Layout& layout) { layout.add(enhyear); },
                       .fill =
                           [&context](const Record&, Record& row) {
                               // The year only rises: 2019 becomes 2021, while 2023 stays. The
                               // first row decides whether this change is made, so later rows may
                               // already be ahead.
                               if (row[enhyear] < 2021) row.set(enhyear, 2021);
                               if (!context.versionFile.isEmpty()) row.set(ver_file, context.versionFile);
                               if (!context.patchPath.isEmpty()) row.set(ver_path, context.patchPath);
                           }});
    return {.name = "ExWWWData",
            .table = "WWWDATA",
            .status = "Checking WWW file...",
            .changing = "Expanding WWW file...",
            .changes = std::move(changes),
            .home = Home::ProgramDirectory};
}

// The width of the reference column also tells whether the unit numbers have been joined to their
// companies. After the rewrite it is no longer below 8, so the company is not appended a second
// time; the catalogue's width must therefore stay at 8 or more.
Step exScanned()
{
    using namespace scanned;
    return {.name = "ExScanned",
            .table = "SCANNED",
            .status = "Checking Scanned Docs file...",
            .changes = {
                addColumns({notes}),
                // A unit's number is only unique within its company, so its documents name both.
                {.test = [](const Looking& looking) { return looking.narrower(reference, 8); },
                 .alter = [](Layout& layout) { layout.replace(reference.qname(), reference); },
                 .fill =
                     [](const Record& old, Record& row) {
                         // Unit 12 of company 3 becomes "12-3". Both parts are trimmed, since
                         // padding would otherwise end up inside the joined text. Documents of
                         // other types keep their reference.
                         if (old[typ] == "U") row.set(reference, old[reference].trimmed() + "-" + old[comp].trimmed());
                     }},
            }};
}

// The one name decides for the whole group. When it is missing, columns of the group that are
// already there keep their layout, because Layout::add skips them, but the fill still runs and may
// set their values. An empty fill is passed on as it is, so whoever makes the change must check
// before calling it.
Change addColumnsNamed(const QString& name, std::vector<Field> columns, Fill fill)
{
    return {.test = [name](const Looking& looking) { return looking.lacks(name); },
            .alter =
                [columns = std::move(columns)](Layout& layout) {
                    for (const Field& column : columns) layout.add(column);
                },
            .fill = std::move(fill)};
}

}  // namespace

void Layout::add(const Field& field)
{
    // A column already there wins, with its stored type and width. That lets several changes add
    // the same column in one rewrite without doubling it. The name is compared as given, which
    // relies on field names being in lower case.
    const auto there = std::ranges::find(fields_, field.name, &Field::name);
    if (there == fields_.end()) fields_.push_back(field);
}

// The position in the table is kept while the name, type and width all come from `field`. If no
// column has the name, the field is added at the end instead.
void Layout::replace(const QString& name, const Field& field)
{
    const auto there = std::ranges::find(fields_, name.toLower().toStdString(), &Field::name);
    if (there == fields_.end()) return add(field);
    *there = field;
}

void Layout::drop(const QString& name)
{
    std::erase_if(fields_, [&](const Field& field) { return field.qname() == name.toLower(); });
}

void Layout::rename(const QString& from, const QString& to)
{
    const auto there = std::ranges::find(fields_, from.toLower().toStdString(), &Field::name);
    // A column that is not there leaves no entry in the list of renamed ones, so each pair in it
    // stands for a real column.
    if (there == fields_.end()) return;
    there->name = to.toLower().toStdString();
    // The pair is kept because matching old and new rows by name alone would lose the values of a
    // renamed column.
    renamed_.emplace_back(from, to);
}

Change addColumns(std::vector<Field> columns, Fill fill)
{
    // The name is copied before the columns are moved. Within a single call the move could happen
    // first and leave nothing to read. The list must not be empty.
    const QString name = columns.front().qname();
    return addColumnsNamed(name, std::move(columns), std::move(fill));
}

Change addColumnsFor(const AnyColumn& when, std::vector<Field> columns, Fill fill)
{
    return addColumnsNamed(when.qname(), std::move(columns), std::move(fill));
}

Change widen(const AnyColumn& column, int below)
{
    // The declaration is copied into the lambdas, so the change does not depend on the caller's
    // column staying alive. A column that is missing or not text never counts as narrower, so it
    // is left alone.
    const Field wanted(column);
    return {.test = [wanted, below](const Looking& looking) { return looking.narrower(wanted.qname(), below); },
            .alter = [wanted](Layout& layout) { layout.replace(wanted.qname(), wanted); }};
}

// The state of `when` speaks for the whole group: if it is text, the others are replaced too,
// whatever their types, and missing ones are added. If `when` itself is missing, nothing happens.
Change retypeWhenText(const AnyColumn& when, std::vector<Field> columns)
{
    const QString name = when.qname();
    return {.test =
                [name](const Looking& looking) {
                    const Field* field = looking.schema.find(name);
                    return field && field->type == FieldType::Character;
                },
            .alter =
                [columns = std::move(columns)](Layout& layout) {
                    for (const Field& column : columns) layout.replace(column.qname(), column);
                }};
}

// This is a trial run: the alterations are made on layouts in memory and the table itself is only
// read. Steps that work by an action have no changes and so add nothing to the result.
std::set<QString> columnsAdded(const std::vector<Step>& steps, const Table& table, const Context& context)
{
    std::set<QString> added;
    const Schema schema = table.schema();
    const Looking looking{table, schema, context};
    const QString name = table.name();
    for (const Step& step : steps) {
        if (!step.table || name.compare(step.table, Qt::CaseInsensitive) != 0) continue;
        for (const Change& change : step.changes) {
            // The order of these checks matters. A change made alongside others has no test, and
            // calling an empty one would throw, so such changes are passed over before the test is
            // called.
            if (!change.alter || change.alongside || !change.test(looking)) continue;
            // Each change starts from the schema as found, so what it adds is judged by itself;
            // the set removes names that several changes share.
            Layout layout(schema);
            change.alter(layout);
            const Schema altered = layout.schema();
            for (const Field& field : altered.fields())
                if (!schema.find(field.qname())) added.insert(field.qname().toLower());
        }
    }
    return added;
}

// The lambda keeps the pointer to the table's name and not a copy, so the name must live as long
// as the step, as a string literal does.
Step createStep(const char* name, const char* table, const char* status)
{
    return {.name = name, .table = table, .status = status, .action = [table](const Context& context) {
                if (context.directory.exists(table)) return Outcome::Current;
                try {
                    // The name must be one the catalogue knows, because the result of the lookup
                    // is used without a check.
                    createTable(context.directory, *findTable(table));
                    return Outcome::Changed;
                } catch (const Error& error) {
                    reportTableFailure(context, table, error);
                    return Outcome::Failed;
                }
            }};
}

Step seedStep(const char* name, const char* table, const char* status, std::function<bool(const Record&)> isThere,
              std::function<void(Record&)> make)
{
    return {.name = name, .table = table, .status = status, .action = [=](const Context& context) {
                try {
                    Table rows = context.directory.open(table);
                    bool found = false;
                    // The scan passes over all the rows; once one has matched, the condition is
                    // not asked again. The row is appended only after the scan has ended.
                    rows.scan([&](const Record& row) { found = found || isThere(row); });
                    if (found) return Outcome::Current;
                    Record row = rows.blank();
                    make(row);
                    rows.append(row);
                    return Outcome::Changed;
                } catch (const Error& error) {
                    reportTableFailure(context, table, error);
                    return Outcome::Failed;
                }
            }};
}

Fill fillWith(const AnyColumn& column, const Value& value)
{
    // The name and value are copied, so the fill can outlive both arguments. The column is looked
    // up by name in each row, as its place in the rewritten table is not known here.
    const QString name = column.qname();
    return [name, value](const Record&, Record& row) { row.setValue(name, value); };
}

QString stored(const Record& row, const AnyColumn& column)
{
    // The field comes from the row's own schema, so the padding follows the width in the table and
    // not the catalogue's. "AB" in a column of 5 comes back with three blanks after it.
    const Field& field = row.schema().at(column);
    return row.text(field).leftJustified(field.width);
}

void reportTableFailure(const Context& context, const QString& table, const Error& error)
{
    QString message = error.message();
    // With no other name for the folder, the engine's words are shown unchanged. Otherwise the
    // staged names are taken out first and the working folder's path is then replaced, so that the
    // user reads about the folder he knows.
    if (!context.shownAs.isEmpty()) {
        message = withoutStagedNames(message);
        message.replace(context.directory.path(), context.shownAs);
    }
    context.session.dialogs().show(
        {message, Icon::Warning, Buttons::Ok, QString(programTitle) + " - " + table.toUpper()});
}

// The steps are collected family by family and then picked out by name in running order, which
// crosses the families. A new step needs an entry in `order` as well: without one it is silently
// left out. Some steps refer to the context, so it must outlive the list.
std::vector<Step> tableSteps(const Context& context)
{
    std::vector<Step> families = ledgerSteps(context);
    // Each list is copied out of the braces, whose elements are constant; the steps can then be
    // moved from that copy.
    for (auto more : {masterSteps(context), payrollSteps(context)})
        families.insert(families.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    families.push_back(createStep("CreateScanned", "SCANNED", "Checking Scanned file..."));
    families.push_back(exInstall());
    families.push_back(exESetup());
    // The operating statement prints page numbers unless the user has said otherwise.
    families.push_back(seedStep(
        "ExRepFmt", "REPFMT", "Checking Report format file...",
        [](const Record& row) {
            // Only the report and the label are compared, not the value, so a row in which the
            // user has switched page numbers off counts as there and is kept.
            return row[repfmt::reportname].trimmed() == "OPSTMT" && row[repfmt::label].trimmed() == "PrintPageNo";
        },
        [](Record& row) {
            row.set(repfmt::reportname, "OPSTMT").set(repfmt::label, "PrintPageNo").set(repfmt::value, 1);
        }));
    families.push_back(exWWWData(context));
    families.push_back(exScanned());

    static const char* const order[] = {"CreateJibRecords",
                                        "CreateInvoiceTypes",
                                        "CreateLogFile",
                                        "CreatePayregAP",
                                        "CreatePayreg",
                                        "CreateScanned",
                                        "CreateDoiHist",
                                        "ExTran",
                                        "ExJibRec",
                                        "ExRTran",
                                        "ExJibHist",
                                        "ExVend",
                                        "ExCust",
                                        "ExGL",
                                        "ExGlmhed",
                                        "ExUnit",
                                        "ExDoi",
                                        "ExEmp",
                                        "ExPayTran",
                                        "ExAfe",
                                        "ExQtrYtd",
                                        "ExAction",
                                        "ExITypes",
                                        "ExLand",
                                        "ExInstall",
                                        "ExRevStub",
                                        "ExRevtotal",
                                        "ExESetup",
                                        "ExRepFmt",
                                        "ExWWWData",
                                        "ExPayTax",
                                        "ExBank",
                                        "ExPayReg",
                                        "ExPayRegAP",
                                        "ExAPCheck",
                                        "ExPaQtrYTD",
                                        "ExScanned",
                                        "ExARREG_D",
                                        "ExAPREG_D"};
    std::vector<Step> steps;
    for (const char* name : order) {
        // The names are compared as text, since equal literals need not share an address. If two
        // steps had the same name, only the first would be taken.
        const auto found = std::ranges::find_if(families, [&](const Step& step) { return QString(step.name) == name; });
        // A name in the list without a step stops the run before any step has started, rather than
        // leaving a table unexpanded without a word.
        if (found == families.end()) throw Error(QString("Expand has no step ") + name);
        steps.push_back(*found);
    }
    return steps;
}

Step markExpanded(const Context&)
{
    using namespace install;
    // This sets the mark only where its column is missing. A column that is there and holds false
    // is neither changed nor a reason to rewrite the table.
    const auto flag = [](const Column<bool>& column) { return addColumns({column}, fillWith(column, true)); };
    // This sets the mark on every row whenever the table is rewritten for another reason, even if
    // the column is there and holds false. It has no test, so it cannot cause a rewrite by itself;
    // that is why hasexp08 and hasexp08a are also listed as plain additions.
    const auto setTrue = [](const Column<bool>& column) {
        return Change{.alter = [column](Layout& layout) { layout.add(column); },
                      .fill = fillWith(column, true),
                      .alongside = true};
    };
    // A missing column counts as below any level, and asking that first keeps the lookup in the
    // schema from failing. With a level of 91, a first row at 64 asks for the change and one at 95
    // does not; a table with the column but no rows does not either.
    const auto isBelow = [](const Looking& looking, const AnyColumn& column, int level) {
        const std::optional<Record> row = looking.table.first();
        return looking.lacks(column) || (row && row->integer(looking.schema.at(column)) < level);
    };
    return {.name = "UpdateInstall",
            .table = "INSTALL",
            .changes = {
                // The level only ever rises: books that a later version has kept keep its marks.
                {.test = [=](const Looking& looking) { return isBelow(looking, betaexp, 91); },
                 .alter = [](Layout& layout) { layout.add(betaexp); },
                 .fill = [](const Record&, Record& row) { row.set(betaexp, std::max(row[betaexp], 91)); }},
                addColumns({convdate, convytd},
                           [](const Record&, Record& row) {
                               row.set(convdate, QDate(1900, 1, 1)).set(convytd, QDate(1900, 1, 1));
                           }),
                addColumns({hasexp08}),
                addColumns({hasexp08a}),
                setTrue(hasexp08),
                setTrue(hasexp08a),
                flag(balcon08),
                flag(san1099_12),
                flag(hasexp09),
                flag(doihist),
                flag(hasexp10),
                flag(hasexp11),
                flag(hasexp12),
                {.test = [=](const Looking& looking) { return isBelow(looking, enhyear, 2021); },
                 .alter = [](Layout& layout) { layout.add(enhyear); },
                 .fill = [](const Record&, Record& row) { row.set(enhyear, std::max(row[enhyear], 2021)); }},
            }};
}

}  // namespace talvo::expansion
