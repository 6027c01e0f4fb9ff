/*
 * Closes a month for the owners: works out the statements, numbers the revenue checks and posts
 * the update. The run totals in the revtotal table link the steps, as the check numbers are
 * written there before opupd runs. NoPrinters stands in for the printers that opupd asks for.
 */
#include "base/codes.h"
#include "base/dates.h"
#include "base/error.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/statement_options.h"
#include "output/printers.h"
#include "tools/history/office.h"

#include <QFile>

namespace talvo {
namespace {

/// The made-up office keeps no paper.
class NoPrinters : public Printers {
public:
    // Gives a fixed choice, and sendRaw below reports success, so that the update carries on
    // without a printer.
    int choose(const QString&) override { return 1; }
    void print(Pages&, int) override {}
    bool sendRaw(const QByteArray&, int) override { return true; }
    void preview(Pages&) override {}
    void showText(const QString&, const QString&) override {}
};

}  // namespace

void Office::setUpStatements()
{
    session_.update(install::table, {}, [](Record& settings) {
        using enum StatementOption;
        // Reads the setting again for each option, so that each one adds to those before it.
        for (const auto option : {UnitNumber, UnitName, CountyAndState, VendorName, CompanyContacts})
            settings.set(install::opsetup, withOption(settings[install::opsetup], option, true));
    });
}

void Office::distribute(const QString& comp, QDate month)
{
    // Production runs a month behind operations, as in enterRunChecks: for March 2021 the
    // production month is 02/2021 and the operating month 03/2021.
    const RunParameters run{.mcompnum = comp,
                            .begdate = getBegMonth(month),
                            .enddate = getEndMonth(month),
                            .donetout = true,
                            .subtneg = true,
                            .prodmonth = month.addMonths(-1).toString("MM/yyyy"),
                            .opmonth = month.toString("MM/yyyy"),
                            .stmdate = month.toString("MMMM yyyy")};
    const JibValues values = DOI(session_).calcJibValues({.comp = comp, .date = today()});
    for (const QString& file : opstmthtml(session_, ReportType::Statements, run, values).aprintfiles)
        QFile::remove(file);

    using namespace revtotal;
    session_.update(revtotal::table, rcheckamt > 0, [&](Record& total) {
        if (!isOwnerTotalRow(total) || isOperatorAccount(total[rowner])) return;
        // Every owner who gets this far has to be in values.owners, because the result of find is
        // used directly.
        const bool byDeposit = (*values.owners.find(cust::number == total[rowner]))[cust::directdep];
        // The counter moves only for a paper check; a deposit gets the padded number 0.
        total.set(rchecknum, padCheckNum(byDeposit ? 0 : ++lastCheck_));
        total.set(dirdep, flag::of(byDeposit)).set(chkprinted, flag::of(!byDeposit));
    });

    NoPrinters printers;
    // Posted under the last day of the month, although the clock already stands in the next one.
    if (!opupd(session_, printers, {.trandate = run.enddate, .glcash = cash, .mopbak = false}))
        throw Error("The sample's statements could not be updated.");
}

}  // namespace talvo
