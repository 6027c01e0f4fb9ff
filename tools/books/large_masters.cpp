/*
 * Fills the master tables of the large books with made-up owners, wells, vendors and employees,
 * and keeps in memory what the postings need to know of them. Names, addresses and shares are
 * worked out from a row's position, with no random numbers, so equal sizes give equal rows. Owners
 * are made first, because wells pick their interest holders by position in that list and record
 * the shares there. `checkSizes` has to accept the sizes before `addMasters` runs, since the
 * divisions for a well rely on it.
 */
#include "tools/books/large_masters.h"

#include "base/error.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/unit.h"

namespace talvo::large {
namespace {

const QStringList surnames{"Abbott",   "Barlow",    "Cantrell",  "Dunaway",  "Eastep",   "Farris", "Galvan",
                           "Hollis",   "Ingram",    "Jessup",    "Kittrell", "Landry",   "Mabry",  "Nesbitt",
                           "Oakes",    "Purcell",   "Quarles",   "Renfro",   "Stovall",  "Tatum",  "Upshaw",
                           "Varner",   "Whitley",   "Yarbrough", "Zamora",   "Ashcraft", "Boyett", "Culver",
                           "Driskill", "Etheredge", "Fulcher"};
const QStringList firstNames{"Ada", "Boyd", "Clara", "Dale", "Edna", "Floyd", "Greta", "Homer", "Ida", "Jasper",
                             "Kay", "Lyle", "Mona",  "Ned",  "Opal", "Perry", "Reba",  "Silas", "Tess"};
const QStringList trades{"Well Service", "Supply", "Trucking", "Electric", "Pumping", "Chemical", "Rentals"};
const QStringList towns{"Abilene", "Midland", "Odessa", "Lubbock", "Snyder", "Graham", "Tyler", "Victoria", "Pampa"};

// Wraps around, so `i` may pass the end of the list but must not be negative. The lists have 31,
// 19, 7 and 9 entries, which share no factor, so joined names are slow to repeat: surname, trade
// and town give 31 * 7 * 9 = 1953 different vendors.
const QString& pick(const QStringList& names, int i)
{
    return names[i % names.size()];
}

/// Owners and vendors name these columns alike.
Values partyValues(const QString& name, int i)
{
    // House numbers run from 100 to 9099, as `%` applies to `i * 37` before the 100 is added. The
    // dash in third place makes `typeOfTaxId` answer `Employer`.
    return {{cust::name, name},
            {cust::add1, QString("%1 %2 Street").arg(100 + i * 37 % 9000).arg(pick(surnames, i * 7))},
            {cust::city, pick(towns, i)},
            {cust::st, "TX"},
            {cust::zip, QString::number(79'000 + i % 900)},
            {cust::fedid, QString("00-%1").arg(1'000'000 + i * 97)},
            {cust::prt1099, flag::yes}};
}

// Each unit has the operator, a sixth of its interests as partners, one override, and royalties for the rest.
int partnersOfUnit(const LargeSizes& sizes)
{
    return sizes.interests / sizes.units / 6;
}

// The 2 stands for the override and the operator. By default 6000 / 500 gives 12 interests: 2
// partners, 8 royalties, the override and the operator.
int royaltiesOfUnit(const LargeSizes& sizes)
{
    return sizes.interests / sizes.units - partnersOfUnit(sizes) - 2;
}

/// The first so many owners hold working interests, and only those.
int partnerCount(const LargeSizes& sizes)
{
    // By default 2000 / 6 = 333, so positions 0 to 332. The operator, last in the list, comes on
    // top of these.
    return sizes.owners / 6;
}

std::vector<Owner> addOwners(MasterFiles& files, const LargeSizes& sizes)
{
    std::vector<Owner> owners;
    for (int i = 0; i < sizes.owners - 1; ++i) {
        const bool partner = i < partnerCount(sizes);
        const Owner owner{.number = QString::number(10'001 + i), .nets = !partner || i % 5 != 0};
        const QString person = QString("%1 %2. %3").arg(pick(firstNames, i), QChar('A' + i % 23), pick(surnames, i));
        Values values = partyValues(partner ? person + " Oil" : person, i);
        values.emplace_back(cust::netout, owner.nets ? netting::combined : netting::none);
        files.addOwner(owner.number, values);
        owners.push_back(owner);
    }
    owners.push_back({.number = "99999"});
    files.addOwner(owners.back().number, {{cust::name, "The Company's Own Interest"}});
    return owners;
}

// Starts from the whole of revenue and expense, hands out shares, and leaves the operator the
// rest, so that a well adds up to exactly 1 whatever the rounding.
void addWell(MasterFiles& files, const LargeSizes& sizes, Masters& masters)
{
    // The well's place in `masters.wells`, which stays free until the `push_back` below; the
    // interests refer to it.
    const int index = static_cast<int>(masters.wells.size());
    const auto numberOf = [](int i) { return QString("W%1").arg(i + 1, 5, 10, QChar('0')); };
    const QString number = numberOf(index);
    // Five wells in a row share a master unit: position 7 is W00008 under W00006. Position 31
    // starts the surnames again, as "Abbott No. 2".
    files.addUnit(number,
                  {{unit::name, QString("%1 No. %2").arg(pick(surnames, index)).arg(index / surnames.size() + 1)},
                   {unit::masunit, numberOf(index - index % 5)},
                   {unit::county, pick(surnames, index / 50)}});

    Decimal revenueLeft = 1;
    Decimal expenseLeft = 1;
    const auto add = [&](Owner& owner, const QString& type, Decimal revenue, Decimal expense) {
        files.addInterest(owner.number, number, type, revenue, expense);
        owner.interests.push_back({index, revenue, expense});
        revenueLeft -= revenue;
        expenseLeft -= expense;
    };

    const int partners = partnerCount(sizes);
    const int royalties = royaltiesOfUnit(sizes);
    for (int i = 0; i <= royalties; ++i) {
        // Each well takes the next run of owners after the partners, wrapping at the operator, who
        // is left out. `checkSizes` ensures that a run is no longer than that stretch, so no owner
        // comes twice in a well.
        Owner& owner = masters.owners[partners + (index * (royalties + 1) + i) % (sizes.owners - 1 - partners)];
        // Royalties rise in steps and total 3/16. With 8 of them the weights add up to 36, so the
        // first gets about 0.0052 and the last 0.0417. The extra turn of the loop is the override.
        if (i < royalties)
            add(owner, ownerType::royalty, divide(0.1875_d * (i + 1), royalties * (royalties + 1) / 2, 8), 0);
        else
            add(owner, ownerType::overriding, 0.0125_d, 0);
    }

    // Kept before the partners draw on it, as their stakes are parts of this whole: 1 - 0.1875 -
    // 0.0125 = 0.8.
    const Decimal workingRevenue = revenueLeft;
    const int inUnit = partnersOfUnit(sizes);
    // Partners together bear 40 to 65 percent of the expense. In the first well two partners have
    // 0.2 each, with 0.8 * 0.2 = 0.16 of the revenue, which leaves the operator 0.6 and 0.48.
    const Decimal stake = divide(0.4_d + 0.05_d * (index % 6), inUnit, 6);
    for (int i = 0; i < inUnit; ++i)
        add(masters.owners[(index * inUnit + i) % partners], ownerType::working, (workingRevenue * stake).round(10),
            stake);

    // Must come before the operator's `add`, which brings both remainders down to zero.
    masters.wells.push_back({number, revenueLeft, expenseLeft, workingRevenue});
    add(masters.owners.back(), ownerType::working, revenueLeft, expenseLeft);
}

}  // namespace

void checkSizes(const LargeSizes& sizes)
{
    // The units are tested first because the later tests divide by them. Passing means at least
    // six owners, so neither modulus in `addWell` can be zero.
    if (sizes.units < 1 || sizes.vendors < 1 || sizes.months < 0 || partnersOfUnit(sizes) < 1 ||
        sizes.owners < sizes.interests / sizes.units)
        throw Error("Large books need a unit, a vendor, and six interests of different owners in each unit.");
}

Masters addMasters(const Directory& directory, const LargeSizes& sizes)
{
    MasterFiles files{directory};
    Transaction adding{directory};
    Masters masters;
    masters.owners = addOwners(files, sizes);
    for (int i = 0; i < sizes.units; ++i) addWell(files, sizes, masters);
    // Reads the stored interests, so it has to wait for the last well.
    files.sumUnitShares();
    for (int i = 0; i < sizes.vendors; ++i) {
        masters.vendors << QString("V%1").arg(i + 1, 4, 10, QChar('0'));
        const QString name = QString("%1 %2 of %3").arg(pick(surnames, i), pick(trades, i), pick(towns, i));
        files.addVendor(masters.vendors.back(), partyValues(name, i));
    }
    for (int i = 0; i < sizes.employees; ++i) {
        masters.employees << QString("%1").arg(i + 1, 5, 10, QChar('0'));
        const QString name = QString("%1 %2").arg(pick(surnames, i), pick(towns, i + 7)).toUpper();
        // A tenth is paid into the bank, and rates run from 16.00 to 35.80 an hour.
        files.addEmployee(masters.employees.back(), {{emp::ename, name},
                                                     {emp::ehourrate, 16 + Decimal::fromUnits(i * 37 % 1'981, 2)},
                                                     {emp::eclcode, i % 3 == 0 ? "OFFIC" : "FIELD"},
                                                     {emp::eexempts, i % 4},
                                                     {emp::emarital, i % 2 == 0 ? "M" : "S"},
                                                     {emp::directdep, i % 10 == 0}});
    }
    adding.commit();
    return masters;
}

}  // namespace talvo::large
