/*
 * Looks the party up by company and number and writes its name and address into a new section,
 * leaving out blank lines.
 */
#include "screens/trade/party_box.h"

#include "catalogue/tran.h"
#include "ui/forms/frm.h"

namespace talvo {

void addPartyBox(Panel& panel, const TradeLedger& ledger, const Record& row)
{
    Panel& box = panel.section(ledger.party);
    const Table parties = panel.form().session().table(ledger.parties);
    // A party that is not found becomes a blank record, so the number is still shown.
    const Record party =
        parties.find(ledger.parties.name, {row[tran::comp], row[tran::reference]}).value_or(parties.blank());

    // Vendors and customers name these columns alike.
    box.heading(row[tran::reference] + "  " + party[cust::name]);
    // The comma comes with the city: "Dallas, TX 75201", but "TX 75201" without one.
    const QString town = party[cust::city].isEmpty() ? QString() : party[cust::city] + ", ";
    for (const QString& line :
         {party[cust::add1], party[cust::add2], town + party[cust::st] + ' ' + party[cust::zip]}) {
        if (!isBlank(line)) box.note(line);
    }
}

}  // namespace talvo
