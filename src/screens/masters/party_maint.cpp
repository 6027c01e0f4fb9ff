/*
 * Lays out the fields that the owner and vendor screens have in common, and handles what happens
 * in them. The add methods bind fields to the record by the names of the owners' columns. Each
 * address built is also kept in a list, with its domestic and its foreign fields apart, and a
 * refresh or a change of a foreign box walks that list to show the set that fits. The other
 * methods work on the current record: they offer to split names, remind of an empty address, and
 * settle switches and the notes file's name.
 */
#include "screens/masters/party_maint.h"

#include "books/masters/master_rows.h"
#include "books/year_end/irs_names.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/vendor.h"
#include "ui/printing/window_printers.h"

namespace talvo {
namespace {

void onTicked(chk& box, std::function<void()> action)
{
    // Clearing the box does nothing. The box is captured by reference and the action is moved in,
    // since the parameter ends with this call.
    box.onChange([&box, action = std::move(action)] {
        if (box.get_value()) action();
    });
}

}  // namespace

// Filled by position in the two callers of addAddress. The text columns share one type, so two of
// them swapped would still compile.
struct party_maint::AddressColumns {
    Column<bool> foreign;
    Column<QString> city, st, zip, province, country, postCode, phone, fax, otherPhone;
};

void party_maint::addIdentity(Panel& panel, const QString& numberLabel, const QString& nameLabel)
{
    panel.add<lookup::company>("*Company", cust::comp).key();
    panel.add<txt>(numberLabel, cust::number).picture("!!!!!").key();
    panel.add<txt>(nameLabel, cust::name).editFirst().onChange([this] {
        // Editing the name of an existing record leaves its IRS name alone. While adding, each
        // change of the name overwrites the IRS name.
        if (!bAddMode) return;
        // Cuts the name to what the IRS column can hold: with a width of 40, a name of 50
        // characters keeps its first 40.
        const int room = oRecord.schema().find(cust::irsname)->width;
        oRecord.set(cust::irsname, oRecord[cust::name].left(room));
        refreshForm();
    });
}

Panel& party_maint::addInnerPage(const QString& title)
{
    Panel& inner = innerPages_.page(title);
    Panel& whose = inner.row();
    whose.add<txtlabel>("Company", cust::comp);
    whose.add<txtlabel>("Number", cust::number);
    whose.add<txtlabel>("Name", cust::name);
    innerPages_.onPageChange = [this](int) { refreshForm(); };
    return inner;
}

void party_maint::add1099Boxes(Panel& panel, const QString& necLabel)
{
    // A payee with income of both kinds, royalties and a working interest, gets both forms.
    panel.add<chk>("Print 1099-MISC", cust::prt1099);
    panel.add<chk>(necLabel, cust::prt1099nec);
}

void party_maint::addDirectDepositBox(Panel& panel, int bankPage)
{
    // The page number is captured by value because the handler outlives this call.
    onTicked(panel.add<chk>("Direct Deposit", cust::directdep), [=, this] { innerPages_.setCurrentIndex(bankPage); });
}

void party_maint::addComments(Panel& panel, const std::array<Column<QString>, 3>& lines)
{
    panel.add<txt>("Comment", lines[0]);
    // The label is blank so that the three lines look like one comment; the accessible name tells
    // them apart for a screen reader.
    panel.add<txt>("", lines[1]).editor()->setAccessibleName("Comment, second line");
    panel.add<txt>("", lines[2]).editor()->setAccessibleName("Comment, third line");
}

void party_maint::addEfileName(Panel& panel, const QString& noun)
{
    constexpr int nameLength = 25;
    Panel& name = panel.section("IRS E-File Name");
    name.add<txt>("First", cust::fname).length(nameLength);
    name.beside().add<txt>("Initial", cust::mi);
    name.add<txt>("Last", cust::lname).length(nameLength);
    name.beside().add<txt>("Suffix", cust::suffix);
    name.add<txt>("or IRS Association Name", cust::asname);
    // The noun also picks the table: exactly "Vendor" means vendors, and any other word means
    // owners.
    addHelp(name,
            "E-Filing requires that the '" + noun +
                "' name be separated into First, Middle Initial and Last names.  If you are not sending to a "
                "person's name, then you need to assign an 'Association Name'.",
            [this, vendors = noun == "Vendor"] { offerNameConversion(vendors); });
}

void party_maint::offerNameConversion(bool vendors)
{
    const QString comp = oRecord[cust::comp];
    const std::optional<Record> heading = session().locate(glmhed::table, glmhed::compnum == comp);
    // A set switch for this table ends the matter without a question. A company with no heading
    // record is still asked.
    if (heading && (*heading)[vendors ? glmhed::echgedven : glmhed::echgedown]) return;
    if (!dialogs().ask("Would you like Veldmarsh to try and convert your names for you?")) return;
    WindowPrinters printers{this, "Name Conversion"};
    efilenamechg(session(), printers, comp, vendors ? "VENDOR" : "CUST");
    // The edit shows what the conversion gave the record, where its own fields are still empty.
    const TableDef& table = vendors ? vendor::table : cust::table;
    // The owners' columns serve for the vendor table too, since both files name them alike.
    const std::optional<Record> stored =
        session().locate(table, cust::comp == comp && cust::number == oRecord[cust::number]);
    // A record not yet stored has nothing to copy from.
    if (!stored) return;
    // Whatever the user has already typed is kept: with a last name entered and the first name
    // blank, only the first name is taken over.
    for (const Column<QString>& field : {cust::fname, cust::mi, cust::lname, cust::suffix, cust::asname})
        if (isBlank(oRecord[field])) oRecord.set(field, (*stored)[field]);
    refreshForm();
}

void party_maint::addPrimaryAddress(Panel& panel, const Street& street)
{
    using namespace cust;
    addAddress(panel, street, {foreign1, city, st, zip, province1, coucode1, postcode1, ph, fax, otherph});
}

void party_maint::addSecondaryAddress(Panel& panel, const Street& street, const QString& checksLabel,
                                      const Column<bool>& forChecks)
{
    using namespace cust;
    addAddress(panel, street, {foreign2, city2, st2, zip2, province2, coucode2, postcode2, ph2, fax2, otherph2});
    panel.add<chk>(checksLabel, forChecks);
    panel.beside().add<chk>("Use for 1099", useadd1099);
}

void party_maint::addAddress(Panel& panel, const Street& street, const AddressColumns& columns)
{
    Address address{columns.foreign, {}, {}};
    panel.add<txt>("Address Line 1", street[0]);
    panel.add<txt>("Address Line 2", street[1]);
    panel.add<txt>("City", columns.city);
    address.atHome = {&panel.add<cbostate>("State", columns.st), &panel.beside().add<txtzip>("Zip Code", columns.zip)};
    address.abroad = {&panel.add<txt>("Province", columns.province),
                      &panel.add<cbocountry>("Country Code", columns.country),
                      &panel.beside().add<txt>("Post Code", columns.postCode)};
    panel.add<txtphone>("Phone", columns.phone);
    panel.beside().add<txtphone>("Fax", columns.fax);
    panel.add<txtphone>("Other Phone", columns.otherPhone);
    panel.beside().add<chk>("Foreign Address", columns.foreign).onChange([this] { toggleForeignAdd(); });
    // Both sets of fields exist from the start; toggleForeignAdd() decides which one is seen.
    addresses_.push_back(std::move(address));
}

void party_maint::onRefresh()
{
    toggleForeignAdd();
}

void party_maint::toggleForeignAdd()
{
    for (const Address& address : addresses_) {
        const bool foreign = oRecord[address.foreign];
        // Only visibility changes, so values in the hidden fields stay in the record.
        for (Control* field : address.atHome) field->setVisible(!foreign);
        for (Control* field : address.abroad) field->setVisible(foreign);
    }
}

void party_maint::remindOfSecondaryAddress(const Column<bool>& forChecks, const std::vector<Column<QString>>& parts)
{
    if (!oRecord[forChecks] && !oRecord[cust::useadd1099]) return;
    // One filled part is enough to keep quiet. The reminder returns nothing, so it does not stop
    // the caller.
    if (std::ranges::any_of(parts, [this](const auto& part) { return !oRecord[part].isEmpty(); })) return;
    dialogs().inform("Please put in a secondary address if you want to send Revenue checks or a 1099 to it.");
}

void party_maint::completeRecord(std::vector<Column<QString>> switches)
{
    switches.insert(switches.end(), {cust::prt1099, cust::prt1099nec, cust::taxwhd});
    // Anything other than yes, an empty value included, becomes no.
    for (const auto& column : switches) oRecord.set(column, flag::of(oRecord[column] == flag::yes));
    if (!bAddMode) return;
    // The name is made from company and number, so both must be entered by now.
    oRecord.set(cust::notes, notesFileName(oBizObj->properties().table, oRecord[cust::comp], oRecord[cust::number]));
}

}  // namespace talvo
