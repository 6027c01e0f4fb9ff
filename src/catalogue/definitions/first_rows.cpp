// The rows that the smaller tables start with.
#include "base/error.h"
#include "base/paths.h"
#include "catalogue/bakdat.h"
#include "catalogue/country.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/esetup.h"
#include "catalogue/filtcond.h"
#include "catalogue/invnum.h"
#include "catalogue/itypes.h"
#include "catalogue/kvop.h"
#include "catalogue/repfmt.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace talvo {

// One row per `DocType`, with the number of the enumerator as its id, from 0 for an invoice to 10
// for a balance. Nothing here walks the enum itself, so a new kind of document needs its own entry
// in this list or it has no row.
void firstRows::itypes(Table& table)
{
    const std::pair<DocType, const char*> names[] = {
        {DocType::Invoice, "Invoice"},
        {DocType::SalesTax, "Sales Tax"},
        {DocType::Freight, "Freight Charge"},
        {DocType::JEC, "JEC"},
        {DocType::VoidedCheck, "Voided Check"},
        {DocType::Payment, "Payment"},
        {DocType::JED, "JED"},
        {DocType::Discount, "Discount"},
        {DocType::FedTaxWithheld, "Fed Tax W/H"},
        {DocType::StateTaxWithheld, "St Tax W/H"},
        {DocType::Balance, "Balance"},
    };
    for (const auto& [type, name] : names)
        table.append(table.blank().set(itypes::i_id, type).set(itypes::i_type, name));
}

// The table starts with a single row, and its `arcus` is the text "0", not a number.
void firstRows::invnum(Table& table)
{
    table.append(table.blank().set(invnum::arcus, "0"));
}

// One row of mail settings. The name and address are placeholders that belong to nobody; 25 is the
// standard SMTP port.
void firstRows::esetup(Table& table)
{
    table.append(table.blank()
                     .set(esetup::name, "your name")
                     .set(esetup::email, "you@example.com")
                     .set(esetup::smtpssl, 1)
                     .set(esetup::smtpport, 25));
}

void firstRows::bakdat(Table& table)
{
    // The braces after `bakdat::next` give year, month and day, here the last day of 2099.
    table.append(table.blank()
                     .set(bakdat::days, 2)
                     .set(bakdat::next, {2099, 12, 31})
                     .set(bakdat::use, true)
                     .set(bakdat::when, 1));
}

// Sets no column: the table starts with one blank row instead of none.
void firstRows::divord(Table& table)
{
    table.append(table.blank());
}

void firstRows::filtcond(Table& table)
{
    // Each name has three characters, so "GL_" is filled up with an underscore.
    for (const char* name :
         {"VEN", "AFE", "DOI", "CUS", "UNI", "GL_", "EMP", "QTR", "LAN", "CRI", "TRA", "REC", "CHK", "LST", "APR"})
        table.append(table.blank().set(filtcond::filtname, name));
}

void firstRows::repfmt(Table& table)
{
    // All three colour bytes are 255, so the value is white whether red or blue comes first.
    constexpr int white = 0xFFFFFF;
    // Starts a fresh blank row on each call, so nothing set for one label carries over to the
    // next. The row is returned by value and is not yet in the table; the caller adds its own
    // columns and appends it.
    const auto item = [&](const char* label) {
        return table.blank().set(repfmt::reportname, "OPSTMT").set(repfmt::label, label);
    };

    for (const char* label : {"ReportTitle", "ReportHeading", "UnitTotalHeading", "UnitTotalFooter",
                              "OwnerTotalHeading", "OwnerTotalFooter"})
        table.append(item(label).set(repfmt::forecolor, white).set(repfmt::fontname, "Arial"));
    // This row has a label alone; its colour, font, border and value stay blank.
    table.append(item("ReportPicture"));
    for (const char* label : {"BorderTitle", "BorderHead", "BorderDetail", "BorderUnitTotHead", "BorderUnitTot",
                              "BorderUnitComments", "BorderOwnTot", "BorderMinChk"})
        table.append(item(label).set(repfmt::bordrwidth, 1));

    // These settings share the table with the fonts and borders above, but use only the `value`
    // column.
    const std::pair<const char*, int> numbers[] = {
        {"ReportHeading_Style", 1},
        {"ReportHeading_CoHead_Row", 2},
        {"ReportHeading_CoAddress_Row", 2},
        {"ReportHeading_Title_Row", 12},
        {"ReportHeading_Owner_Row", 15},
        {"PrintPageNo", 1},
        {"BoldDetail", 0},
        {"AltDetailLayout", 0},
    };
    for (const auto& [label, value] : numbers) table.append(item(label).set(repfmt::value, value));
}

void firstRows::kvop(Table& table)
{
    for (const char* area : {"Login", "Master Files", "AP", "AR", "JIB", "Payroll", "Tools"})
        table.append(table.blank().set(kvop::title, area));
}

// Fills the table from the ISO 3166-1 list that the system's iso-codes package installs, so making
// this table depends on that package.
void firstRows::country(Table& table)
{
    // `locate` gives an empty path when no data directory has the file.
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "iso-codes/json/iso_3166-1.json");
    // A missing file and an unreadable one both end as an empty optional and so in the same error.
    // The limit passed is 4 MiB, 4,194,304 bytes.
    const std::optional<QByteArray> list = path.isEmpty() ? std::nullopt : readSmallFile(path, qint64(4) << 20);
    // Thrown before the first append, so a failure here adds no rows.
    if (!list) throw Error("The list of countries cannot be read. Is the package iso-codes installed?");

    std::vector<std::pair<QString, QString>> countries;
    // The common name wins where the list has one, as "Bolivia" over "Bolivia, Plurinational State
    // of"; otherwise `toString` falls back to the name it is given.
    for (const QJsonValue& entry : QJsonDocument::fromJson(*list)["3166-1"].toArray())
        countries.emplace_back(entry["common_name"].toString(entry["name"].toString()), entry["alpha_2"].toString());
    // Pairs compare by their first part, which is why the name stands before the code. QString
    // compares by character code, not by language, so "Åland Islands" comes after the names in Z.
    std::ranges::sort(countries);
    for (const auto& [name, code] : countries)
        table.append(table.blank().set(country::code, code).set(country::country, name));
}

}  // namespace talvo
