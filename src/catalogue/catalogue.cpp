/*
 * Gathers the table definitions of the program into one list and works from it: looking a table up
 * by name, and creating the files that a directory lacks. `createMissingTables` walks the list for
 * one home and passes each absent table to `createTable`, which makes the file and then its first
 * rows. A definition left out of the list is neither found by name nor created by that walk;
 * `san1099::table` is one such. Two further tests tell how a change of a key code touches a table.
 */
#include "catalogue/catalogue.h"

#include "catalogue/action.h"
#include "catalogue/afe.h"
#include "catalogue/apcheck.h"
#include "catalogue/bakdat.h"
#include "catalogue/bank.h"
#include "catalogue/chksetup.h"
#include "catalogue/country.h"
#include "catalogue/cust.h"
#include "catalogue/divord.h"
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/emp.h"
#include "catalogue/errors.h"
#include "catalogue/esetup.h"
#include "catalogue/filtcond.h"
#include "catalogue/frmstate.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/invnum.h"
#include "catalogue/itypes.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "catalogue/keychg.h"
#include "catalogue/kvop.h"
#include "catalogue/land.h"
#include "catalogue/ldesc.h"
#include "catalogue/logtran.h"
#include "catalogue/nextkey.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payaccts.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/payregap.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"
#include "catalogue/repfmt.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/rtran.h"
#include "catalogue/scanned.h"
#include "catalogue/submit.h"
#include "catalogue/tran.h"
#include "catalogue/transmit.h"
#include "catalogue/unit.h"
#include "catalogue/users.h"
#include "catalogue/vendor.h"
#include "catalogue/whdinfo.h"
#include "catalogue/wwwdata.h"

#include <algorithm>

namespace talvo {

// True only when the use has one of these two reaches and also lists the kind.
bool CodeUse::renumbers(CodeKind kind) const
{
    return (reach == Renumbered || reach == InPlace) && std::ranges::find(kinds, kind) != kinds.end();
}

// Narrower than `renumbers`: a table that uses the kind only with the reach `InPlace` gives false
// here.
bool TableDef::isHeldByKeyCodeChange(CodeKind kind) const
{
    // `codes` is optional and must be tested before it is called.
    if (!codes) return false;
    return std::ranges::any_of(
        codes(), [&](const CodeUse& use) { return use.reach == CodeUse::Renumbered && use.renumbers(kind); });
}

const std::vector<const TableDef*>& allTables()
{
    // Built once, on the first call. It holds only addresses, so building it does not need the
    // definitions in other files to be initialised yet. Its order is the order in which missing
    // tables are created.
    static const std::vector<const TableDef*> tables{
        &tran::table,     &rtran::table,   &itypes::table,   &logtran::table,    &bank::table,       &apcheck::table,
        &payregap::table, &nextkey::table, &glmhed::table,   &gl::table,         &afe::table,        &unit::table,
        &doi::table,      &doihist::table, &cust::table,     &vendor::table,     &action::table,     &land::table,
        &ldesc::table,    &scanned::table, &jibhist::table,  &revtotal::table,   &revstub::table,    &whdinfo::table,
        &jibrec::table,   &invnum::table,  &emp::table,      &qtrytd::table,     &paqtrytd::table,   &paytran::table,
        &payhrs::table,   &payreg::table,  &paytax::table,   &paytax::table2021, &paytax::table2022, &install::table,
        &chksetup::table, &repfmt::table,  &esetup::table,   &bakdat::table,     &divord::table,     &filtcond::table,
        &transmit::table, &submit::table,  &frmstate::table, &users::table,      &wwwdata::table,    &country::table,
        &errors::table,   &kvop::table,    &keychg::table,   &payaccts::table};
    return tables;
}

// Returns null when nothing matches, so the caller must test the result.
const TableDef* findTable(const QString& name)
{
    // Only the wanted name is put in capitals, so " gl " is sought as "GL"; a definition is found
    // only if its own name or file name is in capitals.
    const QString wanted = name.trimmed().toUpper();
    for (const TableDef* definition : allTables())
        if (wanted == definition->name || wanted == definition->fileName()) return definition;
    return nullptr;
}

Table createTable(const Directory& directory, const TableDef& definition)
{
    Table table = directory.create(definition.fileName(), definition.schema(),
                                   definition.tags ? definition.tags() : std::vector<Tag>{});
    // The first rows go in after the file exists, in a transaction that is committed once all of
    // them are written.
    if (definition.firstRows) {
        Transaction filling{directory};
        definition.firstRows(table);
        filling.commit();
    }
    return table;
}

// Goes by the file alone: a table that exists but is empty does not get its first rows here. The
// directory must be the one that belongs to `home`, since only definitions of that home are looked
// for in it.
void createMissingTables(const Directory& directory, Home home)
{
    for (const TableDef* definition : allTables())
        if (definition->home == home && !directory.exists(definition->fileName())) createTable(directory, *definition);
}

}  // namespace talvo
