// The data files of Forms 941 and 940 (XDP packages, in files named .xfdf) and of Schedule B (XFDF). The element
// names and their order are those of the IRS's blank forms, and the lines are written one by one as the PDF reader
// and the list of saved forms expect them: CR LF between lines, none after the last.
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/payroll/federal_forms.h"

namespace talvo {
namespace {

// Namespace names are compared as plain text by whatever reads the file and nothing is fetched
// from them, so each has to stay exactly as spelled, with its closing slash.
constexpr char xdpNamespace[] = "http://ns.adobe.com/xdp/";
constexpr char xfaDataNamespace[] = "http://www.xfa.org/schema/xfa-data/1.0/";
constexpr char pdfNamespace[] = "http://ns.adobe.com/xdp/pdf/";
constexpr char xfdfNamespace[] = "http://ns.adobe.com/xfdf/";

/// Each value is one line of the file, which XML carries without a control character.
QString escaped(const QString& text)
{
    // The ampersand has to be replaced first: done later, it would turn the "&lt;" just made into
    // "&amp;lt;". "A&B <C>" becomes "A&amp;B &lt;C&gt;".
    return withoutControlCharacters(text).replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// Collects an XML text line by line. Only `value` escapes what it is given; names and whole lines
// go in as they are. Nothing checks that each `open` has its `close`, so the caller has to keep
// them paired and in nesting order.
class Lines {
public:
    void add(const QString& line) { lines_ << line; }
    void value(const QString& name, const QString& text) { add('<' + name + '>' + escaped(text) + "</" + name + '>'); }
    void empty(const QString& name) { add('<' + name + "/>"); }
    // Writes a self-closed marker, not an opening tag: the fields that follow a group are its
    // siblings, and it takes no `close`.
    void group(const QString& name) { add('<' + name + R"( xfa:dataNode="dataGroup"/>)"); }
    void open(const QString& name) { add('<' + name + '>'); }
    void close(const QString& name) { add("</" + name + '>'); }
    /// `f<page>_<first>` and the next number.
    void pair(int page, int first, const Decimal& amount)
    {
        const auto [dollars, cents] = amountPair(amount);
        value(field(page, first), dollars);
        value(field(page, first + 1), cents);
    }
    // `last` is the cents field of the last pair. 21 to 28 writes pairs at 21, 23, 25 and 27,
    // which fills all eight fields.
    void zeroPairs(int page, int first, int last)
    {
        for (int n = first; n < last; n += 2) pair(page, n, Decimal());
    }
    // Here too `last` is included: 9 to 11 writes three fields.
    void empties(int page, int first, int last)
    {
        for (int n = first; n <= last; ++n) empty(field(page, n));
    }
    static QString field(int page, int n) { return QString("f%1_%2").arg(page).arg(n); }

    // Joining puts CR LF only between the lines, so the text ends with its last tag.
    QByteArray text() const { return lines_.join("\r\n").toUtf8(); }

private:
    QStringList lines_;
};

// `between` is used only when there is a second address line, and the outer trim drops it again
// when the first line is blank.
QString trimmedAddress(const CompanyHeading& company, const QString& between)
{
    const QString second = company.add2.trimmed();
    return second.isEmpty() ? company.add1.trimmed() : (company.add1.trimmed() + between + second).trimmed();
}

QString cityLine(const CompanyHeading& company)
{
    // The outer trim takes away the two spaces left at the end when the ZIP code is empty: "Reno,
    // NV  89501", but "Reno, NV" without one.
    return (company.city.trimmed() + ", " + company.state.trimmed() + "  " + numberOrNone(company.zip)).trimmed();
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit()) digits += c;
    return digits;
}

// Leaves xdp:xdp and xfa:datasets open for `closePackage`. The caller opens xfa:data and
// topmostSubform itself, because the 941 still adds its quarter comment before them.
void openPackage(Lines& out, const QString& apiVersion, const QString& comp, int year)
{
    out.add(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.add(QString(R"(<?xfa generator="XFA2_4" APIVersion="%1"?>)").arg(apiVersion));
    out.add(QString(R"(<xdp:xdp xmlns:xdp="%1">)").arg(xdpNamespace));
    out.add(QString(R"(<xfa:datasets xmlns:xfa="%1">)").arg(xfaDataNamespace));
    // The code goes into the comment unescaped and is read back from there by the list of saved
    // forms, so it has to be one that `requirePlainCompanyCode` accepts.
    out.add("<!--COMP=" + comp.trimmed() + "-->");
    out.add("<!--YEAR=" + QString::number(year) + "-->");
}

// Closes, innermost first, the two elements that the caller opened and then the two of
// `openPackage`; everything else has to be closed by now.
void closePackage(Lines& out, const QString& pdfName)
{
    out.close("topmostSubform");
    out.close("xfa:data");
    out.close("xfa:datasets");
    // The link is relative, so the copy of the blank has to lie in the same folder as the data
    // file, under just this name.
    out.add(QString(R"(<pdf href="./%1" xmlns="%2" />)").arg(pdfName, pdfNamespace));
    out.add("</xdp:xdp>");
}

}  // namespace

QByteArray form941Data(const Form941& form, const CompanyHeading& company, const QString& pdfName)
{
    // An ID without nine digits gives two empty parts, and the form is still built with its ID
    // fields empty. `federalIdRefusal` is what words the reason for not writing such a form.
    const auto ein = einParts(company.id).value_or(std::pair<QString, QString>{});
    const QString einWhole = ein.first + ein.second;
    const QString name = company.name.trimmed();
    const QString address = trimmedAddress(company, " ");
    Lines out;
    openPackage(out, "3.5.11185.0", form.comp, form.year);
    out.add("<!--QUARTER=Qtr " + QString::number(form.quarter) + "-->");
    out.open("xfa:data");
    out.open("topmostSubform");

    out.open("Header");
    out.group("Pg1Header");
    out.open("EntityArea");
    out.value("f1_1", ein.first);
    out.value("f1_2", ein.second);
    out.value("f1_3", name);
    out.value("f1_4", "");
    out.value("f1_5", address);
    out.value("f1_6", company.city.trimmed());
    out.value("f1_7", company.state.trimmed());
    out.value("f1_8", numberOrNone(company.zip).trimmed());
    out.empties(1, 9, 11);
    out.close("EntityArea");
    out.group("ReportForQuarter");
    out.close("Header");
    out.group("Part1");
    out.value("f1_12", QString::number(form.paidOnTheTwelfth));
    out.pair(1, 13, form.coqtotpay);
    out.pair(1, 15, form.coqfedtax);
    // The box is "1" only when the social security and Medicare wages add up to zero.
    out.value("c1_3", form.coficawag + form.comedwag != Decimal() ? "0" : "1");
    out.pair(1, 17, form.coficawag);
    out.pair(1, 19, form.lnficatax);
    out.zeroPairs(1, 21, 28);
    out.group("IncludeTaxable");
    out.zeroPairs(1, 29, 32);
    out.pair(1, 33, form.comedwag);
    out.pair(1, 35, form.lnmedtax);
    out.pair(1, 37, form.coaddmedwag);
    out.pair(1, 39, form.lnaddmedtax);
    out.pair(1, 41, form.lnficamedtax);
    out.zeroPairs(1, 43, 44);
    out.pair(1, 45, form.lntaxbeforeadj);
    // Fractions of cents keep their sign also below a dollar: "-0" and "03".
    const auto [fractionDollars, fractionCents] = amountPair(form.lnfractioncents.abs());
    // `amountPair` shows no minus below a dollar, so it is given the amount without its sign and
    // the minus is put in front here, whatever the size: -1.25 gives "-1" and "25".
    out.value("f1_47", (form.lnfractioncents < Decimal() ? "-" : "") + fractionDollars);
    out.value("f1_48", fractionCents);
    out.zeroPairs(1, 49, 52);
    out.pair(1, 53, form.lntottaxafteradj);
    out.zeroPairs(1, 55, 58);
    out.empties(1, 59, 60);

    out.open("Page2");
    out.group("Pg2Header");
    out.value("f2_1", name);
    out.value("f2_2", einWhole);
    out.group("Part1");
    out.zeroPairs(2, 3, 6);
    out.value("f2_7", "0");
    out.zeroPairs(2, 8, 9);
    // The amounts written since f1_53 are all zero, so the same total stands here again. The
    // deposits are likewise repeated in f2_24, with nothing but zeros and empty fields after
    // f2_12.
    out.pair(2, 10, form.lntottaxafteradj);
    out.pair(2, 12, form.lntottaxdepqtr);
    out.empties(2, 14, 15);
    out.zeroPairs(2, 16, 17);
    out.empties(2, 18, 19);
    out.zeroPairs(2, 20, 23);
    out.pair(2, 24, form.lntottaxdepqtr);
    out.empties(2, 26, 29);
    // A balance of zero counts as owed and leaves both pairs zero. An overpayment changes sign for
    // its own pair: -120.50 writes zero at f2_30, and "120" and "50" at f2_32.
    const bool owes = form.lnbalancedue >= Decimal();
    out.pair(2, 30, owes ? form.lnbalancedue : Decimal());
    out.pair(2, 32, owes ? Decimal() : -form.lnbalancedue);
    out.group("Part2");
    out.pair(2, 34, form.lntaxpmtm[0]);
    out.pair(2, 36, form.lntaxpmtm[1]);
    out.pair(2, 38, form.lntaxpmtm[2]);
    out.pair(2, 40, form.lntaxpmttot);
    out.close("Page2");

    out.group("Pg3Header");
    out.value("f3_1", name);
    out.value("f3_2", einWhole);
    out.group("Part3");
    out.value("c3_1", "0");
    out.empty("f3_3");
    out.value("c3_2", "0");
    out.zeroPairs(3, 4, 7);
    out.empties(3, 8, 11);
    out.zeroPairs(3, 12, 23);
    out.group("Part4");
    out.empties(3, 24, 26);
    out.group("Part5");
    out.empties(3, 27, 29);
    out.value("c3_5", "0");
    out.empties(3, 30, 38);

    out.group("Page4");
    out.open("Col1");
    out.open("BulletedList1");
    out.group("Bullet1");
    out.group("Bullet2");
    out.close("BulletedList1");
    out.open("Caution");
    out.group("Caution_22pt");
    out.close("Caution");
    out.close("Col1");
    out.open("BulletedList2");
    out.group("Bullet1");
    out.group("Bullet2");
    out.close("BulletedList2");
    out.value("f4_1", einWhole);
    // The amount to pay is never negative: an overpaid quarter shows zero here.
    out.pair(4, 2, form.lnbalancedue > Decimal() ? form.lnbalancedue : Decimal());
    out.open("Line3_ReadOrder");
    out.group("Quarter1stAnd2nd");
    out.close("Line3_ReadOrder");
    out.value("f4_4", name);
    out.value("f4_5", address);
    out.value("f4_6", cityLine(company));
    out.group("Pg5Header");
    out.group("Col2");
    // The quarter is written twice, in c1_1 and c4_1. These last fields follow page 4 although
    // some belong by name to earlier pages; the order is the blank's, not that of the page
    // numbers.
    const QString quarter = QString::number(form.quarter);
    out.value("c1_1", quarter);
    out.value("c2_1", QString::number(form.lnbalancedue < Decimal() ? 1 : form.lnbalancedue > Decimal() ? 2 : 0));
    out.value("c2_2", QString::number(form.lntaxschedule));
    out.value("c3_4", "0");
    out.value("c3_4", "0");
    out.value("c4_1", quarter);
    closePackage(out, pdfName);
    return out.text();
}

// XFDF names a field by the path of the field elements around it, so the nesting built with `open`
// and `close` is part of each name. A field closed too early or too late would no longer match the
// one on the blank.
QByteArray scheduleBData(const Form941& form, const CompanyHeading& company, const QString& pdfName)
{
    QStringList lines;
    const auto field = [&](const QString& name, const QString& value) {
        lines << "    <field name=\"" + name + "\">"
              << "      <value>" + escaped(value) + "</value>"
              << "    </field>";
    };
    // The number is padded to three digits: 7 gives "f1_007_0_[0]".
    const auto numbered = [](int n) { return QString("f1_%1_0_[0]").arg(n, 3, 10, QChar('0')); };
    const auto pair = [&](int n, const Decimal& amount) {
        const auto [dollars, cents] = amountPair(amount);
        field(numbered(n), dollars);
        field(numbered(n + 1), cents);
    };
    const auto open = [&](const QString& name) { lines << "<field name=\"" + name + "\">"; };
    const auto close = [&] { lines << "</field>"; };

    lines << R"(<?xml version="1.0" encoding="UTF-8"?>)"
          << QString(R"(<xfdf xmlns="%1" xml:space="preserve">)").arg(xfdfNamespace)
          << QString(R"(<f href="./%1"/>)").arg(pdfName) << "<!--COMP=" + form.comp.trimmed() + "-->"
          << "<fields>";
    open("topmostSubform[0]");
    open("Page1[0]");
    open("HeaderAndEntity[0]");
    open("Entity[0]");
    const auto ein = einParts(company.id).value_or(std::pair<QString, QString>{});
    // The ID takes one digit per field, two in fields 1 and 2 and seven in 3 to 9. `mid` past the
    // end gives an empty text, so a missing ID leaves nine empty fields.
    field(numbered(1), ein.first.mid(0, 1));
    field(numbered(2), ein.first.mid(1, 1));
    for (int n = 0; n < 7; ++n) field(numbered(3 + n), ein.second.mid(n, 1));
    field(numbered(10), company.name.trimmed());
    const QString year = QString::number(form.year);
    for (int n = 0; n < 4; ++n) field(numbered(11 + n), year.mid(n, 1));
    // Closes Entity and HeaderAndEntity; Page1 stays open for the months, the quarter and the
    // total.
    close();
    close();

    // Each month has 31 pairs of day fields and then its total: 15 + 2 * 31 = 77, and the next
    // month begins at 79. The numbers are the same for short months, whose last days are simply
    // not written.
    static constexpr std::array<int, 3> firstDayField{15, 79, 143};
    static constexpr std::array<int, 3> totalField{77, 141, 205};
    static const std::array<QString, 4> bands{"Day1-8[0]", "Day9-16[0]", "Day17-24[0]", "Day25-31[0]"};
    Decimal quarterTotal;
    for (int month = 0; month < 3; ++month) {
        // This asks about the whole quarter. A single month without liabilities in a quarter that
        // has some goes on below, and its total stays zero.
        if (form.liabilities.empty()) {
            pair(totalField[month], Decimal());
            continue;
        }
        open(QString("Month%1[0]").arg(month + 1));
        Decimal total;
        int openBand = -1;
        for (const auto& [day, amount] : form.liabilities) {
            // Gives the month's place in its quarter, 0 to 2: November is (11 - 1) % 3 = 1.
            // February and May give 1 as well, so the liabilities must all be of the one quarter.
            if ((day.month() - 1) % 3 != month) continue;
            total += amount;
            // Eight days to a band, the last one running to the end of the month: the 8th gives 0,
            // the 9th 1, the 24th 2, the 25th and the 31st 3.
            const int band = std::min((day.day() - 1) / 8, 3);
            // A band is opened at its first day with a liability, and closed when a day of another
            // band comes. This relies on the date order of `liabilities`; out of order, a band
            // would be opened twice.
            if (band != openBand) {
                if (openBand >= 0) close();
                open(bands[band]);
                openBand = band;
            }
            // Two fields a day from the month's first: the 12th of the second month goes to 79 +
            // 22 = 101 and 102.
            pair(firstDayField[month] + 2 * (day.day() - 1), amount);
        }
        // No band is open when the month had no liability.
        if (openBand >= 0) close();
        pair(totalField[month], total);
        close();
        quarterTotal += total;
    }
    open("ReportForQuarter[0]");
    // All four choices are written, with the index one below the quarter: for the fourth, [3] gets
    // "Report4" and the others "Off".
    for (int quarter = 1; quarter <= 4; ++quarter)
        field(QString("c1_1_0_[%1]").arg(quarter - 1),
              quarter == form.quarter ? "Report" + QString::number(quarter) : QString("Off"));
    close();
    // Follows the third month's total, 205 and 206, and stands directly under Page1, so it has to
    // come after ReportForQuarter is closed and before Page1 is.
    pair(207, quarterTotal);
    close();
    close();
    lines << "</fields>"
          << "</xfdf>";
    return lines.join("\r\n").toUtf8();
}

QByteArray form940Data(const Form940& form, const CompanyHeading& company, const QString& pdfName)
{
    const auto ein = einParts(company.id).value_or(std::pair<QString, QString>{});
    const QString einWhole = ein.first + ein.second;
    const QString name = company.name.trimmed();
    const QString state = company.state.trimmed();
    Lines out;
    openPackage(out, "3.6.14118.0", form.comp, form.year);
    out.open("xfa:data");
    out.open("topmostSubform");
    out.group("Pg1Header");
    out.open("EntityArea");
    // Unlike the 941, this form takes the ID one digit per field, f1_1 to f1_9.
    for (int n = 0; n < 9; ++n) out.value(Lines::field(1, n + 1), einWhole.mid(n, 1));
    out.value("f1_10", name);
    out.empty("f1_11");
    out.value("f1_12", trimmedAddress(company, "  "));
    out.value("f1_13", company.city.trimmed());
    out.value("f1_14", state);
    out.value("f1_15", numberOrNone(company.zip).trimmed());
    out.empties(1, 16, 18);
    out.close("EntityArea");
    out.open("TypeReturn");
    for (const char* box : {"c1_1", "c1_2", "c1_3", "c1_4"}) out.value(box, "0");
    out.close("TypeReturn");
    out.group("Part1");
    out.value("f1_19", state.mid(0, 1));
    out.value("f1_20", state.mid(1, 1));
    out.group("Part2");
    out.pair(1, 21, form.totalPay);
    // Line 4, payments exempt from the tax: the second pre-tax deduction.
    if (form.exemptPay.isZero())
        out.empties(1, 23, 24);
    else
        out.pair(1, 23, form.exemptPay);
    out.group("Ln4aAnd4b");
    out.group("Ln4cAnd4d");
    out.pair(1, 25, form.overLimit);
    out.pair(1, 27, form.notTaxed());
    out.pair(1, 29, form.futaWages);
    out.pair(1, 31, form.futaTax);
    out.group("Part3");
    out.empties(1, 33, 38);
    out.group("Part4");
    // The adjustment fields of Part 3 are left empty, so the tax of f1_31 is repeated unchanged.
    out.pair(1, 39, form.futaTax);
    out.pair(1, 41, form.deposited);
    out.group("Ln14_Balance");
    // At most one of the two is above zero. With a tax of 420.00 and 500.00 deposited, the balance
    // is written as zero and the overpayment as 80.00; without an overpayment, f1_45 and f1_46 are
    // not written at all.
    out.pair(1, 43, form.balanceDue());
    if (form.overpayment() > Decimal()) out.pair(1, 45, form.overpayment());
    out.group("Pg2Header");
    out.value("f2_1", name);
    out.value("f2_2", einWhole);
    // At exactly 500.00 the part is still left out, with its fields f2_3 to f2_12.
    if (form.showsQuarters()) {
        out.group("Part5");
        Decimal total;
        for (int quarter = 0; quarter < 4; ++quarter) {
            out.pair(2, 3 + 2 * quarter, form.quarterLiability[quarter]);
            total += form.quarterLiability[quarter];
        }
        // The total is added up from the quarters as written, not taken from `futaTax`.
        out.pair(2, 11, total);
    }
    out.group("Part6");
    out.empties(2, 13, 15);
    out.group("Part7");
    out.empties(2, 16, 17);
    // `numberOrNone` has to come first: `digitsOf` alone would drop a control character and let
    // the remaining digits through as if they were the whole number.
    out.value("f2_18", digitsOf(numberOrNone(company.phone)));
    out.empties(2, 19, 27);
    out.group("Pg3Header");
    out.empty("Col1");
    out.empty("Col2");
    out.value("f3_1", einWhole);
    out.pair(3, 2, form.balanceDue());
    out.value("f3_4", name);
    out.value("f3_5", trimmedAddress(company, " "));
    out.value("f3_6", cityLine(company));
    out.group("Pg4Header");
    out.group("Col1");
    out.group("Col2");
    out.value("c1_9", "0");
    out.value("c1_12", form.futaTax - form.deposited >= Decimal() ? "Apply" : "Send");
    out.value("c2_1", "0");
    out.value("c2_2", "0");
    closePackage(out, pdfName);
    return out.text();
}

namespace {

// Asks the same `numberOrNone` that the forms are filled with, so the messages below speak of just
// those numbers that the forms leave empty.
bool holdsControl(const QString& number)
{
    return numberOrNone(number) != number;
}

}  // namespace

QString federalIdRefusal(const CompanyHeading& company, const QString& comp, const QString& form)
{
    // The test is the one by which the forms split the ID, so an ID that passes here fills their
    // fields.
    if (einParts(company.id)) return {};
    const QString fault = holdsControl(company.id) ? "holds a control character" : "does not have nine digits";
    // The ID is quoted without its control characters, so that the message itself can be shown.
    return "The federal ID \"" + withoutControlCharacters(company.id).trimmed() + "\" of company " + comp.trimmed() +
           " " + fault + ". Correct it in the Company Heading File before the " + form + " is written.";
}

QString numbersLeftEmpty(const CompanyHeading& company, const QString& comp, const QString& form)
{
    // Both returns and their payment vouchers file the ZIP code; the Form 940 alone the phone.
    QStringList left;
    if (holdsControl(company.zip))
        left << "The ZIP code of company " + comp.trimmed() + " holds a control character, so the " + form +
                    " and its payment voucher leave it empty.";
    // The text is compared exactly: with any other wording of `form`, the phone is not mentioned.
    if (form == "Form 940" && holdsControl(company.phone))
        left << "The phone number of company " + comp.trimmed() + " holds a control character, so the " + form +
                    " leaves it empty.";
    if (left.isEmpty()) return {};
    // One closing sentence serves both messages, in the plural when there are two.
    return left.join(' ') + (left.size() > 1 ? " Correct them" : " Correct it") + " in the Company Heading File.";
}

}  // namespace talvo
