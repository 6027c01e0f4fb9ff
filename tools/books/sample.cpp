// The master files of the sample books. Every person, firm, well and number here is invented.
#include "catalogue/action.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/land.h"
#include "catalogue/ldesc.h"
#include "catalogue/nextkey.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "tools/books/make_books.h"
#include "tools/books/master_files.h"

namespace talvo {
namespace {

// Fills fresh books with the master rows of two companies, starting from the starter books and
// ending in one commit. The people, wells and shares stand as plain lists of structs; the add
// functions turn each entry into column values and hand these to `MasterFiles`, which puts them
// over its own defaults. An entry's `more` goes behind the common values, so that it can replace
// them. Order matters: companies come before what belongs to them, a unit before its interests,
// and the unit shares are summed after the last interest. Dates that must look current are counted
// from the `today` passed in.
const QString secondCompany = "02";

// Filled by position, so a new member belongs at the end or in each row of both lists. The text is
// held by pointer, which is enough for string literals but not for strings built at run time.
struct Party {
    const char* number;
    const char* name;
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
    const char* taxId;
    // Columns beyond the common ones. The default lets a row stop at its `taxId`.
    Values more = {};
};

/// Owners and vendors name these columns alike.
Values valuesOf(const Party& party, int line)
{
    Values values{{cust::name, party.name},
                  {cust::add1, party.street},
                  {cust::city, party.city},
                  {cust::st, party.state},
                  {cust::zip, party.zip},
                  {cust::fedid, party.taxId},
                  {cust::ph, QString("(325)555-01%1").arg(line)}};
    // Placed last because an entry may name a column that is set already, and its own value is the
    // one that should hold.
    values.insert(values.end(), party.more.begin(), party.more.end());
    return values;
}

// Company "01" is here already, made by `makeStarterBooks`; it is renamed, and only "02" is added.
// Both get the same office.
void addCompanies(MasterFiles& files)
{
    using namespace glmhed;
    const Values office{{compadd1, "410 Caliche Street"},
                        {compadd2, "Suite 200"},
                        {compcity, "Abilene"},
                        {compstate, "TX"},
                        {compzip, "79601"},
                        {compph, "(325)555-0100"},
                        {compfax, "(325)555-0101"},
                        {contact, "Lorna Vickery"},
                        {email, "office@mesquitedraw.example"}};

    // The row that comes back is kept, so that the office can be laid on it below without looking
    // the company up again.
    Record second = files.addCompany(secondCompany, {{compname, "Vickery Minerals, LLC"}, {compid, "00-7301552"}});
    // The argument is `glmhed::table`, by way of the using directive, and not the method of the
    // same name.
    Table companies = files.table(table);
    companies.update(setValues(second, office));

    // Record 1 is company "01": the starter books put it into an empty table, and "02" came after
    // it.
    Record first = companies.read(1);
    first.set(compname, "Mesquite Draw Operating Co.").set(compid, "00-7204418").set(compidtype, TaxIdType::Employer);
    companies.update(setValues(first, office));

    // Read and updated, not added, so this counts on the table having its first row by now.
    Record settings = files.table(install::table).read(1);
    // The three are arrays of columns, reached by pointer so that one loop can set the same
    // element of each. Nothing is written until the update below.
    for (const auto* names : {&install::revdesc, &install::taxdesc, &install::expdesc})
        settings.set((*names)[1], "Current");
    settings.set(install::arcom[1], "Please put the invoice number on your check. Thank you.");
    files.table(install::table).update(settings);
}

// An owner's number is unique only within its company: 10001 is one party in company "01" and
// another in "02", while 20001 is the same party in both. Rows without a `comp` go to "01". The
// numbers are what `wells` refers to, so a change here has to be made there too.
std::vector<Party> owners()
{
    using namespace cust;
    const QString& yes = flag::yes;
    // A row states only where it departs from the defaults of `addOwner` and from the 1099 flag
    // that `makeSampleMasters` puts in front. So 10002 and 10003 name their own netting, and 20005
    // and 20007 their own minimum check. 20006 has an empty `taxId` on purpose, to go with its
    // withholding rate and its remark.
    return {
        // Working interests
        {"10001",
         "Bluestem Energy Partners, LP",
         "2200 Derrick Plaza",
         "Midland",
         "TX",
         "79701",
         "00-4410287",
         {{email, "jib@bluestem.example"}, {emailop, yes}}},
        {"10002",
         "Harlan T. Ostrander",
         "18 Pecan Hollow",
         "Graham",
         "TX",
         "76450",
         "000-41-7702",
         {{netout, netting::eachUnit}}},
        {"10003",
         "Caddo Ridge Resources, Inc.",
         "PO Box 3318",
         "Tyler",
         "TX",
         "75710",
         "00-5523901",
         {{netout, netting::none}, {prt1099, flag::no}}},
        {"10004", "Dr. Imogene Falkner", "907 Larkspur Lane", "Fort Worth", "TX", "76107", "000-52-3318"},
        {"10005",
         "Two Forks Investments, LLC",
         "1550 Wazee Court",
         "Denver",
         "CO",
         "80202",
         "00-6190433",
         {{pasthsttax, yes}}},
        {"10006", "Wendell & Ruth Askew", "64 County Road 212", "Albany", "TX", "76430", "000-63-9045"},
        // Royalties
        {"20001", "Marguerite Tolliver", "311 Chinaberry Street", "Anson", "TX", "79501", "000-27-1184"},
        {"20002",
         "Tolliver Family Trust",
         "PO Box 74",
         "Anson",
         "TX",
         "79501",
         "00-6637120",
         {{directdep, true}, {cusacctyp, "C"}, {cusaccnum, "4400187265"}, {abarounum, "123456780"}}},
        {"20003", "Eusebio Quintanar", "5 Acequia Road", "Artesia", "NM", "88210", "000-38-5561"},
        {"20004",
         "Estate of Clovis Brandt",
         "120 Courthouse Square",
         "Duncan",
         "OK",
         "73533",
         "00-6702845",
         {{comment1, "In suspense until the will is probated."}}},
        {"20005", "Nadine Pruitt", "4418 Juniper Way", "Boise", "ID", "83704", "000-44-2906", {{minckamt, 100}}},
        {"20006",
         "Otis Pruitt, Jr.",
         "77 Levee Street",
         "Natchez",
         "MS",
         "39120",
         "",
         {{bwhdrate, 24}, {comment1, "No W-9 on file."}}},
        {"20007",
         "Sand Hill Chapel",
         "PO Box 9",
         "Hawley",
         "TX",
         "79525",
         "00-1180376",
         {{minckamt, 25}, {prt1099, flag::no}}},
        {"20008",
         "Rosalind Kemp-Avery",
         "2630 Bayberry Drive",
         "Sarasota",
         "FL",
         "34236",
         "000-59-6473",
         {{nonrsttaxg, yes}, {email, "rosalind@kempavery.example"}}},
        {"20009",
         "Yellowhouse Land & Cattle Co.",
         "Ranch Road 1760",
         "Lubbock",
         "TX",
         "79407",
         "00-2958814",
         {{nonrsttaxn, yes}}},
        {"20010", "Thaddeus Lindqvist", "88 Harbor View", "Duluth", "MN", "55802", "000-71-0239", {{taxwhd, yes}}},
        // Overrides
        {"30001", "Gideon Marsh, Geologist", "1402 Sayles Court", "Abilene", "TX", "79605", "000-33-8127"},
        {"30002", "Pearl Street Land Services", "615 Pearl Street", "Norman", "OK", "73069", "00-3846205"},
        // A buyer of surplus equipment, and the operator itself
        {"40001",
         "Clear Fork Pipe & Salvage",
         "9100 Highway 277",
         "Stamford",
         "TX",
         "79553",
         "00-8815036",
         {{code, source::customer}, {netout, netting::none}, {prt1099, flag::no}}},
        {"99999",
         "Mesquite Draw Operating Co.",
         "410 Caliche Street",
         "Abilene",
         "TX",
         "79601",
         "00-7204418",
         {{prt1099, flag::no}}},

        {"20001",
         "Marguerite Tolliver",
         "311 Chinaberry Street",
         "Anson",
         "TX",
         "79501",
         "000-27-1184",
         {{comp, secondCompany}}},
        {"10001",
         "Wendell & Ruth Askew",
         "64 County Road 212",
         "Albany",
         "TX",
         "76430",
         "000-63-9045",
         {{comp, secondCompany}}},
        {"99999",
         "Vickery Minerals, LLC",
         "410 Caliche Street",
         "Abilene",
         "TX",
         "79601",
         "00-7301552",
         {{comp, secondCompany}, {prt1099, flag::no}}},
    };
}

// Takes the day because two certificates expire a number of months after it, eight for BIGCO and
// three for SALTF, and so are still in force on the working date whenever the books are made.
std::vector<Party> vendors(QDate today)
{
    using namespace vendor;
    const QString& yes = flag::yes;
    // Rows without `terms` keep the 30 days that `addVendor` gives. DOYLE is listed twice, once
    // for each company, as a vendor's row serves one company only.
    return {
        {"BIGCO",
         "Big Country Well Service",
         "3300 Industrial Loop",
         "Abilene",
         "TX",
         "79602",
         "00-3021774",
         {{gl, "75100"}, {certify, yes}, {certexp, today.addMonths(8)}, {contact, "Ray Dunlevy"}}},
        {"CAPRK", "Caprock Chemical Supply", "PO Box 1186", "Snyder", "TX", "79550", "00-4478120", {{gl, "74300"}}},
        {"DOYLE",
         "Doyle Hatcher Pumping",
         "212 Farm Road 707",
         "Anson",
         "TX",
         "79501",
         "000-48-6620",
         {{gl, "74100"}, {exp1099, yes}, {prt1099nec, yes}, {terms, 10}}},
        {"ELMCR",
         "Elm Creek Electric Co-op",
         "PO Box 250",
         "Merkel",
         "TX",
         "79536",
         "00-0912463",
         {{gl, "74200"}, {acctnum, "5520-118-04"}, {terms, 15}}},
        {"FINCH",
         "Finch & Abernathy, Attorneys",
         "100 Cypress Street",
         "Abilene",
         "TX",
         "79601",
         "00-5560918",
         {{gl, "76130"}, {exp1099, yes}, {prt1099, yes}}},
        {"KEYST",
         "Keystone Draw Properties",
         "400 Caliche Street",
         "Abilene",
         "TX",
         "79601",
         "00-6013357",
         {{gl, "76100"}, {exp1099, yes}, {prt1099, yes}, {terms, 5}}},
        {"PLAIN",
         "Plainsman Insurance Agency",
         "58 Commerce Row",
         "Sweetwater",
         "TX",
         "79556",
         "00-2287641",
         {{gl, "74700"}, {acctnum, "GL-884120"}}},
        {"REDBD",
         "Red Bed Oilfield Supply",
         "1725 Bois d'Arc Avenue",
         "Duncan",
         "OK",
         "73533",
         "00-7749502",
         {{gl, "74600"}}},
        {"SALTF",
         "Salt Fork Water Haulers",
         "PO Box 633",
         "Aspermont",
         "TX",
         "79502",
         "00-8130269",
         {{gl, "74400"}, {certify, yes}, {certexp, today.addMonths(3)}}},
        {"WESTX",
         "Westex Office Products",
         "940 Butternut Lane",
         "Abilene",
         "TX",
         "79602",
         "00-1904785",
         {{gl, "76110"}}},

        {"DOYLE",
         "Doyle Hatcher Pumping",
         "212 Farm Road 707",
         "Anson",
         "TX",
         "79501",
         "000-48-6620",
         {{comp, secondCompany}, {gl, "74100"}, {exp1099, yes}, {prt1099nec, yes}, {terms, 10}}},
    };
}

/// Of the revenue for a royalty or override; of the expenses for a working interest.
struct Share {
    // Has to be an owner of the well's own company, since the interest is written under that
    // company.
    const char* owner;
    // A part of one, not a percentage: an eighth is 0.125.
    Decimal fraction;
    // For this interest's row alone; the owner's other interests are untouched.
    Values more = {};
};

// Filled by position. A well of another company has to give `more`, if only as empty braces, to
// reach `company`; VICK-1 does so.
struct Well {
    const char* number;
    const char* name;
    const char* county;
    const char* state;
    const char* apiNumber;
    const char* legalDescription;
    // These and the overrides are parts of the whole revenue, and together must stay below one to
    // leave something for the working interests.
    std::vector<Share> royalties;
    std::vector<Share> overrides;
    // Must add up to one, or neither the expenses nor the revenue of the deck will. TOLL-1: 0.375
    // + 0.25 + 3 × 0.125 = 1.
    std::vector<Share> working;
    // For the unit's row, not for its interests.
    Values more = {};
    QString company = firstCompany;
};

std::vector<Well> wells()
{
    // Holds back one interest, not the owner: it is given to the share of 20004 in BRANDT-1. The
    // date is fixed and does not move with `today`.
    const Values inSuspense{{doi::suspense, flag::yes},
                            {doi::begsusp, QDate{2021, 1, 1}},
                            {doi::suspcode, "ES"},
                            {doi::dorecchk, flag::no}};
    // Both Tolliver wells name TOLL-1 here, TOLL-1 itself included.
    const Values tolliverLease{{unit::masunit, "TOLL-1"}};
    // Three sixteenths in all, the same in both wells: 0.09375 + 0.09325 + 0.0005 = 0.1875. The
    // 0.0005 of 20007 comes out of the half of 20002, so a change to one needs the opposite change
    // to the other.
    const std::vector<Share> tollivers{{"20001", 0.09375_d}, {"20002", 0.09325_d}, {"20007", 0.0005_d}};
    return {
        {"TOLL-1",
         "Tolliver No. 1",
         "Jones",
         "TX",
         "42-253-90114-00-00",
         "The north half of Section 14, Block 3, Jones County, Texas; 320 acres, more or less.",
         tollivers,
         {{"30001", 0.0125_d}},
         {{"99999", 0.375_d}, {"10001", 0.25_d}, {"10002", 0.125_d}, {"10003", 0.125_d}, {"10004", 0.125_d}},
         tolliverLease},
        {"TOLL-2",
         "Tolliver No. 2",
         "Jones",
         "TX",
         "42-253-90162-00-00",
         "The south half of Section 14, Block 3, Jones County, Texas; 320 acres, more or less.",
         tollivers,
         {{"30001", 0.0125_d}},
         {{"99999", 0.5_d}, {"10001", 0.25_d}, {"10002", 0.125_d, {{doi::netoutdoi, flag::no}}}, {"10006", 0.125_d}},
         tolliverLease},
        {"PRUITT-A",
         "Pruitt A No. 3",
         "Shackelford",
         "TX",
         "42-417-90733-00-00",
         "The southeast quarter of Section 52, Shackelford County, Texas; 160 acres, more or less.",
         {{"20005", 0.004_d}, {"20006", 0.0585_d}, {"20010", 0.0625_d}},
         {},
         {{"99999", 0.4_d}, {"10002", 0.2_d}, {"10004", 0.2_d}, {"10006", 0.2_d}}},
        {"BRANDT-1",
         "Brandt 1-22",
         "Stephens",
         "OK",
         "35-137-90458-00-00",
         "All of Section 22, Township 1 South, Range 6 West, Stephens County, Oklahoma; 640 acres.",
         {{"20004", 0.125_d, inSuspense}, {"20008", 0.0625_d}},
         {{"30002", 0.02_d}},
         {{"99999", 0.25_d}, {"10001", 0.3_d}, {"10003", 0.2_d}, {"10005", 0.25_d}},
         {{unit::ccode, "137"}}},
        {"QUINT-4",
         "Quintanar No. 4",
         "Eddy",
         "NM",
         "30-015-90871-00-00",
         "The west half of Section 9, Township 18 South, Range 27 East, Eddy County, New Mexico; 320 acres.",
         {{"20003", 0.1_d}, {"20009", 0.1_d}},
         {{"30001", 0.01_d}, {"30002", 0.015_d}},
         {{"99999", 0.3_d}, {"10001", 0.35_d}, {"10003", 0.2_d}, {"10004", 0.15_d}},
         {{unit::budget, 180'000}}},

        {"VICK-1",
         "Vickery Fee No. 1",
         "Taylor",
         "TX",
         "42-441-90026-00-00",
         "The northwest quarter of Section 7, Block 18, Taylor County, Texas; 160 acres, more or less.",
         {{"20001", 0.125_d}},
         {},
         {{"99999", 0.75_d}, {"10001", 0.25_d}},
         {},
         secondCompany},
    };
}

/// The working interests divide what the royalties and overrides leave, so that every deck adds up to one.
void addInterests(MasterFiles& files, const Well& well)
{
    // Writes one row of the deck, with the company added to a copy of the share's own values.
    const auto add = [&](const Share& share, const QString& type, const Decimal& revenue, const Decimal& expense) {
        Values values = share.more;
        // Without it the interests of VICK-1 would land in company "01", where 10001 is somebody
        // else.
        values.emplace_back(doi::comp, well.company);
        files.addInterest(share.owner, well.number, type, revenue, expense, values);
    };

    // The part of the revenue not yet given out. Both lists below must be through before the
    // working interests use it.
    Decimal left = 1;
    for (const auto& [type, shares] :
         {std::pair{ownerType::royalty, well.royalties}, {ownerType::overriding, well.overrides}})
        for (const Share& share : shares) {
            // Bears no expense, so the expense side is left whole for the working interests.
            add(share, type, share.fraction, 0);
            left -= share.fraction;
        }
    // Expenses are shared by the bare fraction, revenue by the fraction of what is left. In
    // TOLL-1, 1 - 0.1875 - 0.0125 leaves 0.8, so 99999 pays 0.375 of the expenses and receives 0.8
    // × 0.375 = 0.3 of the revenue.
    for (const Share& share : well.working) add(share, ownerType::working, left * share.fraction, share.fraction);
}

void addWell(MasterFiles& files, const Well& well)
{
    // The lease is the well's name up to the first blank, so "Tolliver No. 1" and "Tolliver No. 2"
    // share the lease "Tolliver". The county serves as the prospect as well.
    Values values{{unit::comp, well.company},
                  {unit::name, well.name},
                  {unit::lease, QString(well.name).section(' ', 0, 0)},
                  {unit::prosp, well.county},
                  {unit::county, well.county},
                  {unit::st, well.state},
                  {unit::apinum, well.apiNumber}};
    values.insert(values.end(), well.more.begin(), well.more.end());
    // The company goes along in the values, because the unit's chart is made from the accounts of
    // its company.
    files.addUnit(well.number, values);
    files.addRow(ldesc::table,
                 {{ldesc::comp, well.company}, {ldesc::unit, well.number}, {ldesc::ldesc, well.legalDescription}});
    addInterests(files, well);
}

/// One lease that is not yet drilled, and so has a rental to be paid.
void addLease(MasterFiles& files, QDate today)
{
    // Everything is counted back from the rental, so that it falls due two months ahead. For a
    // `today` of March 15, 2024 it is due May 15, 2024, on a lease signed May 15, 2023 that runs
    // to May 15, 2026. Where a month lacks the day, Qt takes its last: December 31, 2023 gives
    // February 29, 2024, and a signing on February 28, 2023.
    const QDate rentalDue = today.addMonths(2);
    const QDate signedOn = rentalDue.addYears(-1);
    files.addRow(land::table, {{land::comp, firstCompany},
                               {land::pnum, "CLEARFORK"},
                               {land::pname, "Clear Fork Prospect"},
                               {land::lnum, "TX-0107"},
                               {land::lname, "Tolliver East"},
                               {land::status, "HELD"},
                               {land::state, "TX"},
                               {land::county, "Jones"},
                               {land::section, "15"},
                               {land::block, "3"},
                               {land::lowner, "20001"},
                               {land::ldate, signedOn},
                               {land::effdate, signedOn},
                               {land::expdate, signedOn.addYears(3)},
                               {land::lterm, "3 years"},
                               {land::rentdate, rentalDue},
                               {land::rentamt, 1'600},
                               {land::bonusamt, 24'000},
                               {land::royoil, 0.1875_d},
                               {land::roygas, 0.1875_d},
                               {land::wioil, 1},
                               {land::wigas, 1},
                               {land::lgross, 320},
                               {land::lnet, 160},
                               {land::cogross, 320},
                               {land::conet, 160}});
    // Tied to the lease by the same company, `pnum` and `lnum`, and due on the same day. The
    // amount in the remark is typed out, so it has to be changed along with `rentamt`.
    files.addRow(action::table, {{action::c_id, 1},
                                 {action::comp, firstCompany},
                                 {action::pnum, "CLEARFORK"},
                                 {action::lnum, "TX-0107"},
                                 {action::type, "RENT"},
                                 {action::freq, 365},
                                 {action::remarks, "Pay the delay rental of $1,600.00, or the lease ends."},
                                 {action::nextdate, rentalDue}});
    // The action above took key 1, so the next one is 2. Another action added here would have to
    // raise this as well.
    files.addRow(nextkey::table, {{nextkey::tablename, action::table.name}, {nextkey::nextkey, 2}});
}

/// The office and the field hands of the first company, paid every two weeks.
void addEmployees(MasterFiles& files)
{
    using namespace emp;
    // Filled by position, and local because nothing else needs it.
    struct Person {
        const char* number;
        const char* name;
        const char* street;
        const char* ssn;
        QString classCode;
        QString payType;
        Decimal rate;  ///< By the hour, or the year's salary over 2080 hours.
        QString status;
        int exemptions;
        // Decides whether the bank columns are filled or left empty.
        bool byDeposit;
        Decimal deduction1;
    };
    // The salaried row has 25 as its rate, which stands for 25 × 2080 = 52,000 a year.
    const std::vector<Person> people{
        {"00010", "Dale Hargrove", "1207 Sayles Blvd", "400-12-3301", "FIELD", "H", 24.50_d, "M", 2, false, 25},
        {"00020", "Rosa Delgado", "88 Pine Street", "400-12-3302", "OFFIC", "S", 25, "S", 1, true, 0},
        {"00030", "Tom Birch", "3410 Treadaway Blvd", "400-12-3303", "FIELD", "H", 19.75_d, "S", 0, false, 0},
        {"00040", "Wade Pruitt", "615 Grape Street", "400-12-3304", "FIELD", "I", 18, "S", 0, false, 0},
    };
    for (const Person& person : people) {
        // The first word and the last go to the W-2 columns. A middle name would be dropped there,
        // and a single word would fill both.
        const QStringList names = QString(person.name).split(' ');
        // No company is named, so these rows go to "01".
        files.addEmployee(person.number, {{ename, QString(person.name).toUpper()},
                                          {eadd1, person.street},
                                          {ecity, "Abilene"},
                                          {est, "TX"},
                                          {ezip, "79601"},
                                          {esocsec, person.ssn},
                                          {edate, QDate(2018, 3, 1)},
                                          {eclcode, person.classCode},
                                          {epaytype, person.payType},
                                          {ehourrate, person.rate},
                                          {emarital, person.status},
                                          {eexempts, person.exemptions},
                                          {evacbal, 80},
                                          {esicbal, 40},
                                          {eded[1], person.deduction1},
                                          {ew2fname, names.first()},
                                          {ew2lname, names.last()},
                                          {directdep, person.byDeposit},
                                          {eacctyp, person.byDeposit ? "C" : ""},
                                          {eaccnum, person.byDeposit ? "4400991223" : ""},
                                          {abarounum, person.byDeposit ? "111000025" : ""}});
    }
}

}  // namespace

// `path` must not hold tables yet: `makeStarterBooks` throws if it finds any, before anything is
// changed.
void makeSampleMasters(const QString& path, QDate today)
{
    // Comes first, and outside the transaction, since it makes the very tables that are opened
    // below.
    makeStarterBooks(path, today);
    const Directory directory{path};
    MasterFiles files{directory};
    // Spans all the rows that follow; an exception on the way leaves before the commit is reached.
    Transaction making{directory};
    // Before the owners, vendors and wells, some of which belong to company "02".
    addCompanies(files);

    // Runs on through owners and vendors, so that no two rows share a telephone number: the 23
    // owners take 10 to 32, the 11 vendors 33 to 43.
    int line = 10;
    for (const Party& owner : owners()) {
        Values values = valuesOf(owner, line++);
        // Goes in front, so that a `prt1099` of the owner's own comes later and can turn it off,
        // as for 10003. Vendors get no such default.
        values.insert(values.begin(), {cust::prt1099, flag::yes});
        files.addOwner(owner.number, values);
    }
    for (const Party& supplier : vendors(today)) files.addVendor(supplier.number, valuesOf(supplier, line++));
    for (const Well& well : wells()) addWell(files, well);
    // Has to wait for the last well, and must not be run a second time.
    files.sumUnitShares();
    addLease(files, today);
    addEmployees(files);
    making.commit();
}

}  // namespace talvo
