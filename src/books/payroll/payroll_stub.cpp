/*
 * Lays out the text of a pay stub at fixed columns: a four-line heading and a table with two
 * entries side by side. `payrollStub` turns pairs of amounts, period and year, into `Side` values,
 * `detailLine` joins two of them into one printed line, and `payrollStubHeading` supplies the
 * lines above. Nothing is stored: the year's figures are worked out here by adding the pending run
 * to the totals before it.
 */
#include "books/payroll/payroll_stub.h"

#include "base/picture.h"
#include "base/text.h"
#include "catalogue/codes.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/qtrytd.h"

namespace talvo {
namespace {

/// `text` from `column` on, counted from 1, after blanks to reach it.
QString& put(QString& line, int column, const QString& text)
{
    // A line that already reaches past `column` is not cut: the text then follows directly,
    // without a blank.
    if (line.size() < column - 1) line = padRight(line, column - 1);
    return line += text;
}

QString amount(const Decimal& value)
{
    return transform(value, "####,###.##");
}

struct Side {
    QString label;
    Decimal period;
    Decimal year;
};

QString detailLine(const Side& left, const std::optional<Side>& right = std::nullopt)
{
    // Padding and then cutting makes the label exactly 12 wide, so a long one cannot push the
    // amounts out of their columns.
    QString line = "   " + padRight(left.label, 12).left(12) + "   " + amount(left.period) + "   " + amount(left.year);
    if (right)
        line += "  " + padRight(right->label, 11).left(11) + ' ' + amount(right->period) + ' ' + amount(right->year);
    return line;
}

QString dateOf(QDate date)
{
    return date.toString("MM/dd/yyyy");
}

}  // namespace

QStringList payrollStubHeading(const QString& name, bool deposit, QDate begDate, QDate endDate)
{
    QString period;
    // Both texts end at column 56 (22 + 34 and 37 + 19 characters), so the dates start at the same
    // place on either kind of stub.
    put(period, deposit ? 23 : 38, deposit ? "Direct Deposit For Payroll Period:" : "For Payroll Period:");
    period += ' ' + dateOf(begDate) + " - " + dateOf(endDate);
    QString titles, rules;
    for (const auto& [column, title] : {std::pair(24, "PERIOD"), {41, "YTD"}, {63, "PERIOD"}, {78, "YTD"}}) {
        put(titles, column, title);
        put(rules, column, QString(QString(title).size(), '-'));
    }
    return {"   " + name, period, titles, rules};
}

PayrollStub payrollStub(const QString& name, bool deposit, QDate begDate, QDate endDate, const Record& settings,
                        const Record& pending, const Record& year)
{
    using namespace paqtrytd;
    const auto both = [&](const QString& label, const Column<Decimal>& now, const Column<Decimal>& before) {
        // `year` must not yet hold the pending run, or it would count twice: 1,000.00 before and
        // 200.00 now print as 200.00 and 1,200.00.
        return Side{label, pending[now], year[before] + pending[now]};
    };
    const Decimal total = pending[ttotpay];
    const Decimal net = pending[tnetpay];
    const bool preTax = settings[install::usepreded] == flag::yes;

    // Ten lines here, then one or four, then two at the end make 13 or 16; `PayrollStub` tells the
    // two layouts apart by that count.
    QStringList detail{
        detailLine(both("Regular  Hrs", treghrs, qtrytd::yreghrs), both("Federal Tax", tfedtax, qtrytd::yfedtax)),
        detailLine(both("Regular  Pay", tregpay, qtrytd::yregpay), both("FICA     ", tempfica, qtrytd::yempfica)),
        detailLine(both("Overtime Hrs", tovrhrs, qtrytd::yovrhrs), both("Medicare ", tempmed, qtrytd::yempmed)),
        detailLine(both("Overtime Pay", tovrpay, qtrytd::yovrpay),
                   both(settings[install::hedded1], tded[1], qtrytd::yded[1])),
        detailLine(both("Vacation Hrs", tvachrs, qtrytd::yvachrs),
                   both(settings[install::hedded2], tded[2], qtrytd::yded[2])),
        detailLine(both("Vacation Pay", tvacpay, qtrytd::yvacpay),
                   both(settings[install::hedded3], tded[3], qtrytd::yded[3])),
        detailLine(both("Holiday  Hrs", tholhrs, qtrytd::yholhrs),
                   both(settings[install::hedded4], tded[4], qtrytd::yded[4])),
        detailLine(both("Holiday  Pay", tholpay, qtrytd::yholpay),
                   both(settings[install::hedded5], tded[5], qtrytd::yded[5])),
        detailLine(both("Sick     Hrs", tsichrs, qtrytd::ysichrs),
                   both(settings[install::hedspded1], tspded1, qtrytd::yspded1)),
        detailLine(both("Sick     Pay", tsicpay, qtrytd::ysicpay),
                   both(settings[install::hedspded2], tspded2, qtrytd::yspded2)),
    };
    const Side other = both("Other    Pay", tothpay, qtrytd::yothpay);
    const Decimal deducted = total - net;
    // Pay less net, for the year with this run: 10,000 + 1,000 paid and 8,000 + 780 net give
    // 2,220.
    const Decimal deductedInYear = year[qtrytd::ytotpay] + total - year[qtrytd::ynetpay] - net;
    if (preTax) {
        const Side none{QString(12, ' '), 0, 0};
        // A reimbursement raises the net pay and so hides part of the deductions. With pay 1,000,
        // deductions 250 and reimbursement 50 the net is 800; the difference of 200 plus 50 gives
        // the 250 again.
        const Decimal reimbursed = pending[treimbrs1];
        detail << detailLine(other, both(settings[install::heddedpre1], tdedpre1, qtrytd::ydedpre1))
               << detailLine(none, both(settings[install::heddedpre2], tdedpre2, qtrytd::ydedpre2))
               << detailLine(none, both(settings[install::hedreimb1], treimbrs1, qtrytd::yreimbrs1))
               << detailLine(none, Side{"Tot Ded  ", deducted + reimbursed,
                                        deductedInYear + year[qtrytd::yreimbrs1] + reimbursed});
    } else {
        detail << detailLine(other, Side{"Tot Ded  ", deducted, deductedInYear});
    }
    detail << "   ------------      --------     ---------  -------        --------   ---------"
           << detailLine(both("TOTAL    PAY", ttotpay, qtrytd::ytotpay), both("NET PAY  ", tnetpay, qtrytd::ynetpay));
    return {payrollStubHeading(name, deposit, begDate, endDate), detail};
}

}  // namespace talvo
