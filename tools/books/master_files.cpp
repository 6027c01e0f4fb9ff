/*
 * Builds rows for the master tables by laying the caller's values over defaults, fills in what
 * follows from them, and appends the result. Order matters between the calls: a company brings its
 * chart of accounts, a unit copies the unit-level accounts it finds there, and interests go in
 * before `sumUnitShares` writes their totals into the units. Company, unit and share totals each
 * use a transaction, as they touch several rows.
 */
#include "tools/books/master_files.h"

#include "catalogue/accounts.h"
#include "catalogue/afe.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/qtrytd.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "tools/books/chart.h"

namespace talvo {
namespace {

/// Where an account of the standard chart stands on the statement of cash flows.
QString cashCodeOf(const QString& glnum)
{
    // Cash is tested first, whatever its number. The rest compares as text, which agrees with
    // numeric order only for numbers of equal length. "15200" gives "2", "15800" gives "1", and
    // accounts from `currentIncome` up that pass the earlier tests get none.
    if (account::isCash(glnum)) return "4";
    if (glnum >= u"15000" && glnum < u"15800") return "2";
    if (glnum < u"24000") return "1";
    return glnum < account::currentIncome ? "3" : "";
}

TaxIdType typeOfTaxId(const QString& id)
{
    // Only the place of the first dash counts: "00-1000097" is an employer's, "000-00-0000" a
    // social security number. An empty number or one without a dash gives -1 and so `Other`.
    if (id.indexOf('-') == 2) return TaxIdType::Employer;
    return id.indexOf('-') == 3 ? TaxIdType::SocialSecurity : TaxIdType::Other;
}

QString notesFile(const char* kind, const QString& company, const QString& number)
{
    // Gives only the name, such as "UNIT_01_W00001_NOTE.txt"; no file is made here.
    return QString("%1_%2_%3_NOTE.txt").arg(kind, company, number);
}

void addShares(Record& well, const Record& interest)
{
    // Decks count from 1. The two tests are independent: a working interest of the company goes
    // into both sets of totals, a royalty of another owner into neither.
    for (int deck = 1; deck <= deckCount; ++deck) {
        const Decimal revenue = interest[doi::rev[deck]];
        const Decimal tax = interest[doi::tax[deck]];
        const Decimal expense = interest[doi::exp[deck]];
        if (interest[doi::cowner] == flag::yes)
            well.add(unit::crev[deck], revenue).add(unit::ctax[deck], tax).add(unit::cexp[deck], expense);
        if (interest[doi::owntype] == ownerType::working)
            well.add(unit::wrev[deck], revenue).add(unit::wtax[deck], tax).add(unit::wexp[deck], expense);
    }
}

}  // namespace

Record& setValues(Record& row, const Values& values)
{
    // Values are set in their order, so the last one wins if a column is given twice.
    for (const auto& [column, value] : values) row.setValue(column, value);
    return row;
}

// The defaults go in first, so that whatever the caller gives replaces them. The `add` methods for
// single masters rely on this.
Record MasterFiles::newRow(const TableDef& definition, const Values& defaults, const Values& values)
{
    Record row = table(definition).blank();
    return setValues(setValues(row, defaults), values);
}

Record MasterFiles::addRow(const TableDef& definition, const Values& values)
{
    return table(definition).append(newRow(definition, {}, values));
}

Record MasterFiles::addCompany(const QString& number, const Values& values)
{
    using namespace glmhed;
    const QDate never{1, 1, 1};
    Record company = newRow(glmhed::table,
                            {{compnum, number},
                             {compname, "Company " + number},
                             {fiscalyear, QDate{2021, 12, 31}},
                             {lstyrclose, never},
                             {convytd, never},
                             {frm941bx15, 1},
                             {efilacctyp, 1},
                             {san_upd07, true},
                             {san_misrev, true},
                             {fixed6510b, true}},
                            values);
    // Derived after the caller's values are in, so it follows the number given and replaces a type
    // given with it.
    company.set(compidtype, typeOfTaxId(company[compid]));

    Transaction adding{directory_};
    for (const ChartLine& line : standardChart()) {
        // Totals stand further right on the balance sheet, the higher their level.
        const int column = std::clamp(line.type - accountType::posting + 1, 1, 3);
        // The company is passed on because `addAccount` would otherwise use the first one. Only
        // posting accounts get a cash code. One level above posting stands in column 2, and all
        // higher ones in column 3.
        addAccount(line.glnum, {{gl::comp, number},
                                {gl::gldesc, line.description},
                                {gl::gltype, line.type},
                                {gl::glcol, column},
                                {gl::cashcode, line.type == accountType::posting ? cashCodeOf(line.glnum) : ""}});
    }
    company = table(glmhed::table).append(company);
    adding.commit();
    return company;
}

Record MasterFiles::addAccount(const QString& glnum, const Values& values)
{
    const Values defaults{{gl::comp, firstCompany},
                          {gl::glnum, glnum},
                          {gl::gldesc, "Account " + glnum},
                          {gl::gltype, accountType::posting},
                          {gl::glcol, 1}};
    return table(gl::table).append(newRow(gl::table, defaults, values));
}

// The chart of the unit's company must be stored already: each unit-level account found there gets
// an `afe` row for this unit, and accounts added later get none from here.
Record MasterFiles::addUnit(const QString& number, const Values& values)
{
    Record well = newRow(unit::table,
                         {{unit::comp, firstCompany},
                          {unit::number, number},
                          {unit::masunit, number},
                          {unit::name, "Unit " + number},
                          {unit::st, "TX"},
                          {unit::status, 1}},
                         values);
    // Read back from the row, as the caller may have named another company than the default.
    const QString company = well[unit::comp];
    well.set(unit::notes, notesFile("UNIT", company, number));

    Transaction adding{directory_};
    for (const Record& line : table(gl::table).findAll(gl::tag::gl, {company}))
        if (account::isUnitLevel(line[gl::glnum]))
            addRow(afe::table, {{afe::comp, company},
                                {afe::afenumber, number},
                                {afe::afenum, line[gl::glnum]},
                                {afe::afedesc, line[gl::gldesc]}});
    well = table(unit::table).append(well);
    adding.commit();
    return well;
}

Record MasterFiles::addOwner(const QString& number, const Values& values)
{
    Values defaults{{cust::comp, firstCompany},        {cust::number, number},
                    {cust::name, "Owner " + number},   {cust::code, source::owner},
                    {cust::netout, netting::combined}, {cust::terms, 30}};
    // These flags are written as an explicit no. They belong to the defaults, so a caller can
    // still switch one on, as `partyValues` does with `prt1099`.
    for (const auto& off : {cust::emailop, cust::prt1099, cust::prt1099nec, cust::taxwhd, cust::nonrsttaxg,
                            cust::nonrsttaxn, cust::pasthsttax})
        defaults.emplace_back(off, flag::no);

    Record owner = newRow(cust::table, defaults, values);
    // Falls back on the final name, hence after the caller's values.
    if (owner[cust::irsname].isEmpty()) owner.set(cust::irsname, owner[cust::name]);
    owner.set(cust::fedidtype, typeOfTaxId(owner[cust::fedid]));
    return table(cust::table).append(owner.set(cust::notes, notesFile("CUST", owner[cust::comp], number)));
}

Record MasterFiles::addVendor(const QString& number, const Values& values)
{
    Values defaults{{vendor::comp, firstCompany},
                    {vendor::number, number},
                    {vendor::name, "Vendor " + number},
                    {vendor::terms, 30}};
    // As for owners, the flags go into the defaults so that the caller's values can replace them.
    for (const auto& off : {vendor::exp1099, vendor::certify, vendor::prt1099, vendor::prt1099nec, vendor::taxwhd})
        defaults.emplace_back(off, flag::no);

    Record row = newRow(vendor::table, defaults, values);
    if (row[vendor::irsname].isEmpty()) row.set(vendor::irsname, row[vendor::name]);
    row.set(vendor::fedidtype, typeOfTaxId(row[vendor::fedid]));
    return table(vendor::table).append(row.set(vendor::notes, notesFile("VENDOR", row[vendor::comp], number)));
}

Record MasterFiles::addEmployee(const QString& number, const Values& values)
{
    using namespace emp;
    Record row = newRow(emp::table,
                        {{comp, firstCompany},
                         {enumb, number},
                         {ename, "Employee " + number},
                         {emarital, "S"},
                         {epaytype, "H"},
                         {epayperiod, "B"},
                         {eovrrate, 1.5_d},
                         {fedexempt, flag::no},
                         {ealien, flag::yes}},
                        values);
    // Each employee also gets a row in `qtrytd`, under the company that the finished row names.
    // `emp::table` is written out because plain `table` means the member function here.
    table(qtrytd::table).append(newRow(qtrytd::table, {{qtrytd::comp, row[comp]}, {qtrytd::enumb, number}}, {}));
    return table(emp::table).append(row.set(notes, "EMP_" + row[comp] + '_' + number + "_NOTE.txt"));
}

// Whether the interest is the company's own follows from the owner's number. Revenue serves as the
// tax share too, and only the first deck is filled unless `values` gives more. The unit's totals
// stay as they are until `sumUnitShares`.
Record MasterFiles::addInterest(const QString& owner, const QString& unit, const QString& type, const Decimal& revenue,
                                const Decimal& expense, const Values& values)
{
    const Values defaults{{doi::comp, firstCompany},
                          {doi::owner, owner},
                          {doi::lnumber, unit},
                          {doi::owntype, type},
                          {doi::cowner, flag::of(isOperatorAccount(owner))},
                          {doi::suspense, flag::no},
                          {doi::netoutdoi, flag::yes},
                          {doi::dorecchk, flag::yes},
                          {doi::rev[1], revenue},
                          {doi::tax[1], revenue},
                          {doi::exp[1], expense}};
    return table(doi::table).append(newRow(doi::table, defaults, values));
}

// Adds to the totals that the units already hold, so it is meant to run once, after the last
// interest; a second run would count every share twice.
void MasterFiles::sumUnitShares()
{
    Table units = table(unit::table);
    Transaction summing{directory_};
    // Record numbers start at 1, so the last one equals the count.
    for (int recno = 1; recno <= units.count(); ++recno) {
        Record well = units.read(recno);
        for (const Record& interest : table(doi::table).findAll(doi::tag::doia, {well[unit::comp], well[unit::number]}))
            addShares(well, interest);
        // The percentages come from the first deck alone. If the company has 0.48 of the revenue
        // and 0.6 of the expense, and two partners have 0.16 and 0.2 each, `wipercent` is 0.8,
        // `crpercent` 0.48 and `cepercent` 0.6.
        well.set(unit::wipercent, well[unit::wrev[1]]);
        well.set(unit::crpercent, well[unit::crev[1]]).set(unit::cepercent, well[unit::cexp[1]]);
        units.update(well);
    }
    summing.commit();
}

}  // namespace talvo
