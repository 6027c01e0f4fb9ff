// Books of one company for its 1099 forms: owners and vendors with the year's amounts already in place.
#pragma once

#include "books/year_end/forms_1099.h"
#include "catalogue/doi.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <QFile>

namespace talvo {

class Forms1099Test : public BooksTest {
protected:
    Forms1099Test()
    {
        change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"},
                               {glmhed::compadd1, "100 Main St"},
                               {glmhed::compcity, "Tulsa"},
                               {glmhed::compstate, "TX"},
                               {glmhed::compzip, "74101-1234"},
                               {glmhed::compph, "(918)555-0100"},
                               {glmhed::compid, "75-1234567"},
                               {glmhed::email, "books@mesa.example"}});
        addUnit("WELL1", {{unit::st, "TX"}});
    }

    /// Paid in the year, with an address, a tax ID and the print flags set.
    void addPayee(const TableDef& table, const QString& number, const Values& values = {})
    {
        Values all{{cust::add1, "12 Elm St"}, {cust::city, "Dallas"},       {cust::st, "TX"},
                   {cust::zip, "75201"},      {cust::fedid, "123-45-6789"}, {cust::prt1099, "Y"},
                   {cust::prt1099nec, "Y"},   {cust::fname, "Pat"},         {cust::lname, "Payee"}};
        all.insert(all.end(), values.begin(), values.end());
        if (&table == &cust::table)
            addOwner(number, all);
        else
            addVendor(number, all);
    }

    void addRevenue(const QString& owner, const QString& unit, const QString& type, const Decimal& amount)
    {
        addInterest(owner, unit, type, 0.1_d, 0, {{doi::grevrelytd, amount}});
    }

    /// The company of the Show: two owners with forms, one below the minimum, one of the operator's own, and a
    /// vendor with rents, other income under the minimum, and attorney's fees.
    void addTheYear()
    {
        addPayee(cust::table, "00010", {{cust::bwhdamt, 72}});
        addRevenue("00010", "WELL1", ownerType::royalty, 1200);
        addRevenue("00010", "WELL2", ownerType::overriding, 300);
        addPayee(cust::table, "00020");
        addRevenue("00020", "WELL1", ownerType::royalty, 9.99_d);
        addPayee(cust::table, "00030", {{cust::bwhdamt, 1.92_d}});
        addRevenue("00030", "WELL1", ownerType::royalty, 8);
        addPayee(cust::table, "99991");
        addRevenue("99991", "WELL1", ownerType::royalty, 5000);
        addPayee(vendor::table, "00100", {{vendor::ytd1099r, 700}, {vendor::ytd1099o, 500}, {vendor::ytd1099ap, 50}});
    }

    Year1099 year()
    {
        return {.interests = session.select(doi::table, {}, {doi::comp, doi::owner, doi::lnumber}),
                .owners = session.select(cust::table, {}, {cust::comp, cust::number}),
                .vendors = session.select(vendor::table, {}, {vendor::comp, vendor::number}),
                .units = session.select(unit::table)};
    }

    Run1099Result print(const Run1099& run)
    {
        OldPrint oprint{session, printers};
        return own1099(oprint, run, year(), services);
    }

    /// The namespace of the batch format, which an e-file run needs.
    void nameTheSchema()
    {
        QFile conf(programPath() + "/talvo.conf");
        ASSERT_TRUE(conf.open(QIODevice::Append));
        conf.write("efile_batch_schema = https://forms.example.com/Schemas/GWX/1.0/\n");
    }

    RecordingPrinters printers;
    Run1099 run{.mcompnum = "01", .mcompid = "75-1234567", .minroyl = 10, .minrent = 600, .minoth = 600};
    Run1099Services services{
        .getAlign = [](const AlignmentPrompt& prompt) { return AlignmentAnswer{.values = prompt.values}; }};
};

}  // namespace talvo
