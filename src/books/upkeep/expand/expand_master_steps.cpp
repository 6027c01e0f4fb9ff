// The steps of the master files and of payroll.
#include "books/upkeep/expand/expand_steps.h"

#include "catalogue/action.h"
#include "catalogue/afe.h"
#include "catalogue/catalogue.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/land.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payreg.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"

namespace talvo::expansion {
namespace {

/// The name of a record's notes file: its company and number as stored, blanks and all.
Fill notesName(const char* prefix, const AnyColumn& notes, const AnyColumn& comp, const AnyColumn& number)
{
    // Captured by copy, as the fill runs long after this call has returned. The prefix is copied
    // as a pointer only, so it must be a literal or otherwise outlive the fill. A vendor 123 of
    // company 01, with the number stored in five places, gets "VENDOR_01_  123_NOTE.txt".
    return [=](const Record& old, Record& row) {
        row.setValue(notes, QString(prefix) + stored(old, comp) + "_" + stored(old, number) + "_NOTE.txt");
    };
}

/// A comment column that gave way to the next one. Its text moves there where that one is blank; where both hold
/// text on some row the old column stays, so that nothing is lost.
Change retireComment(const QString& retired, const AnyColumn& next)
{
    const QString nextName = next.qname();
    // Test, alteration and fill belong together: the test lets the column go only if no row would
    // lose text, and the fill then carries the text over.
    return {.test =
                [=](const Looking& looking) {
                    // Once the old column is gone this is false, so a second run does not rewrite
                    // the table for it.
                    if (!looking.isCharacter(retired)) return false;
                    // With no next column yet, no row can hold text in both, and the scan is
                    // spared.
                    if (looking.lacks(nextName)) return true;
                    bool bothHoldText = false;
                    // One row with text in both columns is enough to keep the old column for the
                    // whole table. If 499 rows could move and one could not, none is moved.
                    looking.table.scan([&](const Record& row) {
                        bothHoldText = bothHoldText || (!row.value(retired).text().trimmed().isEmpty() &&
                                                        !row.value(nextName).text().trimmed().isEmpty());
                    });
                    return !bothHoldText;
                },
            .alter =
                [=](Layout& layout) {
                    layout.drop(retired);
                    layout.add(Field(next));
                },
            .fill =
                [=](const Record& old, Record& row) {
                    // The text comes from the old record, since the new row no longer has the
                    // column. It is trimmed only for the comparison, so its own leading blanks
                    // move along. The check of the next column keeps text that is already there
                    // from being overwritten.
                    const QString text = old.value(retired).text();
                    if (!text.trimmed().isEmpty() && row.value(nextName).text().trimmed().isEmpty())
                        row.setValue(nextName, text);
                }};
}

std::vector<Change> vendorChanges()
{
    using namespace vendor;
    // The order counts for the comments. Retiring comment1 brings in comment2 and moves the text,
    // while the plain addition after it serves tables that never had comment1.
    std::vector<Change> changes{
        addColumns({save_id}),
        {.test =
             [](const Looking& looking) {
                 // Only a text column wider than five is replaced by the catalogue's definition;
                 // one of five or fewer stays, so the change does not repeat itself on every run.
                 return looking.isCharacter(vendor::gl) && looking.field(vendor::gl)->width > 5;
             },
         .alter = [](Layout& layout) { layout.replace(vendor::gl.qname(), vendor::gl); }},
        addColumns({inactive}),
        addColumns({ytd1099o}),
        widen(comment, 254),
        retireComment("comment1", comment2),
        addColumns({comment2}),
        addColumns({comment3}),
        addColumns({notes}, notesName("VENDOR_", notes, comp, number)),
        widen(name, 40),
        widen(fname, 40),
        widen(lname, 40),
    };
    // One change for each column, so that each is tested for by itself and books that got some of
    // them earlier can still gain the rest.
    for (const AnyColumn& column :
         std::initializer_list<AnyColumn>{ytd1099ap, ytd1099sp, venacctyp, venaccnum, abarounum, directdep}) {
        changes.push_back(addColumns({column}));
    }
    // Stands between the two loops because columns are added in the order of this list. Existing
    // vendors start with "N" instead of a blank.
    changes.push_back(addColumns({prt1099nec}, fillWith(prt1099nec, "N")));
    for (const AnyColumn& column : std::initializer_list<AnyColumn>{
             foreign1, province1, coucode1, postcode1, add12, add22, city2, st2, zip2, ph2, fax2, otherph2, foreign2,
             province2, coucode2, postcode2, contact2, useaddvn, useadd1099}) {
        changes.push_back(addColumns({column}));
    }
    return changes;
}

std::vector<Change> customerChanges()
{
    using namespace cust;
    std::vector<Change> changes;
    for (const AnyColumn& column : std::initializer_list<AnyColumn>{save_id, dopt20, email_list, inactive, cusacctyp,
                                                                    cusaccnum, abarounum, emailquin}) {
        changes.push_back(addColumns({column}));
    }
    // The customer's comments follow the same pattern as the vendor's: comment11 gives way to
    // comment12, and the plain addition covers tables that never had comment11.
    changes.push_back(widen(comment1, 254));
    changes.push_back(retireComment("comment11", comment12));
    changes.push_back(addColumns({comment12}));
    changes.push_back(addColumns({comment13}));
    changes.push_back(addColumns({notes}, notesName("CUST_", notes, comp, number)));
    changes.push_back(addColumns({emailowdet}));
    changes.push_back(addColumns({emailowpnl}));
    changes.push_back(addColumns({prt1099nec}, fillWith(prt1099nec, "N")));
    return changes;
}

std::vector<Change> companyChanges()
{
    using namespace glmhed;
    // The first day of year 1 is a valid date, unlike an empty QDate, and lies before any real
    // closing or conversion.
    const QDate first(1, 1, 1);
    return {
        addColumns({save_id}),
        retypeWhenText(fiscalyear, {fiscalyear}),
        addColumns({e_agree_07}),
        addColumns({lstyrclose}, fillWith(lstyrclose, first)),
        addColumns({convytd}, fillWith(convytd, first)),
        addColumns({e_agree_08}),
        addColumns({e_agree_09}),
        addColumns({e_agree_10}),
        widen(compname, 35),
        addColumns({usrconsent}),
        // The e-file agreement is asked again after every upgrade.
        {.test =
             [](const Looking& looking) {
                 // Only the first company is looked at, but the fill clears the consent of every
                 // row. Once cleared, the test is false and the table is not rewritten again for
                 // it. Where the column is still missing, the addition above brings it in and this
                 // change stays out.
                 const std::optional<Record> first = looking.table.first();
                 return first && first->has(usrconsent) && (*first)[usrconsent];
             },
         .fill = fillWith(usrconsent, false)},
        addColumns({efilacctyp}, fillWith(efilacctyp, 1)),
    };
}

/// The first snapshot of the division of interest, dated by the working date. It is filled under another name and
/// then given its own, so that it is there whole or not at all.
Outcome createDoiHistory(const Context& context)
{
    // An existing history is never touched, so the snapshot is taken once in the life of the
    // books.
    if (context.directory.exists(doihist::table.fileName())) return Outcome::Current;
    // Must stay the same as the name given to createTable below, as the rename and the clean-up
    // find the table by it.
    const QString building = "ZDOIHIST0";
    try {
        // Opened before the new table is made, so that an unreadable DOI leaves nothing behind.
        const Table interests = context.directory.open(doi::table.fileName());
        Table history = createTable(
            context.directory, {.name = "ZDOIHIST0", .schema = doihist::table.schema, .tags = doihist::table.tags});
        // All rows of the snapshot share one stamp. A working date of 1 January 2000 and a clock
        // at 10:15:30 give "2451545-36930"; the day comes from the working date, the seconds from
        // the clock.
        const QString stamp = QString::number(context.today.toJulianDay()) + "-" +
                              QString::number(context.now.time().msecsSinceStartOfDay() / 1000);
        Transaction copying(context.directory);
        Record row = history.blank();
        interests.scan([&](const Record& interest) {
            // Rows with a blank company are left out of the snapshot.
            if (interest[doi::comp].trimmed().isEmpty()) return;
            // Starts each row blank, so that no value of the previous interest stays in a column
            // that this one does not fill.
            row = history.blank();
            // The stamp is set after the copy, so that nothing taken from the interest can replace
            // it.
            row.assign(interest).set(doihist::stamp, stamp);
            history.append(row);
        });
        // The commit comes before the rename, so the final name is never given to rows that are
        // not yet committed.
        copying.commit();
        context.directory.rename(building, doihist::table.fileName());
        return Outcome::Changed;
    } catch (const Error& error) {
        // The tables and the transaction opened above are already destroyed when this runs, so the
        // half-made table can be removed. Without that, the next run would meet it under the same
        // name.
        if (context.directory.exists(building)) context.directory.remove(building);
        reportTableFailure(context, "DOIHIST", error);
        return Outcome::Failed;
    }
}

}  // namespace

std::vector<Step> masterSteps(const Context&)
{
    // The DOI history comes first, so the snapshot copies the interests before ExDoi changes their
    // table. For DOI and LAND, the type of one column decides for the whole group: begsusp stands
    // for both suspension dates, prodate for all seven dates of the land file. The c_id of an old
    // action is its record number, which is unique within the table.
    return {
        {.name = "CreateDoiHist",
         .table = "DOIHIST",
         .status = "Checking Doi History file...",
         .action = createDoiHistory},
        {.name = "ExVend", .table = "VENDOR", .status = "Checking Vendor file...", .changes = vendorChanges()},
        {.name = "ExCust", .table = "CUST", .status = "Checking Customer file...", .changes = customerChanges()},
        {.name = "ExGL",
         .table = "GL",
         .status = "Checking GL file...",
         .changes = {addColumns({gl::save_id}), addColumns({gl::oe_compytd}), addColumns({gl::cashcode}),
                     addColumns({gl::inactive})}},
        {.name = "ExGlmhed",
         .table = "GLMHED",
         .status = "Checking Company Headings file...",
         .changes = companyChanges()},
        {.name = "ExUnit",
         .table = "UNIT",
         .status = "Checking Unit file...",
         .changes = {addColumns({unit::save_id}), addColumns({unit::gmonth[0], unit::omonth[0]}),
                     addColumns({unit::oe_oilltd, unit::oe_gasltd}), addColumns({unit::inactive}),
                     addColumns({unit::notes}, notesName("UNIT_", unit::notes, unit::comp, unit::number)),
                     addColumns({unit::apinum})}},
        {.name = "ExDoi",
         .table = "DOI",
         .status = "Checking DOI file...",
         .changes = {addColumns({doi::save_id}), retypeWhenText(doi::begsusp, {doi::begsusp, doi::endsusp}),
                     addColumns({doi::dorecchk}), addColumns({doi::dorecdt}), widen(doi::comment1, 127),
                     widen(doi::comment2, 127)}},
        {.name = "ExAfe",
         .table = "AFE",
         .status = "Checking AFE file...",
         .changes = {addColumns({afe::save_id}), addColumns({afe::oe_afebal}),
                     addColumns({afe::oe_compltd, afe::oe_workltd})}},
        {.name = "ExAction",
         .table = "ACTION",
         .status = "Checking Action file...",
         .changes = {addColumns({action::save_id}),
                     addColumns({action::c_id},
                                [](const Record& old, Record& row) { row.set(action::c_id, old.recno()); })}},
        {.name = "ExLand",
         .table = "LAND",
         .status = "Checking Land file...",
         .changes = {retypeWhenText(land::prodate, {land::ldate, land::effdate, land::expdate, land::rentdate,
                                                    land::shutdate, land::adddate, land::prodate})}},
    };
}

std::vector<Step> payrollSteps(const Context&)
{
    std::vector<Change> employee{
        addColumns({emp::save_id}),
        {.test =
             [](const Looking& looking) {
                 // The width of evacbal decides for both balances: where it is a number narrower
                 // than four, esicbal is replaced along with it, whatever its own width.
                 const Field* field = looking.field(emp::evacbal);
                 return field && field->isNumber() && field->width < 4;
             },
         .alter =
             [](Layout& layout) {
                 layout.replace(emp::evacbal.qname(), emp::evacbal);
                 layout.replace(emp::esicbal.qname(), emp::esicbal);
             }},
        addColumns({emp::ph}),
        widen(emp::ename, 50),
        widen(emp::ew2lname, 45),
        addColumns({emp::fedexempt}, fillWith(emp::fedexempt, "N")),
        addColumns({emp::eded[5]}),
        addColumns({emp::notes}, notesName("EMP_", emp::notes, emp::comp, emp::enumb)),
    };
    for (const AnyColumn& column : std::initializer_list<AnyColumn>{emp::eacctyp, emp::eaccnum, emp::abarounum,
                                                                    emp::directdep, emp::ededpre2, emp::etermdate}) {
        employee.push_back(addColumns({column}));
    }
    /// A text column that is not yet exactly as wide as the catalogue says.
    const auto setWidth = [](const AnyColumn& column) {
        // The definition is copied into the lambdas, as they outlive this call. Unlike widen(),
        // which is used for a minimum width, this asks for the exact one, so a column that is too
        // wide is narrowed as well.
        const Field wanted(column);
        return Change{.test =
                          [wanted](const Looking& looking) {
                              return looking.isCharacter(wanted.qname()) &&
                                     looking.field(wanted.qname())->width != wanted.width;
                          },
                      .alter = [wanted](Layout& layout) { layout.replace(wanted.qname(), wanted); }};
    };
    using namespace paytax;
    // The columns at index 9 and 10 of six arrays, twelve in all. They are added as one change and
    // without a fill.
    const std::vector<Field> brackets{sover[9], sover[10], stax[9], stax[10], splus[9], splus[10],
                                      mover[9], mover[10], mtax[9], mtax[10], mplus[9], mplus[10]};
    // PAYREG is created first, since ExPayReg at the end is not optional and would fail without
    // the table. The name ExPayTax is also the key by which expandPayTax() finds its step.
    return {
        createStep("CreatePayreg", "PAYREG", "Payreg file..."),
        {.name = "ExEmp", .table = "EMP", .status = "Checking Employee file...", .changes = std::move(employee)},
        {.name = "ExPayTran",
         .table = "PAYTRAN",
         .status = "Checking Payroll Transaction file...",
         .changes = {addColumns({paytran::tcomp}), addColumns({paytran::upd_stamp}), setWidth(paytran::tdesc)}},
        {.name = "ExQtrYtd",
         .table = "QTRYTD",
         .status = "Checking QtrYtd file...",
         .changes = {addColumns({qtrytd::save_id}), addColumns({qtrytd::qded[5], qtrytd::yded[5]}),
                     addColumns({qtrytd::qdedpre2, qtrytd::ydedpre2})}},
        {.name = "ExPaQtrYTD",
         .table = "PAQTRYTD",
         .status = "Checking PAQTRYTD file...",
         .changes = {addColumns({paqtrytd::tded[5]}), addColumns({paqtrytd::tdedpre2})}},
        {.name = "ExPayTax",
         .table = "PAYTAX",
         .status = "Checking Paytax file...",
         .changes = {addColumns(brackets),
                     addColumns({addempmed, empmedwag},
                                [](const Record&, Record& row) {
                                    // Every row gets the same two values, but only when the
                                    // columns are added, so figures changed later are not reset by
                                    // another run. The rate is parsed from text, which keeps
                                    // 0.0090 an exact decimal instead of a rounded binary
                                    // fraction.
                                    row.set(addempmed, Decimal::parse("0.0090").value()).set(empmedwag, 200000);
                                })}},
        {.name = "ExPayReg",
         .table = "PAYREG",
         .status = "Checking PAYREG file...",
         .changes = {widen(payreg::chkno, 10), setWidth(payreg::name), addColumns({payreg::dirdep}),
                     addColumns({payreg::chkprinted})}},
    };
}

}  // namespace talvo::expansion
