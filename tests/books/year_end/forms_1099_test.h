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

    /// Payees of every marking of the two boxes: owners with royalties and a working interest (and one with a
    /// working interest alone), vendors with income of both forms or of one, with backup withholding, state tax or
    /// both. Of 513.88 withheld for the I.R.S., the 1099-MISC reports 207.50, the 1099-NEC 261.38, and the 45.00
    /// of the payees marked for neither is on no form.
    void addPayeesOfEveryMarking()
    {
        const auto owner = [&](const QString& number, const QString& misc, const QString& nec, const Values& withheld) {
            Values values{{cust::prt1099, misc}, {cust::prt1099nec, nec}};
            values.insert(values.end(), withheld.begin(), withheld.end());
            addPayee(cust::table, number, values);
            addRevenue(number, "WELL1", ownerType::royalty, 1000);
            addRevenue(number, "WELL1", ownerType::working, 2000);
        };
        owner("00001", "Y", "N", {{cust::bwhdamt, 100}});
        owner("00002", "N", "Y", {{cust::bwhdamt, 186.38_d}, {cust::taxwhdamt, 69.14_d}});
        owner("00003", "Y", "Y", {{cust::bwhdamt, 7.50_d}, {cust::taxwhdamt, 20}});
        owner("00004", "N", "N", {{cust::bwhdamt, 30}});
        addPayee(cust::table, "00005", {{cust::prt1099nec, "N"}, {cust::bwhdamt, 60}});
        addRevenue("00005", "WELL1", ownerType::working, 3000);
        addPayee(vendor::table, "00101",
                 {{vendor::prt1099, "N"},
                  {vendor::ytd1099o, 700},
                  {vendor::ytd1099ap, 120},
                  {vendor::ytd1099s, 800},
                  {vendor::bwhdamt, 50},
                  {vendor::taxwhdamt, 10}});
        addPayee(vendor::table, "00102", {{vendor::prt1099nec, "N"}, {vendor::ytd1099s, 900}, {vendor::bwhdamt, 40}});
        addPayee(vendor::table, "00103", {{vendor::ytd1099s, 650}, {vendor::bwhdamt, 25}});
        addPayee(vendor::table, "00104",
                 {{vendor::prt1099, "N"}, {vendor::prt1099nec, "N"}, {vendor::ytd1099r, 700}, {vendor::bwhdamt, 15}});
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
