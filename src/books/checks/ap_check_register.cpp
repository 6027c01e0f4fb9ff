/*
 * Keeps a table of printed A/P checks and direct deposits and prints it as two registers. record
 * writes a batch of entries in one transaction. The rows do not say how they were paid, so the
 * registers are told apart later, by the direct deposit flag of each row's vendor.
 */
#include "books/checks/ap_check_register.h"

#include "base/dates.h"
#include "base/picture.h"
#include "books/checks/check_run.h"
#include "books/masters/on_file.h"
#include "catalogue/payregap.h"
#include "catalogue/vendor.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {

ApCheckRegister::ApCheckRegister(OldPrint& oprint, Table rows, QString company, QDate checkDate)
    : oprint_(oprint), rows_(std::move(rows)), company_(std::move(company)), checkDate_(checkDate)
{
}

void ApCheckRegister::record(const std::vector<Entry>& entries)
{
    Transaction recording{rows_.directory()};
    for (const Entry& entry : entries) {
        std::vector<Record> earlier = rows_.findAll(payregap::tag::payregap, {company_, entry.vendor});
        const auto spoiled =
            std::ranges::find(earlier, entry.amount, [](const Record& row) { return row[payregap::ckamt]; });
        // An earlier row of the same vendor and amount is taken for the spoiled check: 250.00
        // printed as 1001 and again as 1005 stays one row, now numbered 1005. Zero is excepted
        // because void forms would all match one another. A different amount gets a new row.
        if (spoiled != earlier.end() && !entry.amount.isZero()) {
            rows_.update(spoiled->set(payregap::chkno, entry.number));
            continue;
        }
        Record row = rows_.blank();
        row.set(payregap::comp, company_).set(payregap::number, entry.vendor).set(payregap::name, entry.name);
        rows_.append(row.set(payregap::chkno, entry.number).set(payregap::ckamt, entry.amount));
    }
    recording.commit();
}

void ApCheckRegister::offerChecks()
{
    offer("Check Register", false);
}

void ApCheckRegister::offerDeposits()
{
    offer("Direct Deposit Register", true);
}

void ApCheckRegister::offer(const QString& name, bool deposits)
{
    // The callbacks refer to this call's parameters, so they may run only until offer returns.
    offerRegister(oprint_, {.name = name,
                            .heading = [&] { printHeading("ACCOUNTS PAYABLE " + name.toUpper()); },
                            .body = [&] { printRows(deposits); }});
}

void ApCheckRegister::printHeading(const QString& title)
{
    const std::optional<CompanyHeading> company = findCompanyHeading(oprint_.session(), company_);
    const QString rule(79, '-');
    oprint_.center(company ? company->name.trimmed() : "Company Not Found", 80);
    oprint_.line().at(26, title);
    oprint_.line().at(32, "CHECK DATE: " + dateText(checkDate_)).at(70, "PAGE " + QString::number(oprint_.page));
    oprint_.line(rule);
    oprint_.line("CO. CHK NO      VENDOR NAME                            AMOUNT      ** REMARK **");
    oprint_.line(rule);
}

void ApCheckRegister::printRows(bool deposits)
{
    constexpr char picture[] = "#####,###.##";
    const Table vendors = oprint_.session().table(vendor::table);
    Cursor rows(rows_.schema());
    // Copied out first, since the listing goes by check number and not by the order of the scan.
    rows_.scan([&](const Record& row) { rows.append(row); });

    Decimal total;
    for (const Record& row : rows.sortBy({payregap::chkno})) {
        const auto master = vendors.find(vendor::tag::vendor, {row[payregap::comp], row[payregap::number]});
        // The flag is read when the register is printed, not when the check was. A row whose
        // vendor is not on file appears in neither register, and the total leaves it out.
        if (!master || (*master)[vendor::directdep] != deposits) continue;
        const Decimal amount = row[payregap::ckamt];
        total += amount;
        oprint_.pageChk(1);
        oprint_.line(row[payregap::comp]).at(5, row[payregap::chkno]).at(17, row[payregap::number]);
        oprint_.out().at(23, row[payregap::name]).at(52, transform(amount, picture));
        oprint_.out().at(65, amount.isZero() ? "VOID __________" : "     __________");
    }
    oprint_.line();
    oprint_.line().at(42, "TOTAL -->").at(52, transform(total, picture)).at(70, "__________");
    oprint_.line().at(52, QString(12, '='));
}

}  // namespace talvo
