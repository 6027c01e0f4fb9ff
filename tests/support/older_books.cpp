/*
 * Turns current books into older ones: each table named in the list for the level has its fields
 * dropped, narrowed, renamed, turned to text or added to, and is restructured to the result. The
 * settings are marked with the old level only after that, so setLevel asks which columns are still
 * there before it writes them. Level 35 then goes further, removing whole tables and the rows of
 * one document type. The program directory's own table takes the same path as those of the books.
 */
#include "support/older_books.h"

#include "catalogue/catalogue.h"
#include "catalogue/install.h"
#include "catalogue/itypes.h"
#include "xbase/tables/directory.h"

namespace talvo {
namespace {

/// How one table differs in the older layout.
struct OlderTable {
    const char* table;
    QStringList dropped;
    std::vector<std::pair<QString, int>> narrower;     ///< Text columns and their old widths.
    std::vector<std::pair<QString, QString>> renamed;  ///< The new name first.
    QStringList asText;                                ///< Date columns once stored as text.
    QStringList added;                                 ///< Text columns that the upgrade retires.
};

// An entry here names only columns to drop; the members left out start empty, so this level
// narrows, renames and adds nothing.
std::vector<OlderTable> previousLevel()
{
    return {
        {"TRAN", {"glnumppay", "notes"}},
        {"JIBREC", {"glnumppay", "notes"}},
        {"VENDOR", {"prt1099nec", "useaddvn", "useadd1099"}},
        {"CUST", {"prt1099nec", "emailowdet", "emailowpnl"}},
        {"EMP", {"etermdate", "ededpre2"}},
        {"QTRYTD", {"qdedpre2", "ydedpre2"}},
        {"PAQTRYTD", {"tdedpre2"}},
        {"GLMHED", {"efilacctyp"}},
        {"UNIT", {"apinum"}},
        {"PAYTAX", {"addempmed", "empmedwag"}},
        {"SCANNED", {"notes"}},
        {"ESETUP", {"smtpsertyp"}},
        {"JIBHIST", {"badconv"}},
        {"INSTALL", {"hasexp12", "mxpgprfile"}},
    };
}

// Entries are filled by position, so empty braces hold the place of a list that a table does not
// need: in VENDOR, two of them stand for renamed and asText before comment1 reaches added.
std::vector<OlderTable> level35()
{
    // TRAN and JIBREC are given the same dropped columns and widths, so a change to either list
    // reaches both.
    const QStringList tranColumns{"misc", "co_amt", "wi_amt", "ctime", "isconvert", "glnumppay", "notes"};
    const std::vector<std::pair<QString, int>> tranWidths{{"chknum", 6}, {"desc", 30}};
    return {
        {"TRAN", tranColumns, tranWidths, {{"upd_stamp", "op_stamp"}}},
        {"JIBREC", tranColumns, tranWidths, {{"upd_stamp", "op_stamp"}}},
        {"RTRAN", {"opupd", "misc", "ctime"}},
        {"BANK", {"ldrop"}, {{"chknum", 6}}},
        {"APCHECK", {}, {{"chkno", 6}}},
        {"PAYREGAP", {}, {{"chkno", 6}}},
        {"REVTOTAL", {"dirdep"}, {{"rchecknum", 6}}},
        {"REVSTUB", {"sprice", "sbtu"}},
        {"JIBHIST",
         {"erb", "stamp", "san_date", "upd_date07", "rel_date", "minchktype", "minchkdate", "badconv"},
         {},
         {{"lnumber", "unit"}}},
        {"VENDOR",
         {"comment2", "comment3", "notes", "prt1099nec", "useaddvn", "useadd1099", "inactive"},
         {{"name", 30}},
         {},
         {},
         {"comment1"}},
        {"CUST",
         {"comment12", "comment13", "notes", "prt1099nec", "emailowdet", "emailowpnl", "inactive"},
         {},
         {},
         {},
         {"comment11"}},
        {"GLMHED", {"usrconsent", "efilacctyp", "e_agree_10"}, {{"compname", 30}}, {}, {"fiscalyear"}},
        {"UNIT", {"apinum", "notes", "inactive"}},
        {"DOI", {"dorecchk", "dorecdt"}, {{"comment1", 70}, {"comment2", 70}}, {}, {"begsusp", "endsusp"}},
        {"EMP", {"etermdate", "ededpre2", "notes"}, {{"ename", 30}, {"ew2lname", 15}}},
        {"PAYTRAN", {"upd_stamp"}, {{"tdesc", 25}}},
        {"PAYREG", {"dirdep", "chkprinted"}, {{"chkno", 6}, {"name", 25}}},
        {"QTRYTD", {"qdedpre2", "ydedpre2"}},
        {"PAQTRYTD", {"tdedpre2"}},
        {"PAYTAX", {"addempmed", "empmedwag"}},
        {"ACTION", {"c_id"}},
        {"ESETUP", {"smtpsertyp", "smtpssl", "smtpport"}, {{"smtpserver", 30}}},
        {"SCANNED", {"notes"}, {{"reference", 5}}},
        {"INSTALL",
         {"hasexp08",   "hasexp08a", "balcon08",  "san1099_12", "hasexp09",   "doihist",  "hasexp10",
          "hasexp11",   "hasexp12",  "enhyear",   "convdate",   "convytd",    "report7a", "mxpgprfile",
          "heddedpre2", "dedpre2gl", "chkalnfix", "pasthead",   "pastduepos", "arpast1",  "arpast2",
          "arpast3",    "arpast4",   "arpast5",   "arpast6",    "arpast7",    "arpast8"},
         {{"opsetup", 21}}},
    };
}

void makeTableOlder(const Directory& directory, const OlderTable& older)
{
    if (!directory.exists(older.table)) return;
    Table table = directory.open(older.table, Access::Exclusive);
    std::vector<Field> fields;
    for (Field field : table.schema().fields()) {
        if (older.dropped.contains(field.qname())) continue;
        // Widths are matched before the rename below, so a column in both lists goes by its new
        // name here.
        for (const auto& [name, width] : older.narrower) {
            if (field.qname() == name) field.width = width;
        }
        for (const auto& [now, before] : older.renamed) {
            if (field.qname() == now) field.name = before.toStdString();
        }
        // The whole field is replaced, so a width set above is lost: fiscalyear comes out as text
        // of 10 characters whatever it was.
        if (older.asText.contains(field.qname())) field = Field(field.qname(), FieldType::Character, 10);
        fields.push_back(field);
    }
    for (const QString& name : older.added) fields.emplace_back(name, FieldType::Character, 254);
    // The pairs go along because the schema holds only the old names: without them nothing says
    // that op_stamp takes over from upd_stamp.
    table.restructure(Schema(fields), older.renamed);
}

void setLevel(const Directory& directory, int level, int year)
{
    Table settings = directory.open(install::table.fileName());
    Transaction marking(directory);
    Record row = settings.read(1);
    row.set(install::betaexp, level);
    // The previous level keeps enhyear and gets 2020; level 35 has dropped it, so the 0 passed for
    // it is not written.
    if (row.has(install::enhyear)) row.set(install::enhyear, year);
    if (row.has(install::opsetup) && row.schema().at(install::opsetup).width == 21)
        row.set(install::opsetup, row[install::opsetup].left(21));
    settings.update(row);
    marking.commit();
}

}  // namespace

void makeOlder(const QString& dataPath, const QString& programPath, OlderLevel level)
{
    const Directory books(dataPath);
    for (const OlderTable& table : level == OlderLevel::Previous ? previousLevel() : level35())
        makeTableOlder(books, table);

    // Older books kept no record of the payroll accounts that their settings named.
    if (books.exists("PAYACCTS")) books.remove("PAYACCTS");

    const Directory program(programPath);
    makeTableOlder(program,
                   {"WWWDATA", level == OlderLevel::Previous ? QStringList{"enh12", "enhyear"}
                                                             : QStringList{"enh10", "enh11", "enh12", "enhyear"}});
    // The settings are all that is left to do for the previous level; the steps below belong to
    // level 35 alone.
    if (level == OlderLevel::Previous) return setLevel(books, 90, 2020);

    setLevel(books, 35, 0);
    for (const char* made : {"DOIHIST", "LOGTRAN", "PAYREG"}) {
        if (books.exists(made)) books.remove(made);
    }
    Table types = books.open(itypes::table.fileName(), Access::Exclusive);
    Transaction dropping(books);
    types.scan([&](const Record& row) {
        if (row[itypes::i_id] != DocType::VoidedCheck) return;
        // The scan gives rows that cannot be changed, so the deletion mark is put on a copy, which
        // is written back.
        Record gone = row;
        gone.setDeleted(true);
        types.update(gone);
    });
    // The marks are committed before pack, which takes the rows that carry them out of the table
    // for good.
    dropping.commit();
    types.pack();
}

}  // namespace talvo
