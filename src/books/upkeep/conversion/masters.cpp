// The master files. The ledger headings take each company's last posting date and year closed; the chart, the AFEs,
// the units and the payroll's transactions take their company and keep their earlier balances beside them, to be
// settled against the converted postings; text dates become dates; the prepared checks find the invoices they pay;
// and the recurring entries and invoices are numbered and grouped into documents. The postings are left to the last
// step, which writes them.
#include "books/upkeep/conversion/conversion_steps.h"

#include "catalogue/rtran.h"
#include "xbase/tables/table.h"

#include <numeric>
#include <tuple>

namespace talvo::conversion {

// Takes the tables one after another through retype, which is given the text columns to turn into
// dates, the columns to add, and a function that fills the added ones from the old row. LAND,
// ACTION, bakdat.fxp and WHDINFO are skipped when absent; the other tables are taken without that
// check.
void Steps::convertMasters()
{
    say("Converting master files...");
    retype(directory, "GLMHED.DBF",
           {{},
            {Field("convytd", FieldType::Date, 8), Field("lstyrclose", FieldType::Date, 8)},
            {},
            [&](const Record& old, Record& row) {
                // glmhedDates has to be filled before this step. A company it does not hold, or an
                // invalid date in its pair, gets 1 January of the year 1. `known` is tested first
                // because `found` may be the end iterator.
                const auto found = glmhedDates.find(textOf(old, "compnum"));
                const bool known = found != glmhedDates.end();
                row.setValue("convytd", known && found->second.first.isValid() ? found->second.first : QDate(1, 1, 1));
                row.setValue("lstyrclose",
                             known && found->second.second.isValid() ? found->second.second : QDate(1, 1, 1));
            }});
    retype(directory, "GL.DBF",
           {{},
            {Field("comp", FieldType::Character, 2), Field("oe_compytd", FieldType::Numeric, 15, 2)},
            "glnum",
            [](const Record& old, Record& row) {
                row.setValue("comp", companyOf(textOf(old, "glnum")));
                row.setValue("oe_compytd", numberOf(old, "compytd"));
            }});
    convertAfe();
    convertUnits();
    retype(directory, "VENDOR.DBF", {{"certexp"}});
    if (existsIn(directory.path(), "LAND.DBF"))
        retype(directory, "LAND.DBF",
               {{"ldate", "effdate", "expdate", "rentdate", "shutdate", "adddate", "prodate"},
                {Field("save_id", FieldType::Integer, 4)}});
    if (existsIn(directory.path(), "ACTION.DBF")) {
        directory.open("ACTION.DBF", Access::Exclusive).reindex({});
        retype(directory, "ACTION.DBF", {{"nextdate"}});
    }
    if (existsIn(directory.path(), "bakdat.fxp")) retype(directory, "bakdat.fxp", {{"last", "next"}});
    if (existsIn(directory.path(), "WHDINFO.DBF")) retype(directory, "WHDINFO.DBF", {{"strandate", "swhddate"}});
    retype(directory, "EMP.DBF", {{"edob", "edate"}});
    retype(directory, "PAYTRAN.DBF",
           {{"ttrandt"}, {Field("tcomp", FieldType::Character, 2)}, "tglnum", [](const Record& old, Record& row) {
                row.setValue("tcomp", companyOf(textOf(old, "tglnum")));
            }});
}

/// The balances that the earlier edition kept are carried over, to be settled against the converted postings.
void Steps::convertAfe()
{
    retype(directory, "AFE.DBF",
           {{},
            {Field("comp", FieldType::Character, 2), Field("oe_afebal", FieldType::Numeric, 15, 2),
             Field("oe_compltd", FieldType::Numeric, 15, 2), Field("oe_workltd", FieldType::Numeric, 15, 2),
             Field("oe_compytd", FieldType::Numeric, 14, 2), Field("oe_workytd", FieldType::Numeric, 14, 2)},
            "afenum",
            [&](const Record& old, Record& row) {
                row.setValue("comp", companyOf(textOf(old, "afenum")));
                // One name serves both sides: afebal is read from the old row and written to
                // oe_afebal. A figure added to this list therefore needs its oe_ column among the
                // added fields too.
                for (const char* figure : {"afebal", "compltd", "workltd", "compytd", "workytd"})
                    row.setValue(QString("oe_") + figure, numberOf(old, figure));
            }});
}

void Steps::convertUnits()
{
    retype(directory, "UNIT.DBF",
           {{},
            {Field("oe_oilltd", FieldType::Numeric, 15, 2), Field("oe_gasltd", FieldType::Numeric, 15, 2)},
            {},
            [&](const Record& old, Record& row) {
                row.setValue("oe_oilltd", numberOf(old, "oilltd"));
                row.setValue("oe_gasltd", numberOf(old, "gasltd"));
            }});
}

// Works in three passes: gather the invoices that the checks name, find the first posting of each,
// then write the check rows with that posting's invId. The postings must stand in tran with their
// invId set before this runs.
void Steps::convertPreparedChecks()
{
    if (!existsIn(directory.path(), "APCHECK.DBF")) return;
    // The document of the first posting of each company, vendor and number that a prepared check pays.
    KeyMap<3, int> documents;
    for (const Record& row : readAll(directory, "APCHECK")) {
        const SearchKey<3> key{known(textOf(row, "ckcomp")), known(textOf(row, "ckvend")), known(textOf(row, "ckinv"))};
        // A text that the pool does not hold cannot occur in a posting, so a key with such a part
        // is left out. Several checks on one invoice share one entry, and -1 stands for no posting
        // found yet.
        if (std::find(key.begin(), key.end(), TextPool::none) == key.end()) documents.try_emplace(key, -1);
    }
    findFirst(
        documents,
        [](const Posting& p) {
            // The check's vendor is compared with the posting's reference and its invoice number
            // with docnum. The order of the parts has to match the keys built from the check rows.
            return SearchKey<3>{p.comp, p.reference, p.docnum};
        },
        tran.size());
    // Three checks get ck_id 1, 2 and 3 and leave 4 in keys as the next number.
    int next = 1;
    retype(directory, "APCHECK.DBF",
           {{},
            {Field("ck_id", FieldType::Integer, 4), Field("ck_fk_inv", FieldType::Integer, 4)},
            {},
            [&](const Record& old, Record& row) {
                row.setValue("ck_id", Decimal(next++));
                const auto found = documents.find(SearchKey<3>{
                    known(textOf(old, "ckcomp")), known(textOf(old, "ckvend")), known(textOf(old, "ckinv"))});
                // A check stays unmatched in two ways: its key was never entered, or its entry
                // still holds -1. Both give ck_fk_inv -1, and the test comes before the cast,
                // which would turn -1 into a huge index.
                const bool paid = found != documents.end() && found->second >= 0;
                row.setValue("ck_fk_inv", Decimal(paid ? tran[static_cast<std::size_t>(found->second)].invId : -1));
            }});
    keys["APCHECK"] = next;
}

/// The recurring entries of the ledger and the recurring A/P invoices, numbered from 1.
void Steps::convertRecurring()
{
    say("Converting recurring entries...");
    const std::vector<Record> entries = readAll(directory, "TRANP");
    const std::vector<Record> invoices = readAll(directory, "APRTRAN");
    // Entries and invoices share this schema. Without entries there is no old schema to draw on,
    // so an empty one is passed.
    const Schema schema = withOldColumns(rtran::table.schema(), entries.empty() ? Schema() : entries.front().schema());
    std::vector<Record> rows;
    int next = 1;
    for (const Record& old : entries) {
        Record row(schema);
        // The carrying comes first because the lines below overwrite some of what it brings:
        // glnum, for one, must end as the account alone, not the combined number.
        carry(old, row);
        const QString combined = textOf(old, "glnum");
        row.set(rtran::tran_id, next++);
        row.set(rtran::comp, companyOf(combined));
        row.set(rtran::glnum, accountOf(combined));
        row.set(rtran::is_offset, false);
        row.set(rtran::doctype, DocType::Invoice);
        row.set(rtran::dis_amt, Decimal());
        row.setValue(rtran::tran_code, Decimal(int(GL)));
        rows.push_back(row);
    }
    const auto entryKey = [](const Record& row) {
        return std::make_tuple(row[rtran::comp], row[rtran::chknum], row[rtran::docnum], row[rtran::typ],
                               row[rtran::reference]);
    };
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indexes leaves the rows themselves in table order, and the stable sort keeps entries
    // with equal keys in that order, so the first of a document has its lowest tran_id.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return entryKey(rows[a]) < entryKey(rows[b]); });
    for (size_t at = 0, first = 0; at < order.size(); ++at) {
        // If entries 1 and 3 agree in the five key columns and entry 2 differs, 1 and 3 get inv_id
        // 1 and entry 2 gets inv_id 2.
        if (entryKey(rows[order[at]]) != entryKey(rows[order[first]])) first = at;
        rows[order[at]].set(rtran::inv_id, rows[order[first]][rtran::tran_id]);
    }
    std::map<int, int> groups;  // Each recurring invoice's first line, in the order of the groups.
    for (const Record& old : invoices) {
        Record row(schema);
        const QString combined = textOf(old, "apglnum");
        const QString kind = textOf(old, "invtyp");
        const int group = numberOf(old, "group").toInt();
        const int id = next++;
        row.set(rtran::tran_id, id);
        // With ten entries before them, invoice lines of groups 5, 5 and 6 get tran_id 11, 12 and
        // 13 and inv_id 11, 11 and 13: a group's first line lends its number to the rest.
        row.set(rtran::inv_id, groups.try_emplace(group, id).first->second);
        row.set(rtran::reference, textOf(old, "apven"));
        row.set(rtran::doctype, static_cast<DocType>(numberOf(old, "aptyp").toInt()));
        row.set(rtran::gltranamt, numberOf(old, "apamt"));
        row.set(rtran::lease, textOf(old, "apleas"));
        row.set(rtran::dis_amt, numberOf(old, "apdsc"));
        row.set(rtran::dis_days, numberOf(old, "disdays").toInt());
        row.set(rtran::glnum, accountOf(combined));
        row.set(rtran::comp, companyOf(combined));
        row.set(rtran::desc, textOf(old, "unitdesc"));
        row.set(rtran::status, numberOf(old, "status").toInt());
        row.set(rtran::group, group);
        row.setValue(rtran::tran_code, Decimal(int(AP)));
        row.set(rtran::is_offset, false);
        row.set(rtran::typ, "V");
        row.setValue(rtran::tran_code1, Decimal(kind == "S" ? 12 : kind == "R" ? 11 : kind == "C" ? 140 : 0));
        rows.push_back(row);
    }
    keys["RTRAN"] = next;
    replaceTable(directory, "rtran", schema, rows);
}

}  // namespace talvo::conversion
