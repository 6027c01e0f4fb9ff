#include "books/upkeep/conversion/earlier_upgrade.h"

#include "base/paths.h"
#include "books/upkeep/conversion/earlier_tables.h"
#include "books/upkeep/expand/expand_steps.h"
#include "catalogue/catalogue.h"
#include "catalogue/chksetup.h"
#include "catalogue/codes.h"
#include "catalogue/install.h"
#include "catalogue/ldesc.h"
#include "catalogue/payaccts.h"
#include "catalogue/repfmt.h"
#include "data/session.h"
#include "xbase/errors.h"
#include "xbase/tables/directory.h"

#include <map>
#include <optional>
#include <set>

namespace talvo {

using earlier::numberOf;
using earlier::textOf;

namespace {

/// What the user sees while a table is looked at, and while it is given what it lacks.
struct TableTexts {
    QString checking;
    QString expanding;
};

const std::map<QString, TableTexts>& tableTexts()
{
    static const std::map<QString, TableTexts> texts{
        {"EMP", {"Checking Employee...", "Expanding Employee..."}},
        {"CUST", {"Checking Customer file...", "Expanding Customer file..."}},
        {"VENDOR", {"Checking Vendor file...", "Expanding Vendor file..."}},
        {"AFE", {"Checking Afe file...", "Expanding Afe file..."}},
        {"UNIT", {"Checking Unit...", "Expanding Unit..."}},
        {"CHKSETUP", {"Checking Check Settings file...", "Expanding Check Settings file..."}},
        {"TRAN", {"Checking Tran...", "Expanding Tran..."}},
        {"DOI", {"Checking DOI...", "Expanding DOI..."}},
        {"GL", {"Checking GL file...", {}}},
        {"QTRYTD", {"Checking QTRYTD...", "Expanding QTRYTD..."}},
        {"PAQTRYTD", {"Checking QTRYTD...", "Expanding PAQTRYTD..."}},
        {"REVTOTAL", {"Checking Revtotal file...", "Expanding Revtotal file..."}},
        {"GLMHED", {"Checking GLMHED file...", "Expanding GLMHED file..."}},
        {"ESETUP", {"Checking E-Setup file...", "Expanding ESETUP file..."}},
        {"REVSTUB", {"Checking Revstub...", "Expanding Revstub..."}},
        {"BAKDAT", {"Checking BakDat file...", {}}},
        {"LDESC", {"Checking Legal Description file...", {}}},
        {"DIVORD", {"Checking Division Order file...", {}}},
        {"TRANSMIT", {"Checking TRANSMIT file...", {}}},
        {"SUBMIT", {"Checking Submit file...", {}}},
    };
    return texts;
}

/// Shows a table's text of one kind, when it has one.
void sayFor(DataSession& session, const QString& table, QString TableTexts::*kind)
{
    const auto found = tableTexts().find(table);
    if (found != tableTexts().end() && !(found->second.*kind).isEmpty())
        session.progress().say({}, found->second.*kind);
}

/// The kind of a federal identification number: 1 for an employer's, 2 for a social security number, else 3.
int identificationType(const QString& number)
{
    if (number.size() >= 7 && number[2] == '-' && number[6] != '-') return 1;
    if (number.size() >= 7 && number[3] == '-' && number[6] == '-') return 2;
    return 3;
}

/// What the settings that the earlier edition's last layout brought start as, when blank will not do. Without them
/// the owners' statements would be printed a line to a page.
const std::map<QString, Value>& earlierSettings()
{
    static const std::map<QString, Value> values{{"apkeep", "Y"},
                                                 {"autocomp", true},
                                                 {"sppercent", Decimal(0)},
                                                 {"sptamt", Decimal(1)},
                                                 {"sposamt", Decimal(1)},
                                                 {"detintable", true},
                                                 {"hedemp", "Emp Comment"},
                                                 {"hedreimb1", "Reimburse"},
                                                 {"dedreim1gl", "23314"},
                                                 {"heddedpre1", "Pre Tax $"},
                                                 {"dedpre1gl", "23334"},
                                                 {"usepreded", "N"},
                                                 {"askpreded", "Y"},
                                                 {"nonrrateg", 6.75_d},
                                                 {"nonrraten", 6.75_d},
                                                 {"pasthrate", 5.00_d},
                                                 {"oppagesize", Decimal(68)},
                                                 {"pdfass", true},
                                                 {"pdfexe", "AcroRd32.exe"},
                                                 {"wflog", "N"},
                                                 {"useempst", false}};
    return values;
}

/// What a column that the earlier edition lacked starts as, when blank will not do.
void fillAdded(const QString& table, const QString& column, const Record& old, Record& row)
{
    if (table == "INSTALL") {
        const auto found = earlierSettings().find(column.toLower());
        if (found != earlierSettings().end()) row.setValue(column, found->second);
    }
    if ((table == "CUST" || table == "VENDOR") && column == "irsname") row.setValue(column, textOf(old, "name"));
    if (table == "CUST" &&
        (column == "nonrsttaxg" || column == "nonrsttaxn" || column == "pasthsttax" || column == "emailop"))
        row.setValue(column, "N");
    if ((table == "CUST" || table == "VENDOR") && column == "fedidtype")
        row.setValue(column, Decimal(identificationType(textOf(old, "fedid"))));
    if (table == "GLMHED" && column == "compidtype")
        row.setValue(column, Decimal(identificationType(textOf(old, "compid"))));
    if (table == "GLMHED" && column == "frm941bx15") row.setValue(column, Decimal(1));
}

/// The table of a step, for the step's use alone. Where another program holds it, the user is warned and the step is
/// left out with all that it would change; the steps after it still run, and Expand, which follows, names the table
/// again if it is still held.
std::optional<Table> openAlone(DataSession& session, const Directory& directory, const QString& file,
                               const QString& name)
{
    try {
        return directory.open(file, Access::Exclusive);
    } catch (const TableError& error) {
        if (error.fault() != TableFault::InUse) throw;
        session.dialogs().warn(name +
                               " can not be opened for exclusive use.  This table will not be expanded.  Make sure "
                               "all Talvo 2021 modules are closed and try again.");
        return std::nullopt;
    }
}

/// Owners' state withholding becomes non-resident tax when the user says it was used so and there are wells in
/// Oklahoma; owners living there keep theirs.
void askAboutStateTax(DataSession& session, const Directory& directory)
{
    if (!session.dialogs().ask("Have you been using State Tax as Oklahoma Non-Resident State Tax?")) return;
    bool inOklahoma = false;
    directory.open("UNIT.DBF").scan([&](const Record& row) { inOklahoma = inOklahoma || textOf(row, "st") == "OK"; });
    if (!inOklahoma) {
        session.dialogs().inform("Well file has been checked and no Oklahoma Wells were found.  Oklahoma State Tax "
                                 "does not effect you, so no taxes will be moved.");
        return;
    }
    std::optional<Table> owners = openAlone(session, directory, "CUST.DBF", "CUST");
    if (!owners) return;
    Transaction moving(directory);
    owners->scan([&](const Record& found) {
        if (textOf(found, "taxwhd") != "Y" || textOf(found, "st") == "OK") return;
        Record row = found;
        row.setValue("nonrsttaxg", "Y");
        row.setValue("nonrtaxgwh", numberOf(found, "taxwhdamt"));
        row.setValue("taxwhd", "N");
        row.setValue("taxwhdamt", Decimal());
        owners->update(row);
    });
    moving.commit();
}

/// The columns that are added here even where Expand would add them too, for what they start as.
bool isFilledHere(const QString& table, const QString& column)
{
    static const QStringList filled{"irsname",   "nonrsttaxg", "nonrsttaxn", "pasthsttax", "emailop",
                                    "fedidtype", "compidtype", "frm941bx15", "nonrtaxgwh"};
    return filled.contains(column, Qt::CaseInsensitive) ||
           (table == "INSTALL" && earlierSettings().contains(column.toLower()));
}

/// Gives every table the columns of this system that the earlier edition never had. Expand then brings what remains,
/// the columns of later versions and the retyped ones, as it does for older books: the columns that it adds are left to
/// it, since it knows what they start as (a blank statement font size prints nothing that can be read). True when the
/// owners gained the non-resident tax.
bool addMissingColumns(DataSession& session, const Directory& directory)
{
    std::optional<Record> settings;
    if (directory.exists(install::table.fileName())) settings = directory.open(install::table.fileName()).first();
    const expansion::Context context{.session = session,
                                     .directory = directory,
                                     .install = settings,
                                     .today = session.today(),
                                     .now = session.clock().now()};
    const std::vector<expansion::Step> steps = expansion::tableSteps(context);
    bool stateTaxAdded = false;
    for (const TableDef* definition : allTables()) {
        if (definition->home != Home::DataDirectory || !directory.exists(definition->fileName())) continue;
        const QString name = definition->name;
        sayFor(session, name, &TableTexts::checking);
        std::optional<Table> opened = openAlone(session, directory, definition->fileName(), name);
        if (!opened) continue;
        Table& table = *opened;
        const Schema schema = table.schema();
        const std::set<QString> expanded = expansion::columnsAdded(steps, table, context);
        std::vector<Field> missing;
        const Schema declared = definition->schema();
        for (const Field& field : declared.fields())
            if (!schema.find(field.qname()) &&
                (isFilledHere(name, field.qname()) || !expanded.contains(field.qname().toLower())))
                missing.push_back(field);
        if (missing.empty()) continue;
        sayFor(session, name, &TableTexts::expanding);
        if (name == "CUST" && !schema.find(QString("nonrtaxgwh"))) stateTaxAdded = true;
        table.restructureWith(schema.with(missing), {{},
                                                     [&](const Record& old, Record& row) {
                                                         for (const Field& field : missing)
                                                             fillAdded(name, field.qname(), old, row);
                                                     },
                                                     false});
    }
    return stateTaxAdded;
}

/// The earlier edition kept the operating statement's colours and fonts under another name. They stay as they were,
/// with the borders and the heading's rows when its books are older than those.
void carryReportFormats(const Directory& directory, Table& made)
{
    const Table old = directory.open("ReportFmt.DBF");
    const Schema schema = old.schema();
    Transaction carrying(directory);
    old.scan([&](const Record& row) {
        Record copy = made.blank();
        for (const Field& field : schema.fields()) {
            const Field* to = copy.schema().find(field.qname());
            if (to && to->type == field.type) copy.setValue(*to, row.value(field));
        }
        copy.setDeleted(row.isDeleted());
        made.append(copy);
    });
    const auto item = [&](const char* label) {
        return made.blank().set(repfmt::reportname, "OPSTMT").set(repfmt::label, label);
    };
    if (!schema.find(repfmt::bordrwidth.qname()))
        for (const char* label : {"BorderTitle", "BorderHead", "BorderDetail", "BorderUnitTotHead", "BorderUnitTot",
                                  "BorderUnitComments", "BorderOwnTot", "BorderMinChk"})
            made.append(item(label).set(repfmt::bordrwidth, 1));
    if (!schema.find(repfmt::value.qname())) {
        const std::pair<const char*, int> rows[] = {{"ReportHeading_Style", 1},
                                                    {"ReportHeading_CoHead_Row", 2},
                                                    {"ReportHeading_CoAddress_Row", 2},
                                                    {"ReportHeading_Title_Row", 12},
                                                    {"ReportHeading_Owner_Row", 15}};
        for (const auto& [label, value] : rows) made.append(item(label).set(repfmt::value, value));
    }
    carrying.commit();
}

/// Makes the tables that the earlier books lack. Each unit gets its row of legal description.
void createLackingTables(DataSession& session, const Directory& directory)
{
    for (const TableDef* definition : allTables()) {
        if (definition->home != Home::DataDirectory) continue;
        if (directory.exists(definition->fileName())) continue;
        // The earlier books hold no record of the payroll accounts that their settings named: it begins with the
        // first change that Payroll Setup saves, and until then the returns say that it is lacking.
        if (definition == &payaccts::table) continue;
        sayFor(session, definition->name, &TableTexts::checking);
        if (definition == &repfmt::table && directory.exists("ReportFmt.DBF")) {
            const std::vector<Tag> tags = repfmt::table.tags();
            Table made = directory.create(repfmt::table.fileName(), repfmt::table.schema(), tags);
            carryReportFormats(directory, made);
            continue;
        }
        Table made = createTable(directory, *definition);
        if (definition != &ldesc::table) continue;
        Transaction describing(directory);
        directory.open("UNIT.DBF").scan([&](const Record& unit) {
            made.append(made.blank().set(ldesc::comp, textOf(unit, "comp")).set(ldesc::unit, textOf(unit, "number")));
        });
        describing.commit();
    }
}

/// One item of a check layout.
struct CheckItem {
    QString printer;
    QString kind;
    QString item;
    int row = 0;
    int column = 0;
    QString active;
    int length = 0;
    QString content;
};

/// The check layout items of the earlier edition's last version that its older books lack: the order of the check
/// numbers, the layouts of quick checks, the memo line of vendors' checks and the volumes on revenue checks.
void addCheckItems(DataSession& session, const Directory& directory)
{
    const QString file = chksetup::table.fileName();
    if (!directory.exists(file)) return;
    sayFor(session, "CHKSETUP", &TableTexts::checking);
    std::optional<Table> opened = openAlone(session, directory, file, "CHKSETUP");
    if (!opened) return;
    Table& table = *opened;
    bool hasOrder = false, hasQuick = false, hasMemo = false, hasVolumes = false;
    std::vector<Record> payable;
    table.scan([&](const Record& row) {
        const QString kind = row[chksetup::chktype].trimmed();
        const QString item = row[chksetup::chkitem].trimmed();
        hasOrder = hasOrder || item == "UPDOWN";
        hasQuick = hasQuick || kind == checkType::quick;
        hasMemo = hasMemo || (kind == checkType::payable && row[chksetup::content].trimmed() == "MEMO");
        hasVolumes = hasVolumes || item == "BBLMCF";
        if (kind == checkType::payable) payable.push_back(row);
    });
    if (hasOrder && hasQuick && hasMemo && hasVolumes) return;

    sayFor(session, "CHKSETUP", &TableTexts::expanding);
    Transaction adding(directory);
    const auto add = [&](const CheckItem& item) {
        Record row = table.blank()
                         .set(chksetup::prntype, item.printer)
                         .set(chksetup::chktype, item.kind)
                         .set(chksetup::chkitem, item.item)
                         .set(chksetup::itemrow, item.row)
                         .set(chksetup::itemcol, item.column)
                         .set(chksetup::active, item.active)
                         .set(chksetup::itemlen, item.length)
                         .set(chksetup::content, item.content);
        table.append(row);
        if (item.kind == checkType::payable) payable.push_back(row);
    };
    const QString printers[] = {printerType::dotMatrix, printerType::laser};
    // A laser's margin takes the first lines of the form, so its memo line is higher.
    const auto memoRow = [](const QString& printer) { return printer == printerType::laser ? 14 : 18; };
    if (!hasOrder)
        for (const QString& printer : printers)
            for (const QString& kind : {checkType::revenue, checkType::payroll, checkType::payable})
                add({printer, kind, "UPDOWN", 0, 0, flag::yes, 0, "A"});
    if (!hasQuick) {
        // A quick check prints as a vendor's check does, with its memo line shown.
        for (Record row : payable) table.append(row.set(chksetup::chktype, checkType::quick));
        for (const QString& printer : printers)
            add({printer, checkType::quick, "MEMO", memoRow(printer), 11, flag::yes, 25, "MEMO"});
    }
    if (!hasMemo || !hasVolumes) session.progress().say({}, "Expanding CHKSETUP file...");
    if (!hasMemo)
        for (const QString& printer : printers)
            add({printer, checkType::payable, "MEMO", memoRow(printer), 11, flag::no, 25, "MEMO"});
    if (!hasVolumes)
        for (const QString& printer : printers) add({printer, checkType::revenue, "BBLMCF", 0, 0, flag::no});
    adding.commit();
}

}  // namespace

void createLifeToDateLedger(DataSession& session, const Directory& directory)
{
    session.progress().say({}, "Checking LTD Tran file...");
    if (existsIn(directory.path(), "TRAN_LTD.DBF") || !existsIn(directory.path(), "TRAN.DBF")) return;
    const Schema ledger = directory.open("TRAN.DBF").schema();
    std::vector<Field> added;
    for (const Field& field :
         {Field("btu_factor", FieldType::Numeric, 10, 7), Field("btu_volume", FieldType::Numeric, 10, 2)})
        if (!ledger.find(field.qname())) added.push_back(field);
    directory.create("TRAN_LTD.DBF", Schema(ledger.fields()).with(added));
}

void upgradeEarlierTables(DataSession& session, const Directory& directory)
{
    const bool stateTaxAdded = addMissingColumns(session, directory);
    addCheckItems(session, directory);
    createLackingTables(session, directory);
    if (stateTaxAdded) askAboutStateTax(session, directory);
}

}  // namespace talvo
