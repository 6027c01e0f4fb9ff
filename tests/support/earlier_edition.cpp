/*
 * Makes a folder of DBF tables in fixed layouts, lets tests fill them row by row, and can lay one
 * small operator's June in them. `layouts` gives the columns of each table in order; the
 * constructor and `create` turn them into files. `add` then writes rows through the table's
 * schema, while `overwrite` puts raw bytes into a row past that schema. What is written lives in
 * the files, and each call opens its table anew by the kept path. A table must therefore exist
 * before a row is added, and a row before it is overwritten.
 */
#include "support/earlier_edition.h"

#include "catalogue/codes.h"
#include "tools/books/chart.h"
#include "xbase/tables/directory.h"

#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <tuple>

namespace talvo {
namespace {

Field text(const char* name, int width)
{
    return {name, FieldType::Character, width};
}

// The width counts every character of the stored number, its point and any minus sign included:
// width 12 with 2 decimals leaves nine digits before the point, or eight below zero.
Field number(const char* name, int width, int decimals = 0)
{
    return {name, FieldType::Numeric, width, decimals};
}

std::vector<Field> postings()
{
    // Dates are text here, month first: "06/30/2021" fills the ten characters exactly. Being text,
    // the column also takes a date that does not exist, and its order is not the order of time.
    return {text("glnum", 8),    text("reference", 10),      text("typ", 1),
            text("docnum", 10),  text("trandt", 10),         number("doctype", 2),
            text("cd", 1),       number("gltranamt", 12, 2), text("lease", 8),
            text("prod", 1),     number("produnits", 12, 2), text("proddt", 10),
            number("status", 1), text("chknum", 10),         text("desc", 30)};
}

// The second column's name is the one difference between the registers: `rven` in APREG and
// YTDAPREG, `rcus` in ARREG and YTDARREG.
std::vector<Field> registers(const char* reference)
{
    return {text("rcomp", 2),      text(reference, 10), text("rinv", 15),   text("rglno", 8), number("rtype", 2),
            number("ramt", 12, 2), text("rdate", 10),   text("trandt", 10), text("runit", 8), text("rdesc", 30)};
}

// Appends one column with two decimals for each of `names`, after the columns already there. The
// list comes by value, so the caller's own is left as it was.
std::vector<Field> money(std::vector<Field> fields, std::initializer_list<const char*> names, int width = 12)
{
    for (const char* name : names) fields.push_back(number(name, width, 2));
    return fields;
}

// The keys are the table names without ".DBF", which the callers add. The order of the fields is
// the order of the columns in a row, so moving one shifts the place of those after it in the file.
std::map<QString, std::vector<Field>> layouts()
{
    std::map<QString, std::vector<Field>> tables;
    tables["TRAN"] = postings();
    tables["YTDTRAN"] = postings();
    tables["TRAN_LTD"] = postings();
    tables["TRANP"] = postings();
    // Not `postings` in another order: `chknum` is 6 wide here and 10 there, and there is no
    // `status`, `docnum` or `lease`.
    tables["BANK"] = {text("glnum", 8), text("chknum", 6), text("trandt", 10),         text("reference", 10),
                      text("cd", 1),    text("desc", 30),  number("gltranamt", 12, 2), text("typ", 1)};
    tables["APREG"] = registers("rven");
    tables["YTDAPREG"] = registers("rven");
    tables["ARREG"] = registers("rcus");
    tables["YTDARREG"] = registers("rcus");
    tables["APDET"] = {text("apven", 10),      text("apinv", 15), text("apglnum", 8),    number("aptyp", 2),
                       number("apamt", 12, 2), text("apdat", 10), text("aptrandt", 10),  text("apdue", 10),
                       text("apddt", 10),      text("apleas", 8), number("apdsc", 10, 2)};
    tables["ARDET"] = {text("arcus", 10),      text("arinv", 15),     text("arglnum", 8),   number("artyp", 2),
                       number("aramt", 12, 2), text("ardat", 10),     text("artrandt", 10), text("ardue", 10),
                       text("arleas", 8),      number("arbal", 12, 2)};
    tables["ARINVREG"] = {text("icomp", 2), text("icus", 10), text("iinv", 15)};
    tables["APRTRAN"] = {text("apven", 10),      number("aptyp", 2),   number("apamt", 12, 2), text("apleas", 8),
                         number("apdsc", 10, 2), number("disdays", 3), text("apglnum", 8),     text("unitdesc", 30),
                         number("status", 1),    number("group", 5),   text("invtyp", 1)};
    tables["APCHECK"] = money({text("ckcomp", 2), text("ckvend", 10), text("ckinv", 15)}, {"ckamt"});
    tables["GLMHED"] = {text("compnum", 2), text("compname", 30), text("fiscalyear", 10), text("payupd", 10),
                        text("compid", 11)};
    tables["INSTALL"] = {text("opsetup", 21),   text("fedtaxgl", 8), text("empficagl", 8), text("coficagl", 8),
                         text("empmedgl", 8),   text("comedgl", 8),  text("ded1gl", 8),    text("ded2gl", 8),
                         text("ded3gl", 8),     text("ded4gl", 8),   text("spded1gl", 8),  text("spded2gl", 8),
                         text("dedreim1gl", 8), text("dedpre1gl", 8)};
    tables["CUST"] = {text("comp", 2),   text("number", 10),         text("name", 30),  text("code", 1),  text("st", 2),
                      text("taxwhd", 1), number("taxwhdamt", 11, 2), text("fedid", 11), text("netout", 1)};
    std::vector<Field> shares{text("comp", 2),    text("owner", 5),    text("lnumber", 8),  text("suspense", 1),
                              text("updexp", 10), text("updrev", 10),  text("begsusp", 10), text("endsusp", 10),
                              text("owntype", 1), text("netoutdoi", 1)};
    // Ten decimals in twelve characters leave one digit before the point: 0.875 is kept as
    // 0.8750000000 and a whole share as 1.0000000000, while 10 would no longer fit.
    for (const char* deck : {"rev1", "tax1", "exp1"}) shares.push_back(number(deck, 12, 10));
    tables["DOI"] = money(shares, {"grevrelytd", "grssusltd", "netsusltd", "taxsusltd", "taxrelytd", "exp71ytd",
                                   "exp72ytd", "exp73ytd", "exp74ytd", "exp75ytd", "orgpre", "balpre"});
    tables["GL"] = money({text("glnum", 8), text("gldesc", 30), number("gltype", 2), number("glcol", 1)},
                         {"glbal", "ytdbal", "compmtd", "compytd"});
    // The figures here are 10 wide, not the usual 12, so the largest is 9999999.99.
    tables["AFE"] = money({text("afenum", 8), text("afenumber", 8), text("afedesc", 30)},
                          {"afebal", "workmtd", "workytd", "workltd", "compmtd", "compytd", "compltd"}, 10);
    tables["UNIT"] = money({text("comp", 2), text("number", 8), text("name", 30), text("st", 2), number("status", 1)},
                           {"oilltd", "gasltd", "oilytd"}, 14);
    tables["VENDOR"] = {text("comp", 2), text("number", 10), text("name", 30), text("fedid", 11), text("certexp", 10)};
    tables["LAND"] = {text("comp", 2),      text("number", 10),  text("ldate", 10),
                      text("effdate", 10),  text("expdate", 10), text("rentdate", 10),
                      text("shutdate", 10), text("adddate", 10), text("prodate", 10)};
    tables["ACTION"] = {text("comp", 2), text("number", 10), text("nextdate", 10)};
    tables["WHDINFO"] = {text("comp", 2), text("strandate", 10), text("swhddate", 10)};
    tables["EMP"] = {text("comp", 2), text("enumb", 5), text("ename", 30), text("edob", 10), text("edate", 10)};
    tables["PAYTRAN"] = {text("tcomp0", 2), text("tglnum", 8), text("ttrandt", 10), number("tamt", 12, 2)};
    std::vector<Field> quarters{text("comp", 2), text("enumb", 5)};
    for (const char* figure :
         {"reghrs", "regpay", "ovrhrs", "ovrpay",   "vachrs",   "vacpay", "holhrs",   "holpay",  "sichrs", "sicpay",
          "totpay", "othpay", "netpay", "empfiwag", "empmewag", "fedtax", "empfica",  "comfica", "empmed", "commed",
          "ded1",   "ded2",   "ded3",   "ded4",     "spded1",   "spded2", "reimbrs1", "dedpre1"}) {
        // Each figure gives two neighbouring columns, as `yreghrs` and `qreghrs`: 28 figures make
        // 56 columns beside the two keys. With its prefix the longest name has nine characters,
        // within the ten that a DBF column name may have.
        for (const char* period : {"y", "q"})
            quarters.emplace_back(QString(period) + figure, FieldType::Numeric, 11, 2);
    }
    tables["QTRYTD"] = quarters;
    tables["CHKSETUP"] = {text("prntype", 5),   text("chktype", 2), text("chkitem", 10),  number("itemrow", 3),
                          number("itemcol", 3), text("active", 1),  number("itemlen", 3), text("content", 70)};
    tables["ReportFmt"] = {text("reportname", 15), text("label", 30),    number("backcolor", 8),
                           number("forecolor", 8), text("fontname", 20), text("picture", 75)};
    return tables;
}

/// Tables that the conversion does not need, made only when a test asks for them.
bool isOnRequest(const QString& table)
{
    // Both are in `layouts` all the same, so `create` can make them; only the constructor passes
    // over them.
    return table == "CHKSETUP" || table == "ReportFmt";
}

}  // namespace

// `without` holds names as `layouts` spells them, in the same case and with no ".DBF". A name that
// matches none leaves out nothing.
EarlierBooks::EarlierBooks(QString path, const QStringList& without) : path_(std::move(path))
{
    // From here on only `path_` holds the folder, as `path` has been moved from. Missing folders
    // above it are made too.
    QDir().mkpath(path_);
    const Directory directory(path_);
    for (const auto& [name, fields] : layouts())
        if (!without.contains(name) && !isOnRequest(name)) directory.create(name + ".DBF", Schema(fields));
}

// Makes any table of `layouts`, whether kept for request or left out by `without`. A name that is
// not there throws `std::out_of_range`.
void EarlierBooks::create(const QString& table)
{
    Directory(path_).create(table + ".DBF", Schema(layouts().at(table)));
}

// Columns that `values` does not name keep what a blank record holds. Numbers are given as text
// too and must parse as decimals, since the result is taken with `value()`.
void EarlierBooks::add(const QString& table, const std::map<QString, QString>& values, bool deleted)
{
    Table opened = Directory(path_).open(table + ".DBF", Access::Exclusive);
    Record row = opened.blank();
    for (const auto& [column, value] : values) {
        const Field& field = row.schema().at(column);
        if (field.isText())
            row.setValue(field, value);
        else
            row.setValue(field, Decimal::parse(value.toStdString()).value());
    }
    // A row marked as deleted is still appended, so it takes a record number, which `overwrite`
    // must count.
    row.setDeleted(deleted);
    opened.append(row);
}

// Puts `stored` into the file as it is, so that a column can hold what `add` would not write, such
// as letters in a number. `recno` counts from 1 and must name a row that exists: nothing here
// checks it. Where the file cannot be opened, nothing is changed and nothing reported.
void EarlierBooks::overwrite(const QString& table, int recno, const QString& column, const QByteArray& stored)
{
    // The field is copied, not referred to, because the table it comes from is gone at the end of
    // this statement.
    const Field field = Directory(path_).open(table + ".DBF").schema().at(column);
    QFile file(QDir(path_).filePath(table + ".DBF"));
    if (!file.open(QIODevice::ReadWrite)) return;
    // A DBF header keeps its own length in bytes 8 and 9 and the length of a row in bytes 10 and
    // 11, both little-endian.
    const QByteArray header = file.read(12);
    const qint64 headerLength = qFromLittleEndian<quint16>(header.constData() + 8);
    const qint64 rowLength = qFromLittleEndian<quint16>(header.constData() + 10);
    // No byte is added for the deletion mark that begins each row, so `field.offset` has to count
    // it. In TRAN a row is 127 bytes, mark included, and `trandt` begins at 30: for `recno` 3 that
    // is 2 * 127 + 30 = 284 bytes past the header.
    file.seek(headerLength + (recno - 1) * rowLength + static_cast<qint64>(field.offset));
    // Fills the column exactly, so that its neighbours stay whole: for a width of 4, "AB" gets two
    // blanks after it and "ABCDE" is cut to "ABCD".
    file.write(stored.leftJustified(static_cast<qsizetype>(field.width), ' ', true));
}

// Needs the tables it fills to be there, AFE and BANK among them. Each pair of postings has equal
// sides, D and C: 5000.00 once and 300.00 twice, 5600.00 on either side, so a changed amount must
// change in its partner and in the detail and register rows too.
void addJuneOfAnOperator(EarlierBooks& books)
{
    books.add(
        "GLMHED",
        {{"compnum", "01"}, {"compname", "Mesa Operating"}, {"fiscalyear", "12/31/2021"}, {"payupd", "06/30/2021"}});
    // This account stands without the "01" that the accounts in GL end with.
    books.add("INSTALL", {{"fedtaxgl", "21040"}});
    for (const ChartLine& line : standardChart()) {
        const QString account = line.glnum;
        // The posting type gives column 1, the next type 2, the one after it 3; types beyond stay
        // at 3 and types below posting at 1, so the figure fits the single digit of `glcol`.
        const int column = std::clamp(line.type - accountType::posting + 1, 1, 3);
        books.add("GL", {{"glnum", account + "01"},
                         {"gldesc", line.description},
                         {"gltype", QString::number(line.type)},
                         {"glcol", QString::number(column)}});
        // The comparison is of text, which agrees with the order of numbers only while the
        // accounts have equally many digits: "9000" would pass as well.
        if (line.type == accountType::posting && account >= "30000")
            books.add("AFE", {{"afenum", account + "01"}, {"afenumber", "CAPROCK1"}, {"afedesc", line.description}});
    }
    // "CAPROCK1" ties the unit to its AFE lines, its shares, its postings and its invoices. It
    // fills the eight characters that each of those columns has.
    books.add("UNIT",
              {{"comp", "01"}, {"number", "CAPROCK1"}, {"name", "Caprock No. 1"}, {"st", "TX"}, {"status", "1"}});
    // The working owner's revenue pays what she owes first.
    for (const auto& [number, name, netting] :
         {std::tuple{"10001", "Ada Reyes", "C"}, std::tuple{"20001", "Cora O'Hara", "N"}})
        books.add("CUST", {{"comp", "01"},
                           {"number", number},
                           {"name", name},
                           {"code", source::owner},
                           {"st", "TX"},
                           {"netout", netting}});
    // Each deck adds up to one: 0.875 + 0.125 of the revenue, 1 + 0 of the expenses. The working
    // owner thus bears the whole of a cost.
    for (const auto& [owner, type, revenue, expenses] :
         {std::tuple{"10001", "W", "0.875", "1"}, std::tuple{"20001", "R", "0.125", "0"}})
        books.add("DOI", {{"comp", "01"},
                          {"owner", owner},
                          {"lnumber", "CAPROCK1"},
                          {"owntype", type},
                          {"rev1", revenue},
                          {"exp1", expenses},
                          {"updexp", "06/30/2021"},
                          {"updrev", "06/30/2021"}});
    books.add("VENDOR", {{"comp", "01"}, {"number", "PUMP1"}, {"name", "Mesa Pumping"}});
    books.add("VENDOR", {{"comp", "01"}, {"number", "HAUL1"}, {"name", "Red River Hauling"}});

    // Writes to TRAN alone; the bank, detail and register rows are added by hand beside it, with
    // the "01" already in their accounts. Without a `unit` the posting belongs to no lease.
    const auto post = [&](const QString& account, const QString& reference, const QString& typ, const QString& docnum,
                          const QString& date, const QString& side, const QString& amount, const QString& unit = {}) {
        books.add("TRAN", {{"glnum", account + "01"},
                           {"reference", reference},
                           {"typ", typ},
                           {"docnum", docnum},
                           {"trandt", date},
                           {"doctype", "0"},
                           {"cd", side},
                           {"gltranamt", amount},
                           {"lease", unit},
                           {"status", "1"}});
    };
    // The operator's money in the bank.
    post("10100", "OPEN", "G", "OPEN", "06/01/2021", "D", "5000.00");
    post("25100", "OPEN", "G", "OPEN", "06/01/2021", "C", "5000.00");
    books.add("BANK", {{"glnum", "1010001"},
                       {"trandt", "06/01/2021"},
                       {"reference", "OPEN"},
                       {"cd", "D"},
                       {"gltranamt", "5000.00"},
                       {"typ", "G"}});
    // June's hauling, unpaid, billed to the working owner, who has not paid it either.
    post("74100", "HAUL1", "V", "H-77", "06/20/2021", "D", "300.00", "CAPROCK1");
    post("21000", "HAUL1", "V", "H-77", "06/20/2021", "C", "300.00");
    // The open invoice names the account of the expense, 74100, not 21000, where the debt itself
    // is posted.
    books.add("APDET", {{"apven", "HAUL1"},
                        {"apinv", "H-77"},
                        {"apglnum", "7410001"},
                        {"aptyp", "0"},
                        {"apamt", "300.00"},
                        {"apdat", "06/20/2021"},
                        {"aptrandt", "06/20/2021"},
                        {"apdue", "07/10/2021"},
                        {"apleas", "CAPROCK1"}});
    books.add("APREG", {{"rcomp", "01"},
                        {"rven", "HAUL1"},
                        {"rinv", "H-77"},
                        {"rglno", "7410001"},
                        {"rtype", "0"},
                        {"ramt", "300.00"},
                        {"rdate", "06/20/2021"},
                        {"trandt", "06/20/2021"},
                        {"runit", "CAPROCK1"}});
    // Her share of the expenses is 1, so the 300.00 of hauling is billed in full.
    post("76320", "10001", "O", "JIB0621", "06/30/2021", "C", "300.00", "CAPROCK1");
    post("11300", "10001", "O", "JIB0621", "06/30/2021", "D", "300.00");
    // `arbal` equals `aramt` because nothing has been paid; a payment laid here would have to
    // lower it.
    books.add("ARDET", {{"arcus", "10001"},
                        {"arinv", "JIB0621"},
                        {"arglnum", "7632001"},
                        {"artyp", "0"},
                        {"aramt", "300.00"},
                        {"arbal", "300.00"},
                        {"ardat", "06/30/2021"},
                        {"artrandt", "06/30/2021"},
                        {"ardue", "07/30/2021"},
                        {"arleas", "CAPROCK1"}});
    books.add("ARREG", {{"rcomp", "01"},
                        {"rcus", "10001"},
                        {"rinv", "JIB0621"},
                        {"rglno", "7632001"},
                        {"rtype", "0"},
                        {"ramt", "300.00"},
                        {"rdate", "06/30/2021"},
                        {"trandt", "06/30/2021"},
                        {"runit", "CAPROCK1"}});
}

}  // namespace talvo
