/*
 * Gathers the data for printing division orders: one row per owner's interest in a unit, and the
 * form's fixed texts. A joined query brings in the owner, unit and company, and a pass over its
 * rows then adds the decimal and the legal description.
 */
#include "books/masters/division_orders.h"

#include "catalogue/cust.h"
#include "catalogue/divord.h"
#include "catalogue/doi.h"
#include "catalogue/glmhed.h"
#include "catalogue/ldesc.h"
#include "catalogue/unit.h"
#include "data/session.h"

namespace talvo {

Cursor divisionOrderRows(DataSession& session, const Condition& where)
{
    // All joins are inner, so an interest whose owner, unit or company row is missing is left out.
    Cursor rows = session.query(Sql{R"(select d.comp, d.owner, d.lnumber, d.owntype, u.status as deck, c.name,
                                              c.add1, c.add2, c.city, c.st, c.zip, u.name as uname, u.county,
                                              u.st as ust, h.compname, h.compadd1, h.compadd2, h.compcity,
                                              h.compstate, h.compzip, h.compph
                                       from doi d
                                       join cust c on c.comp = d.comp and c.number = d.owner
                                       join unit u on u.comp = d.comp and u.number = d.lnumber
                                       join glmhed h on h.compnum = d.comp
                                       where d._deleted = 0 and ? order by d.comp, d.owner, d.lnumber)",
                                    where.on("d")});
    // The fraction and the description are read by key: the deck differs from unit to unit, and a memo is text.
    const Table interests = session.table(doi::table);
    QHash<QString, QString> descriptions;
    // One scan serves all rows. The key is company and unit joined by a bar and must be built the
    // same way in the lookup below, where a unit without a description gets an empty text.
    session.table(ldesc::table).scan([&](const Record& text) {
        if (!text.isDeleted()) descriptions[text[ldesc::comp] + '|' + text[ldesc::unit]] = text[ldesc::ldesc].trimmed();
    });
    for (Record& row : rows.widen({view::decimal, view::legal})) {
        const int deck = row.value("deck").integer();
        const std::optional<Record> interest =
            interests.find(doi::tag::doi, {row.value("comp"), row.value("owner"), row.value("lnumber")});
        // The unit's deck selects the fraction: deck 3 reads `rev[3]`, while 0 or 9 falls back to
        // `rev[1]`.
        if (interest) row.set(view::decimal, (*interest)[doi::rev[deck >= 1 && deck <= 8 ? deck : 1]]);
        row.set(view::legal, descriptions.value(row.value("comp").text() + '|' + row.value("lnumber").text()));
    }
    return rows;
}

ReportManager divisionOrderTexts(DataSession& session)
{
    ReportManager texts;
    const std::optional<Record> first = session.table(divord::table).first();
    // All ten names are set even when the table has no row, each then with an empty text.
    for (int place = 1; place <= 10; ++place)
        texts.set(QString("Text%1").arg(place), first ? (*first)[divord::field[place]] : QString());
    return texts;
}

}  // namespace talvo
