// The owners' history. Each owner's year-to-date and suspense figures on a well become the first rows of the owner's
// update history; the earlier decks are kept as they stood, and their text dates become dates. The master files follow.
#include "books/upkeep/conversion/conversion_steps.h"

#include "catalogue/jibhist.h"

namespace talvo::conversion {

/// The owners' year-to-date and suspense figures become their first rows of update history.
void Steps::convertOwnerHistory()
{
    say("Converting owner history...");
    const std::vector<Record> doi = readAll(directory, "DOI");
    // The copy is made from the rows read above, before DOI itself is retyped at the end. With no
    // rows there is no schema to take, and DOIOEC is not written.
    if (!doi.empty()) replaceTable(directory, "DOIOEC", doi.front().schema(), doi);
    std::vector<Record> history;
    const Schema schema = jibhist::table.schema();
    std::vector<Record> released;
    for (const Record& row : doi) {
        const auto figure = [&](const char* column) { return numberOf(row, column); };
        const bool inSuspense = textOf(row, "suspense") == "Y";
        const QDate expenses = dateOf(row, "updexp"), revenue = dateOf(row, "updrev");
        Record base(schema);
        base.setValue("comp", textOf(row, "comp"));
        base.setValue("owner", textOf(row, "owner"));
        base.setValue("lnumber", textOf(row, "lnumber"));
        // The later of the two dates counts; an invalid QDate sorts before a valid one, so one
        // valid date is enough.
        base.setValue("upd_date", std::max(expenses, revenue));
        // One figure other than zero is enough for a year row, even a suspense figure that the
        // year row itself does not show.
        bool any = !figure("orgpre").isZero() || !figure("taxrelytd").isZero();
        for (const char* column : {"grevrelytd", "grssusltd", "netsusltd", "taxsusltd"})
            any = any || !figure(column).isZero();
        for (int expense = 71; expense <= 75; ++expense)
            any = any || !numberOf(row, QString("exp%1ytd").arg(expense)).isZero();
        if (any) {
            Record year = base;
            year.setValue("rev", inSuspense ? Decimal() : figure("grevrelytd"));
            // Tax and expenses change sign on the way: a taxrelytd of 150 is stored as -150.
            // Prepay is a difference: orgpre 1000 and balpre 400 give 600.
            year.setValue("tax", -figure("taxrelytd"));
            for (int expense = 71; expense <= 75; ++expense)
                year.setValue(QString("exp%1").arg(expense), -numberOf(row, QString("exp%1ytd").arg(expense)));
            year.setValue("prepay", figure("orgpre") - figure("balpre"));
            year.setValue("erb", "B");
            history.push_back(year);
        }
        // An owner's row yields at most one row besides the year row. Net or tax suspense takes
        // precedence, and the released revenue gets a row of its own only when both are zero.
        if (!figure("netsusltd").isZero() || !figure("taxsusltd").isZero()) {
            Record held = base;
            held.setValue("suspense", Decimal(1));
            held.setValue("rev", figure("grssusltd"));
            held.setValue("netrev", figure("netsusltd"));
            held.setValue("tax", -figure("taxsusltd"));
            held.setValue("fedtax", figure("grevrelytd"));
            history.push_back(held);
        } else if (inSuspense && !figure("grevrelytd").isZero()) {
            Record row2 = base;
            row2.setValue("rev", figure("grevrelytd"));
            row2.setValue("upd_code", "CONV3C");
            released.push_back(row2);
        }
    }
    // Released rows are gathered apart so that they follow the year and suspense rows of all
    // owners.
    history.insert(history.end(), released.begin(), released.end());
    replaceTable(directory, "jibhist", schema, history);
    retype(directory, "DOI.DBF", {{"updexp", "updrev", "begsusp", "endsusp"}});
}

}  // namespace talvo::conversion
