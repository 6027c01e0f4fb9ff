// Random years of 1099 payees, held against the filing rules worked out here apart from the program: each form's
// boxes in the batch, each Form 1096, the error list, and the owner and vendor statements' totals of each form.
#include "books/year_end/reports_1099.h"
#include "forms_1099_test.h"
#include "paged_lines.h"
#include "support/pdf.h"

#include <QFile>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <random>

namespace talvo {
namespace {

using enum Answer;

struct Interest {
    QString unit, type;
    Decimal revenue;
};

/// A payee as the year leaves him. Owners have interests; vendors their five kinds of income.
struct Party {
    bool owner = true;
    QString number;
    bool record = true;
    QString misc = "Y", nec = "Y";
    QString fedid;
    bool business = false;
    std::vector<Interest> interests;
    Decimal rents, other, attorney, substitute, services;
    Decimal backup, state;
    Decimal okTax, nmTax;  ///< Owners' non-resident tax of Oklahoma and New Mexico.
    QString st = "TX";     ///< A vendor's state.
};

/// The wells and their states.
const std::map<QString, QString> wells{{"WELL1", "TX"},  {"WELL2", "TX"}, {"WELLOK", "OK"},
                                       {"WELLNM", "NM"}, {"WELL5", "TX"}, {"WELLOK2", "OK"}};

/// What one form's filing should hold, by the rules below.
struct Filing {
    QStringList payees;  ///< "number TIN element=amount ...", in the batch's order.
    int count = 0;
    Decimal withheld, reported, state;
    QStringList errors;   ///< "number key", sorted.
    QStringList unfiled;  ///< Owners without a record who get a form.
    /// Of each payee with a record and a form, the Box lines of his statement: "label=amount".
    std::map<QString, QStringList> statement;
};

constexpr int minRoyalty = 10;
constexpr int minimum = 600;  ///< Of rents, other income, working interests and services.

bool reaches(const Decimal& amount, const Decimal& least)
{
    return amount >= least && amount > 0;
}

Decimal positive(const Decimal& amount)
{
    return std::max(amount, Decimal());
}

/// The withholding goes on the form the payee is printed on; printed on both or neither, on the 1099-NEC only when
/// all his income is of its kinds.
Form1099 carrierOf(const Party& party, bool miscIncome, bool necIncome)
{
    const bool misc = party.misc == "Y";
    const bool nec = party.nec == "Y";
    if (misc && !nec) return Form1099::Misc;
    if (nec && !misc) return Form1099::Nec;
    return necIncome && !miscIncome ? Form1099::Nec : Form1099::Misc;
}

QString tinKey(const QString& fedid)
{
    if (fedid.trimmed().isEmpty() || fedid == "000-00-0000") return "-- Missing S.S. or Fed ID Number.";
    if (fedid.count('-') == 2 && fedid.trimmed().size() < 11) return "-- Invalid S.S. Number.";
    if (fedid.count('-') == 1 && fedid.trimmed().size() < 10) return "-- Invalid Federal ID Number.";
    return {};
}

/// The TIN and its type, which the books keep from the hyphens of the TIN as entered: one that is not nine digits
/// is filed as missing.
QString batchTin(const QString& fedid)
{
    const QString digits = QString(fedid).remove('-');
    const QString type = fedid.isEmpty() ? " U" : fedid.count('-') == 1 ? " E" : " S";
    return (digits.size() == 9 ? digits : "EMPTY TIN") + type;
}

QString amount(const Decimal& value)
{
    return value.toString(2);
}

using Amounts = std::vector<std::pair<QString, Decimal>>;

/// What a payee's form of one kind shows, and what the checks say of him, by the rules of the filing.
struct PayeeForm {
    QString flag;
    Amounts boxes;  ///< The income boxes, by the batch's names.
    Decimal backup, state;
    Decimal general;  ///< The state tax that the checks look at.
    QStringList keys;
};

/// The year's income of the payee that the filing takes, income below zero counted as none: royalties, working
/// interest, rents, other income, attorney proceeds, substitute payments, services. None when an owner has no
/// well of the state filed for.
std::optional<std::array<Decimal, 7>> incomeOf(const Party& party, const QString& filed)
{
    const bool federal = filed == "FED";
    if (!party.owner && !federal && party.st != filed) return std::nullopt;
    Decimal royalties, working;
    bool taken = !party.owner;
    for (const Interest& interest : party.interests) {
        if (!federal && wells.at(interest.unit) != filed) continue;
        (interest.type == ownerType::working ? working : royalties) += interest.revenue;
        taken = true;
    }
    if (!taken) return std::nullopt;
    return std::array{positive(royalties),     positive(working),        positive(party.rents),
                      positive(party.other),   positive(party.attorney), positive(party.substitute),
                      positive(party.services)};
}

/// None when the run neither checks nor reports the payee.
std::optional<PayeeForm> formOf(const Party& party, Form1099 form, bool withStateId, const QString& filed)
{
    const std::optional<std::array<Decimal, 7>> income = incomeOf(party, filed);
    if (!income || (party.owner && party.number.startsWith("9999"))) return std::nullopt;
    const auto [royalties, working, rents, other, attorney, substitute, services] = *income;
    const bool onMisc = form == Form1099::Misc;
    const bool miscIncome = party.owner ? royalties > 0 : rents + other + attorney + substitute > 0;
    const bool necIncome = party.owner ? working > 0 : services > 0;
    const bool here = party.record && carrierOf(party, miscIncome, necIncome) == form;
    PayeeForm payee{.flag = !party.record ? "Y" : onMisc ? party.misc : party.nec};
    payee.backup = here ? party.backup : Decimal();
    payee.general = here ? party.state : Decimal();
    payee.state = !here || !party.owner || filed == "FED" ? payee.general : filed == "OK" ? party.okTax : party.nmTax;
    const bool exempt = payee.flag == "N";
    const bool exemptFromBoth = party.misc == "N" && party.nec == "N";
    bool selected = !payee.backup.isZero() || !payee.state.isZero();
    QStringList& keys = payee.keys;
    if (party.owner) {
        const Decimal total = onMisc ? royalties : working;
        const bool reported = reaches(total, onMisc ? minRoyalty : minimum);
        selected |= reported && !exempt;
        if (reported) payee.boxes.emplace_back(onMisc ? "Royalties" : "NonEmpComp", total);
        if (exempt && !total.isZero()) keys << "-- Gross Revenue YTD Amount.";
        if (exempt && !payee.backup.isZero()) keys << "-- Backup Withheld";
        if (exempt && !payee.general.isZero()) keys << "-- State Tax Withheld";
    } else {
        const auto box = [&](const char* name, const Decimal& value, bool shown) {
            if (shown) payee.boxes.emplace_back(name, value);
        };
        if (onMisc) {
            box("Rents", rents, reaches(rents, minimum));
            box("OtherIncome", other, reaches(other, minimum));
            box("GrossAttorneyProc", attorney, attorney > 0);
            box("SubstitutePymnts", substitute, substitute > 0);
            if (exempt && rents + other + substitute > 0) keys << "-- Rental or Other Amount or Substitute Payments.";
            if (exempt && attorney > 0) keys << "-- Attorney Proceeds.";
        } else {
            box("NonEmpComp", services, reaches(services, minimum));
            if (exempt && services > 0) keys << "-- Service.";
        }
        selected |= !payee.boxes.empty();
        if (exemptFromBoth && !payee.backup.isZero()) keys << "-- Backup Withheld";
        if (exemptFromBoth && !payee.state.isZero()) keys << "-- State Tax Withheld";
    }
    if (!selected) return std::nullopt;
    if (!party.record) {
        keys = QStringList{" in DOI file but missing in Owner file."};
    } else {
        if (const QString key = tinKey(party.fedid); !key.isEmpty()) keys.prepend(key);
        if (!withStateId && !payee.general.isZero()) keys << "-- Missing State ID Number";
    }
    return payee;
}

/// The payee's record in the batch: "number TIN type [name] element=amount ...", in the batch's order of elements.
QString batchLine(const Party& party, const PayeeForm& payee, bool onMisc)
{
    QString line =
        party.number + " " + batchTin(party.fedid) + (party.business ? " [HILL & SONS, INC.]" : " [Pat|Payee]");
    Decimal income;
    for (const auto& [element, value] : payee.boxes) income += value;
    Amounts elements = onMisc ? payee.boxes : Amounts();
    const auto withheld = [&](const QString& element, const Decimal& value) {
        if (!value.isZero()) elements.emplace_back(element, value);
    };
    withheld("FITWithh", payee.backup);
    if (!onMisc) elements.insert(elements.end(), payee.boxes.begin(), payee.boxes.end());
    withheld("StateTaxWithhOne", payee.state);
    if (onMisc && !payee.state.isZero()) elements.emplace_back("StateIncomeOne", income);
    for (const auto& [element, value] : elements) line += " " + element + "=" + amount(value);
    return line;
}

/// The Box lines of the payee's statement, "label=amount".
QStringList statementLines(const Party& party, const PayeeForm& payee, bool onMisc)
{
    const auto box = [&](const QString& label, const QString& element) {
        const auto found = std::ranges::find(payee.boxes, element, &std::pair<QString, Decimal>::first);
        return label + "=" + amount(found == payee.boxes.end() ? Decimal() : found->second);
    };
    const QString backup = amount(payee.backup), state = amount(payee.state);
    if (party.owner) {
        return {onMisc ? box("BOX 2  Royalties", "Royalties") : box("BOX 1  Nonemployee", "NonEmpComp"),
                "BOX 4  Federal=" + backup, (onMisc ? "BOX 15 State=" : "BOX 5  State=") + state};
    }
    if (!onMisc) return {box("Box 1  Nonemployee", "NonEmpComp"), "Box 4  Federal=" + backup, "Box 5  State=" + state};
    return {box("Box 1  Rents", "Rents"),
            box("Box 3  Other Income", "OtherIncome"),
            "Box 4  Federal=" + backup,
            "Box 15 State=" + state,
            box("Box 10 Gross Proceeds", "GrossAttorneyProc"),
            box("dividends of interest", "SubstitutePymnts")};
}

/// For the federal filing, or for that of `filed`, which takes the owners' wells and the vendors of that state.
Filing expected(const std::vector<Party>& parties, Form1099 form, bool withStateId, const QString& filed = "FED")
{
    const bool onMisc = form == Form1099::Misc;
    Filing filing;
    for (const Party& party : parties) {
        const std::optional<PayeeForm> payee = formOf(party, form, withStateId, filed);
        if (!payee) continue;
        for (const QString& key : payee->keys) filing.errors << party.number + " " + key;
        if (payee->flag != "Y") continue;
        ++filing.count;
        for (const auto& [element, value] : payee->boxes) filing.reported += value;
        filing.withheld += payee->backup;
        filing.state += payee->state;
        if (!party.record) {
            filing.unfiled << party.number;
            continue;
        }
        filing.payees << batchLine(party, *payee, onMisc);
        filing.statement[party.number] = statementLines(party, *payee, onMisc);
    }
    filing.errors.sort();
    return filing;
}

/// A year of payees from one seed: owners in wells of three states, vendors of every kind of income, both print
/// flags in all four settings, backup and state withholding, tax IDs good and bad, persons and businesses.
class RandomYear {
public:
    explicit RandomYear(unsigned seed) : random_(seed) {}

    std::vector<Party> parties(bool ownersWithoutRecord)
    {
        std::vector<Party> all;
        const int owners = pick(25, 40);
        for (int index = 0, number = 10000; index < owners; ++index) {
            Party party{.number = QString::number(number += pick(1, 3))};
            party.record = !ownersWithoutRecord || chance(90);
            flagsAndTax(party);
            std::vector<QString> units;
            for (const auto& [unit, state] : wells) units.push_back(unit);
            std::shuffle(units.begin(), units.end(), random_);
            for (int well = 0, held = pick(1, 4); well < held; ++well) {
                const QString type =
                    std::array{ownerType::royalty, ownerType::overriding, ownerType::working}[pick(0, 2)];
                party.interests.push_back({units[well], type, money(type == ownerType::working ? 3000 : 1500)});
            }
            all.push_back(party);
        }
        // One of the operator's own accounts, which gets no form.
        Party own{.number = "99990"};
        flagsAndTax(own);
        own.interests = {{"WELL1", ownerType::royalty, 2500}, {"WELLOK", ownerType::working, 4000}};
        all.push_back(own);

        const int vendors = pick(15, 30);
        for (int index = 0; index < vendors; ++index) {
            Party party{.owner = false, .number = QString::number(20001 + index * 2)};
            flagsAndTax(party);
            party.st = std::array{"TX", "OK", "NM"}[pick(0, 2)];
            for (Decimal* income : {&party.rents, &party.other, &party.attorney, &party.substitute, &party.services}) {
                if (chance(40)) *income = money(2000);
            }
            all.push_back(party);
        }
        return all;
    }

private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    /// Mostly above the minimums, some below, a few below zero.
    Decimal money(int scale)
    {
        const int kind = pick(1, 10);
        const int cents = kind <= 6   ? pick(60000, scale * 100)
                          : kind <= 8 ? pick(1, 99900)
                          : kind == 9 ? pick(1, 999)
                                      : -pick(1, 9999);
        return Decimal::fromUnits(cents, 2);
    }

    void flagsAndTax(Party& party)
    {
        party.misc = chance(75) ? "Y" : "N";
        party.nec = chance(75) ? "Y" : "N";
        if (chance(40)) party.backup = Decimal::fromUnits(pick(1, 250000), 2);
        if (chance(30)) party.state = Decimal::fromUnits(pick(1, 120000), 2);
        if (party.owner && chance(20)) party.okTax = Decimal::fromUnits(pick(1, 90000), 2);
        if (party.owner && chance(20)) party.nmTax = Decimal::fromUnits(pick(1, 90000), 2);
        party.business = chance(30);
        const int tin = pick(1, 20);
        party.fedid = tin == 1   ? QString()
                      : tin == 2 ? "123-45-678"
                      : tin == 3 ? "75-123456"
                      : tin == 4 ? "000-00-0000"
                      : party.business
                          ? QString("%1-%2").arg(pick(10, 99)).arg(pick(1000000, 9999999))
                          : QString("%1-%2-%3").arg(pick(100, 899)).arg(pick(10, 99)).arg(pick(1000, 9999));
    }

    std::mt19937 random_;
};

class RandomYearTest : public Forms1099Test, public testing::WithParamInterface<unsigned> {
protected:
    RandomYearTest()
    {
        for (const auto& [unit, state] : wells)
            if (unit != "WELL1") addUnit(unit, {{unit::st, state}});
        nameTheSchema();
        run.minroyl = minRoyalty;
        run.minrent = run.minoth = run.minwork = run.minserv = minimum;
        run.mcompid = "75-1234567";
    }

    void enter(const Party& party)
    {
        Values values{{cust::prt1099, party.misc},   {cust::prt1099nec, party.nec},  {cust::fedid, party.fedid},
                      {cust::bwhdamt, party.backup}, {cust::taxwhdamt, party.state}, {cust::st, party.st}};
        if (party.business)
            values.insert(values.end(), {{cust::fname, ""}, {cust::lname, ""}, {cust::asname, "HILL & SONS, INC."}});
        if (party.owner) {
            values.insert(values.end(), {{cust::nonrtaxgwh, party.okTax}, {cust::nonrtaxnwh, party.nmTax}});
            if (party.record) addPayee(cust::table, party.number, values);
            for (const Interest& interest : party.interests)
                addRevenue(party.number, interest.unit, interest.type, interest.revenue);
            return;
        }
        values.insert(values.end(), {{vendor::ytd1099r, party.rents},
                                     {vendor::ytd1099o, party.other},
                                     {vendor::ytd1099ap, party.attorney},
                                     {vendor::ytd1099sp, party.substitute},
                                     {vendor::ytd1099s, party.services}});
        addPayee(vendor::table, party.number, values);
    }

    QString errorList() const { return dataPath() + "/Err1099.txt"; }

    /// "number key" for each fault of the error list, sorted.
    QStringList faults() const
    {
        QFile file(errorList());
        if (!file.open(QIODevice::ReadOnly)) return {};
        static const std::vector<std::pair<QString, QString>> explained{
            {"but has Gross Revenue YTD Amount.", "-- Gross Revenue YTD Amount."},
            {"but has Rental or Other Amount", "-- Rental or Other Amount or Substitute Payments."},
            {"but has Attorney Proceeds.", "-- Attorney Proceeds."},
            {"but has Service.", "-- Service."},
            {"but has Federal Backup W/H Amount.", "-- Backup Withheld"},
            {"but has State Tax W/H Amount.", "-- State Tax Withheld"}};
        QStringList found;
        QString number;
        for (const QString& line : QString::fromLatin1(file.readAll()).split("\r\n")) {
            if (line.startsWith("Company ")) {
                number = line.section(' ', 3, 3);
                if (const qsizetype key = line.indexOf("-- "); key > 0) found << number + " " + line.mid(key);
                if (line.contains(" in DOI file but missing in Owner file."))
                    found << number + "  in DOI file but missing in Owner file.";
            }
            for (const auto& [text, key] : explained)
                if (line.contains(text)) found << number + " " + key;
        }
        found.sort();
        return found;
    }

    /// The payees of a saved batch as `Filing::payees` has them, and its quantity.
    static std::pair<QStringList, QString> batchPayees(const QString& path, Form1099 form)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        pugi::xml_document envelope, data;
        envelope.load_string(file.readAll().constData());
        data.load_string(envelope.child("Batch").child("BatchData").text().get());
        const char* element = form == Form1099::Misc ? "Form1099MISC" : "Form1099NEC";
        const char* amounts = form == Form1099::Misc ? "ReturnAmountsForm1099MISC" : "ReturnAmountsForm1099NEC";
        QStringList payees;
        for (pugi::xml_node payee = data.child("gwx:DataPacket").child("Payer").child("Payee"); payee;
             payee = payee.next_sibling("Payee")) {
            const QString first = payee.child("FirstName").text().get();
            const QString name = first.isEmpty() ? payee.child("AssociationName").text().get()
                                                 : first + "|" + payee.child("LastName").text().get();
            QString line = QString(payee.attribute("KvoId").value()) + " " + payee.child("TIN").text().get() + " " +
                           payee.child("TypeOfTIN").text().get() + " [" + name + "]";
            for (const pugi::xml_node box : payee.child("PayeeForms").child(element).child(amounts).children())
                line += QString(" %1=%2").arg(box.name(), box.text().get());
            payees << line;
        }
        return {payees, envelope.child("Batch").child("Quantity").text().get()};
    }

    /// The e-file run, answering its questions as a bookkeeper who files what can be filed.
    void efile(const Filing& filing, Form1099 form, const std::string& where)
    {
        QFile::remove(errorList());
        run.form = form;
        run.paper = false;
        run.efile = true;
        run.b1096only = run.followUp = false;
        if (filing.unfiled.isEmpty()) {
            if (!filing.errors.isEmpty()) dialogs.willAnswer({No});
            if (filing.count > 0)
                dialogs.willAnswer(filing.errors.isEmpty() ? std::initializer_list{Yes, No}
                                                           : std::initializer_list{No});
        }
        const Run1099Result result = print(run);
        EXPECT_EQ(faults(), filing.errors) << where;
        const QString shown = dialogs.takeShown().join('|');
        if (!filing.unfiled.isEmpty()) {
            EXPECT_TRUE(result.savedBatch.isEmpty()) << where;
            for (const QString& number : filing.unfiled) EXPECT_TRUE(shown.contains(number)) << where;
            EXPECT_TRUE(shown.contains("no owner record")) << where;
            return;
        }
        if (filing.count == 0) {
            EXPECT_TRUE(result.savedBatch.isEmpty()) << where;
            return;
        }
        // The count that the run tells holds the company totals form.
        EXPECT_TRUE(shown.contains(" Forms to report = " + QString::number(filing.count + 1))) << where;
        const auto [payees, quantity] = batchPayees(result.savedBatch, form);
        EXPECT_EQ(payees, filing.payees) << where;
        EXPECT_EQ(quantity, QString::number(filing.count)) << where;
        QFile::remove(result.savedBatch);
    }

    /// The Form 1096 of the 1096 run on paper, as "count withheld reported"; "" when none is printed.
    QString form1096(const Filing& filing, Form1099 form)
    {
        run.form = form;
        run.paper = true;
        run.efile = false;
        run.b1096only = run.followUp = true;
        if (filing.errors.isEmpty() && filing.count > 0) dialogs.willAnswer({Yes});
        printers.jobs.clear();
        print(run);
        dialogs.takeShown();
        for (const auto& job : printers.jobs) {
            const QRegularExpressionMatch match =
                QRegularExpression("75-1234567 (\\d+) (?:([\\d.]+) )?([\\d.]+)").match(pdfText(job));
            // No federal tax withheld leaves its box empty.
            if (match.hasMatch())
                return match.captured(1) + " " + (match.hasCaptured(2) ? match.captured(2) : "0.00") + " " +
                       match.captured(3);
        }
        return {};
    }

    /// The e-file run and the Form 1096 of the run that follows it.
    void file(const Filing& filing, Form1099 form, const std::string& where)
    {
        efile(filing, form, where);
        const QString sums =
            QString("%1 %2 %3").arg(filing.count).arg(amount(filing.withheld), amount(filing.reported));
        EXPECT_EQ(form1096(filing, form), filing.count == 0 ? QString() : sums) << where;
    }

    QStringList ownerStatements(Form1099 form)
    {
        const OwnerReport1099 report{.form = form,
                                     .mcompnum = "01",
                                     .minimum = form == Form1099::Misc ? minRoyalty : minimum,
                                     .mstmtdate = "12/31/2021",
                                     .mdontprintformarkedno1099 = true};
        OldPrint oprint{session, printers};
        oprint.printwide = true;
        oprint.pdf = OutputKind::Display;
        return ownhist(oprint, report) ? pagedLines(oprint) : QStringList();
    }

    QStringList vendorStatements(Form1099 form)
    {
        const VendorReport1099 report{.form = form,
                                      .mcompnum = "01",
                                      .mcompid = "75-1234567",
                                      .minrent = minimum,
                                      .minoth = minimum,
                                      .minserv = minimum,
                                      .mdontprintformarkedno1099 = true,
                                      .mstmtdate = "12/31/2021"};
        OldPrint oprint{session, printers};
        oprint.pdf = OutputKind::Display;
        return venhist(oprint, report) ? pagedLines(oprint) : QStringList();
    }

    /// Each statement's Box 4 is its payee's form's, and each form's owner and vendor totals are its 1096.
    void statements(const Filing& filing, Form1099 form, const std::string& where)
    {
        const bool onMisc = form == Form1099::Misc;
        const QStringList owned = ownerStatements(form);
        const QStringList paid = vendorStatements(form);
        for (const auto& [number, lines] : filing.statement) {
            const bool owner = number.startsWith('1');
            // The payee's statement from what it reports to the I.R.S. on.
            QStringList page = owner ? owned : paid;
            page = page.mid(page.indexOf(QRegularExpression(".*\\|          " + number + ".*")));
            page = page.mid(page.indexOf(QRegularExpression(".*INFORMATION REPORTED TO I.R.S..*")));
            QStringList shown;
            for (const QString& label : lines) {
                const QString text = label.section('=', 0, 0);
                shown << text + "=" + amount(amountIn(lineWith(page, text), owner ? 51 : 43, 13));
            }
            EXPECT_EQ(shown, lines) << where << " " << number.toStdString();
        }
        const auto total = [](const QStringList& lines, const QString& text, int column) {
            const QStringList found = lines.filter(text);
            return found.isEmpty() ? Decimal() : amountIn(found.last(), column, 13);
        };
        EXPECT_EQ(total(owned, "BOX 4  Federal", 88) + total(paid, "Box 4   Federal", 44), filing.withheld) << where;
        EXPECT_EQ(total(owned, onMisc ? "BOX 15 State" : "BOX 5  State", 88) +
                      total(paid, onMisc ? "Box 15  State" : "Box 5   State", 44),
                  filing.state)
            << where;
        Decimal reported = total(owned, onMisc ? "BOX 2  Royalties" : "BOX 1  Nonemployee", 88);
        const QStringList boxes = onMisc ? QStringList{"Box 1   Rents", "Box 3   Other Income",
                                                       "Box 10  Gross Proceeds", "dividends of interest"}
                                         : QStringList{"Box 1   Nonemployee"};
        for (const QString& box : boxes) reported += total(paid, box, 44);
        EXPECT_EQ(reported, filing.reported) << where;
    }
};

TEST_P(RandomYearTest, FormsBatches1096sErrorListsAndStatementsFollowTheFilingRules)
{
    const unsigned seed = GetParam();
    RandomYear year(seed);
    // Owners without an owner record stop the e-file; in every other year the batch is read.
    const std::vector<Party> parties = year.parties(seed % 2 == 0);
    for (const Party& party : parties) enter(party);
    run.msid = seed % 3 == 0 ? QString() : "OK-12345";
    int forms = 0;
    for (const Form1099 form : {Form1099::Misc, Form1099::Nec}) {
        const std::string where = "seed " + std::to_string(seed) + (form == Form1099::Misc ? " MISC" : " NEC");
        const Filing filing = expected(parties, form, !run.msid.isEmpty());
        forms += filing.count;
        file(filing, form, where);
        statements(filing, form, where);
    }
    EXPECT_GT(forms, 30);
}

TEST_P(RandomYearTest, StateFilingsTakeTheWellsAndVendorsOfTheirState)
{
    const unsigned seed = GetParam();
    RandomYear year(seed + 100);
    const std::vector<Party> parties = year.parties(false);
    for (const Party& party : parties) enter(party);
    run.msid = "OK-12345";
    int forms = 0;
    for (const auto& [filed, form] : {std::pair{"OK", Form1099::Misc}, {"OK", Form1099::Nec}, {"NM", Form1099::Misc}}) {
        const std::string where = "seed " + std::to_string(seed) + " " + filed;
        run.swhattype = filed;
        const Filing filing = expected(parties, form, true, filed);
        forms += filing.count;
        file(filing, form, where);
    }
    EXPECT_GT(forms, 10);
}

INSTANTIATE_TEST_SUITE_P(Years, RandomYearTest, testing::Range(1u, 9u));

}  // namespace
}  // namespace talvo
