#include "books/statements/jib.h"

#include "base/dates.h"
#include "base/paths.h"
#include "books/mods/m_doi.h"
#include "books/statements/stored_run.h"
#include "catalogue/install.h"
#include "catalogue/revstub.h"
#include "catalogue/statement_options.h"
#include "output/report/report.h"

#include <QSet>

namespace talvo {
namespace {

constexpr Column<QString> upddate{"upddate", 10};

/// `stem`.pdf, or else the first of `stem`_1.pdf, `stem`_2.pdf ... that is free.
QString freePdfPath(const QString& folder, const QString& stem)
{
    constexpr int lastNumber = 9999;
    QString name = stem + ".pdf";
    for (int number = 1; number <= lastNumber && existsIn(folder, name); ++number)
        name = stem + "_" + QString::number(number) + ".pdf";
    return pathIn(folder, name);
}

struct DeckSums {
    Decimal rev, tax, exp;
};

}  // namespace

b_JIB::b_JIB(DataSession& session) : bo(session, {.name = "JIB", .table = revstub::table}) {}

Cursor b_JIB::getBadDecks(const SanityFilter& filter)
{
    StatusScope status(session().progress(), {}, "Gathering Data, please wait...");
    QSet<QString> active;
    session().scan(tran::table, tran::comp == filter.comp && within(tran::trandt, filter.begDate, filter.endDate),
                   [&active](const Record& posting) { active.insert(posting[tran::lease]); });

    std::map<QString, std::array<DeckSums, deckCount>> units;
    // A deleted interest gets nothing from a run, so its share must not make a unit's decks look whole.
    const Condition inRange = doi::comp == filter.comp &&
                              within(doi::lnumber, filter.begUnit.trimmed(), filter.endUnit) && !Condition::deleted();
    session().scan(doi::table, inRange, [&](const Record& interest) {
        if (!active.contains(interest[doi::lnumber])) return;
        int deck = 0;
        for (DeckSums& sums : units[interest[doi::lnumber]]) {
            sums.rev += interest[doi::rev[++deck]];
            sums.tax += interest[doi::tax[deck]];
            sums.exp += interest[doi::exp[deck]];
        }
    });

    status.say("Checking for Invalid Status...");
    Cursor bad(Schema({doi::comp, doi::lnumber, badDeck::type, badDeck::status, badDeck::percent}));
    for (const auto& [unit, decks] : units) {
        for (int deck = 1; deck <= deckCount; ++deck) {
            const auto check = [&](const QString& type, const Decimal& sum) {
                if (sum == 0 || sum == 1) return;
                Record& row = bad.append().set(doi::comp, filter.comp).set(doi::lnumber, unit);
                row.set(badDeck::type, type).set(badDeck::status, deck).set(badDeck::percent, sum);
            };
            const DeckSums& sums = decks[deck - 1];
            if (filter.typReport != statementType::expenses) check("REV", sums.rev);
            check("TAX", sums.tax);
            if (filter.typReport != statementType::revenue) check("EXP", sums.exp);
        }
    }
    return bad;
}

std::optional<Cursor> b_JIB::checkDOIPercent(const SanityFilter& filter)
{
    Cursor bad = getBadDecks(filter);
    if (bad.empty()) return bad;
    QStringList units;
    {
        const StatusScope status(session().progress(), {}, "Creating list of Invalid Units.");
        for (const Record& deck : bad) units << deck[doi::comp] + " " + deck[doi::lnumber];
        units.removeDuplicates();
    }
    const QString question = "The following unit(s) have status that do not equal 100%.\n " + units.join('\n') +
                             "\nDo you want to continue?";
    if (dialogs().show({question, Icon::None, Buttons::YesNo}) != Answer::Yes) return std::nullopt;
    return bad;
}

JibValues b_JIB::calcJibValues(const ParamObject& params)
{
    return oDOI->calcJibValues(params);
}

void b_JIB::setPrintForSusp(bool print)
{
    // The suspense reports print such owners for one who may only read the books without it.
    if (session().dataDirectory().mayOnlyRead()) return;
    session().update(install::table, {}, [print](Record& settings) {
        settings.set(install::opsetup, withOption(settings[install::opsetup], StatementOption::SuspenseOwners, print));
    });
}

Cursor b_JIB::getReport_NonReleasedSummary(const Cursor& interests, const Condition& where)
{
    return session().query(Sql{R"(select glmhed.compname, cust.name, doi.lnumber, doi.owner, doi.begsusp, doi.netsusmon,
                                         doi.netsusytd, doi.netsusltd, doi.suspense, doi.owntype
                                  from ? doi join cust on cust.comp = doi.comp and cust.number = doi.owner
                                             join glmhed on glmhed.compnum = doi.comp
                                  where (doi.netsusltd <> 0 or doi.taxsusltd <> 0) and ?
                                  order by doi.owner, doi.lnumber)",
                               interests, where.on("doi")});
}

void b_JIB::saveRevTotal()
{
    session().dataDirectory().copy({{session().table(revtotal::table), lastUpdateTable}});
}

void b_JIB::autoGen_ReleaseRegister(ReleaseRegister kind, const QString& comp, QDate date)
{
    const bool ofMinimum = kind == ReleaseRegister::MinimumCheck;
    try {
        const StatusScope status(session().progress(), {}, "Creating release register...");
        Cursor rows = ofMinimum ? getReport_MinChkReleaseRegister() : getReport_SuspenseReleaseRegister();
        if (rows.empty()) return;
        for (Record& row : rows.widen({upddate})) row.set(upddate, dateText(date));
        const QString stem = (ofMinimum ? "MC_Register_" : "Sus_Register_") + comp + date.toString("-yyyyMd");
        exportPdf(Report::of(session().workplace(), ofMinimum ? "MinCkReg" : "SusRelReg", rows),
                  freePdfPath(session().dataDirectory().path(), stem));
    } catch (const Error& failure) {
        dialogs().warn("Error report.\n\n" + failure.message());
    }
}

Cursor b_JIB::getReport_MinChkReleaseRegister()
{
    return session().query(Sql{R"(select rcomp, rowner, glmhed.compname, cust.name, ramtrelwhd
                                  from revtotal join cust on cust.comp = rcomp and cust.number = rowner
                                                join glmhed on glmhed.compnum = rcomp
                                  where ramtrelwhd <> 0 order by rowner)"});
}

Cursor b_JIB::getReport_SuspenseReleaseRegister()
{
    return session().query(
        Sql{R"(select rcomp, rowner, runit, glmhed.compname, cust.name, unit.name as uname, rnetrelamt
                                  from revtotal join cust on cust.comp = rcomp and cust.number = rowner
                                                join unit on unit.comp = rcomp and unit.number = runit
                                                join glmhed on glmhed.compnum = rcomp
                                  where rnetrelamt <> 0 and runit <> 'Y' order by rowner, runit)"});
}

}  // namespace talvo
