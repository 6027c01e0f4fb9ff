#include "books/payroll/eftps.h"

#include "base/paths.h"
#include "base/picture.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "data/session.h"
#include "xbase/files/file.h"

#include <QFile>

#include <algorithm>

namespace talvo {
namespace {

struct FederalTaxes {
    Decimal socialSecurity;
    Decimal medicare;
    Decimal withheld;

    Decimal total() const { return socialSecurity + medicare + withheld; }
};

FederalTaxes federalTaxesOf(const Cursor& postings, const Record& settings)
{
    FederalTaxes taxes;
    for (const Record& row : postings) {
        const QString glnum = row[tran::glnum];
        // Amounts as posted, whatever the side: the liabilities that the payment settles.
        if (glnum == settings[install::empficagl] || glnum == settings[install::coficagl])
            taxes.socialSecurity += row[tran::gltranamt];
        else if (glnum == settings[install::empmedgl] || glnum == settings[install::comedgl])
            taxes.medicare += row[tran::gltranamt];
        else if (glnum == settings[install::fedtaxgl])
            taxes.withheld += row[tran::gltranamt];
    }
    return taxes;
}

QString amount(const Decimal& value)
{
    return transform(value, "##,###,###.##").rightJustified(14);
}

/// "2112": the year and the last month of the date's quarter.
QString filingPeriod(QDate date)
{
    return date.toString("yy") + QString::number((date.month() + 2) / 3 * 3).rightJustified(2, '0');
}

}  // namespace

QString eftpsFileName(const QString& comp, QDate date, const QString& suffix)
{
    // The code is typed by users, and must not lead the file out of the data directory.
    if (comp.isEmpty() || !std::ranges::all_of(comp, [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
        throw Error("The company code \"" + comp +
                    "\" holds other characters than letters and digits, so it cannot "
                    "name an EFTPS worksheet.");
    return "eft_" + comp + '_' + date.toString("MMddyyyy") + suffix + ".eft";
}

QString eftpsWorkSheet(DataSession& session, const Cursor& postings, const QString& comp, QDate date,
                       const QString& phone)
{
    const QString folder = session.dataDirectory().path();
    const CompanyHeading company = findCompanyHeading(session, comp).value_or(CompanyHeading());
    QString name = eftpsFileName(comp, date);
    for (const char suffix : QByteArrayView("abcdefg")) {
        if (!existsIn(folder, name)) break;
        name = eftpsFileName(comp, date, QString(QChar(suffix)));
    }
    if (existsIn(folder, name) &&
        !session.dialogs().ask("There is already an EFTPS Worksheet for Company " + company.name.trimmed() + " on " +
                               date.toString("MM/dd/yyyy") +
                               ".\nDo you want to replace the older worksheet file with this one?"))
        return {};

    const FederalTaxes taxes = federalTaxesOf(postings, session.table(install::table).read(1));
    const QString title = withoutControlCharacters(company.name).trimmed();
    // No blank may stand in a number's place: an ID with a control character in it is left off, and said so.
    const QString ein = numberOrNone(company.id).trimmed();
    if (ein.isEmpty() && !isBlank(company.id))
        session.dialogs().warn("The federal ID of company " + comp.trimmed() +
                               " holds a control character, so the EFTPS worksheet leaves the EIN Number line empty. "
                               "Correct it in the Company Heading File.");
    const QStringList lines{
        "",
        QString((80 - title.size()) / 2 + 1, ' ') + title,
        QString(33, ' ') + "PAYROLL UPDATE" + QString(18, ' '),
        QString(33, ' ') + "------- ------",
        QString(35, ' ') + session.today().toString("MM/dd/yyyy"),
        "",
        QString(13, ' ') + "EFTPS Electronic Federal Tax Payment System Report Sheet",
        QString(21, ' ') + "For Making Payments by Phone or Internet",
        QString(13, ' ') + QString(56, '-'),
        "",
        "To Practice by Phone ................... " + phone,
        "To Make Payment by Phone Dial .......... " + phone,
        "EIN Number ............................. " + ein,
        "PIN Number ............................. ",
        "Enter 3-6 digit Tax Form ............... 941",
        "Enter 4 digit Tax Filing Period (YYMM) . " + filingPeriod(date),
        "Enter the Tax Amount ................... " + amount(taxes.total()),
        "Social Security Amount ................. " + amount(taxes.socialSecurity),
        "Medicare Amount ........................ " + amount(taxes.medicare),
        "Federal W/H Amount ..................... " + amount(taxes.withheld),
        "Your Settlement Date is ................ ",
        "Your EFT Acknowledgement Number is ..... ",
        "Date of Call ........................... ",
    };
    // Replaced whole, so that a link laid at the name is replaced rather than written through.
    // In the code page, as every text file of the books: its letters, as the euro sign, stay.
    const QByteArray text = toCodePage(lines.join("\r\n"));
    try {
        replaceWhole(pathIn(folder, name), {text.constData(), static_cast<size_t>(text.size())});
    } catch (const Error& failure) {
        throw Error("The EFTPS worksheet " + pathIn(folder, name) + " could not be written: " + failure.message());
    }
    return name;
}

}  // namespace talvo
