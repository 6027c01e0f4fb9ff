// Print - 1099-MISC's and Print - 1099-NEC's: the owner 1099 statements of a company and tax year, or their summary,
// from the year's figures recalculated for the run.
#include "base/dates.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_vendors.h"
#include "books/year_end/reports_1099.h"
#include "catalogue/glmhed.h"
#include "screens/jib/line_report.h"
#include "screens/year_end/forms_1099.h"

namespace talvo {
namespace {

// One dialog serves both forms: form_ picks the captions, the fields and the minimums, while an
// owner page and a vendor page share the Summary check below them. Member initialisers build the
// controls common to both forms, in the order they are declared, and the constructor body then
// adds the rest. run() prints for the page that is showing when the user prints. Each path
// recalculates the year's figures, has a report function fill the OldPrint, and hands that on to
// be shown or printed.
class reports_1099_dialog : public line_report<frm_data_print> {
public:
    explicit reports_1099_dialog(Form1099 form)
        : line_report({.caption = form == Form1099::Misc ? "Print - 1099-MISC's" : "Print - 1099-NEC's"}), form_(form)
    {
        cmdMargin.hide();
        // Both callbacks go through companyChosen, as does the filling in after the form is
        // created, so the federal ID follows one rule however the company got there.
        company_.onChange([this] { companyChosen(company_, fedId_, idOf_); });
        vendorCompany_.onChange([this] { companyChosen(vendorCompany_, vendorFedId_, vendorIdOf_); });
        if (form == Form1099::Misc) {
            Panel& types = owners_.section("  Owner Type ");
            // Only the MISC form splits its owners by type. Both checks start ticked, so an
            // untouched form asks for royalty and override owners together.
            royalty_ = &types.add<chk>("Royalty").initially(true);
            override_ = &types.beside().add<chk>("Override").initially(true);
            minimum_ =
                &owners_.remembered().add<txtnumeric>("Min 1099 Amount for Royalty/Override Interest", "99999999.99");
            // The figure in brackets is a hint beside the field. The report takes what the field
            // itself holds, so changing the note changes no limit.
            owners_.beside().note("(10.00)");
        } else {
            minimum_ = &owners_.remembered().add<txtnumeric>("Min 1099 Amount for Working Interest", "99999999.99");
            owners_.beside().note("(600.00)");
        }
        // Ends the run of remembered fields: the report date, the comments and the checks below
        // start afresh at the next use.
        owners_.remembered(false);
        reportDate_ = &owners_.add<date_calendar>("Report Date");
        comment1_ = &owners_.add<txt>("Comments to print on the 1099", 60);
        // The two fields without a caption continue the comment above them, and each line reaches
        // the report as its own value.
        comment2_ = &owners_.add<txt>("", 60);
        comment3_ = &owners_.add<txt>("", 60);
        printZero_ = &owners_.add<chk>("Include Owners with Zero values");
        upperLeft_ = &owners_.add<chk>("Print Operator's Address on the upper left hand corner of the Report");
        markedNo_ = &owners_.add<chk>("Do not print for Owners marked 'N'  for 1099s in Owner/Cust File");
        substitute_ = &owners_.add<chk>("This is a substitute for " +
                                        QString(form == Form1099::Misc ? "1099 MISC" : "1099 NEC") + " form");

        // Adds a remembered minimum with its hint and returns its address. The members are
        // pointers so that a minimum the form does not have can stay null, which runVendors reads
        // as zero.
        const auto minimum = [this](const QString& label, const QString& hint) {
            txtnumeric& field = vendors_.remembered().add<txtnumeric>(label, "99999999.99");
            vendors_.beside().note(hint);
            return &field;
        };
        if (form == Form1099::Misc) {
            minRent_ = minimum("Min 1099 Rental Amount", "(600.00)");
            minOther_ = minimum("Min 1099 Other Amount", "(600.00)");
            minAttorney_ = minimum("Min 1099 Attorney Proceeds Amount", "(600.00)");
            minSubstitute_ = minimum("Min 1099 Substitute Payments Amount", "(10.00)");
        } else {
            minService_ = minimum("Min 1099 Service Amount", "(600.00)");
        }
        vendors_.remembered(false);
        vendorDate_ = &vendors_.add<date_calendar>("Report Date");
        vendorComment1_ = &vendors_.add<txt>("Comments to print on the 1099", 60);
        vendorComment2_ = &vendors_.add<txt>("", 60);
        vendorComment3_ = &vendors_.add<txt>("", 60);
        printBelow_ = &vendors_.add<chk>("Print for amounts less than minimum");
        vendorMarkedNo_ = &vendors_.add<chk>("Do not print for Vendors marked 'N'  for 1099s in Vendor File");
        vendorSubstitute_ = &vendors_.add<chk>("This is a substitute for " +
                                               QString(form == Form1099::Misc ? "1099 MISC" : "1099 NEC") + " form");
    }

private:
    // Any answer but Yes returns false before the tax years are set. Both pages start at today's
    // calendar year: opened on 5 January 2022 they show 2022, and another year has to be typed in.
    bool onInit() override
    {
        if (dialogs().show({"Please run the " + QString::number(releaseYear) +
                                " 1099 Sanity Checker before printing your 1099's.  This is very important and should "
                                "be done prior to printing any 1099's.  You will find the Sanity Checker under the "
                                "'EOY' menu.  \n\nAre you sure you want to continue with 1099's?",
                            Icon::Warning, Buttons::YesNo}) != Answer::Yes)
            return false;
        taxYear_.set_value(QString::number(today().year()));
        vendorYear_.set_value(QString::number(today().year()));
        return true;
    }

    /// A company brought back from the last use has its federal ID filled in too, as a chosen one has: the vendor
    /// reports print it as the payer's.
    void onAfterFormCreated() override
    {
        companyChosen(company_, fedId_, idOf_);
        companyChosen(vendorCompany_, vendorFedId_, vendorIdOf_);
    }

    /// A new company brings its own federal ID; what was typed stays while the company does.
    static void companyChosen(lookup::company& company, txt& fedId, QString& idOf)
    {
        const QString chosen = company.get_validvalue();
        // The exchange stores the new choice and compares the old one in a single step. With idOf
        // at "x" and company "01" chosen, the two differ and the ID is filled in; a second call
        // with "01" finds them equal and returns, which keeps an ID typed in the meantime.
        if (std::exchange(idOf, chosen) == chosen) return;
        fedId.set_value(company[glmhed::compid]);
    }

    // Index 1 is the vendor page because owners_ is declared, and so adds its page, before
    // vendors_. Swapping those members would send each page's run to the other's report.
    bool vendorsShown() const { return tabs_.currentIndex() == 1; }

    void run(OldPrint& oprint, ReportMode mode) override
    {
        // The vendor page has its own fields and report functions, so nothing below applies to it.
        if (vendorsShown()) return runVendors(oprint, mode);
        const int year = taxYear_.get_value().trimmed().toInt();
        // The filter is gathered once, and the recalculation below takes company and owner range
        // from it, so the figures renewed are those of the owners the report then selects.
        OwnerReport1099 report{.form = form_,
                               .mcompnum = company_.get_validvalue(),
                               .begown = owners.from.get_validvalue(),
                               .endown = owners.to.get_validvalue(),
                               .minimum = minimum_->get_value(),
                               .mtaxyear = year,
                               .mstmtdate = reportDate_->get_valueAsChar(),
                               .mprtzero = printZero_->get_value(),
                               .msubsti = substitute_->get_value(),
                               .mdontprintformarkedno1099 = markedNo_->get_value(),
                               .mprntuprleftcorner = upperLeft_->get_value(),
                               .mcomment1 = comment1_->get_value(),
                               .mcomment2 = comment2_->get_value(),
                               .mcomment3 = comment3_->get_value()};
        // The two type checks are made together, so testing royalty_ covers override_ as well.
        // Both ticked gives "RO", Override alone "O" and neither an empty string. On the NEC form
        // both are null and mwro keeps its default.
        if (royalty_) {
            report.mwro = QString(royalty_->get_value() ? "R" : "") + (override_->get_value() ? "O" : "");
        }
        // Has to run before ownhist or ownhist_sum, which report from the recalculated figures.
        // The tax year goes in as its first day: 2021 becomes 1 January 2021.
        oDOI_.calcJibValues({.comp = report.mcompnum,
                             .date = QDate(year, 1, 1),
                             .begReference = report.begown,
                             .endReference = report.endown});
        oprint.printwide = true;
        const bool summary = summary_.get_value();
        // Report7a is considered for the full statements alone; with Summary ticked usereport7a()
        // is not even asked, and the layout is Report7.
        cReportName = !summary && oprint.usereport7a() ? "Report7a.frx" : "Report7.frx";
        // A false result means that no owner came through the filter. The user is told so and the
        // run ends before any output is opened.
        if (!(summary ? ownhist_sum(oprint, report) : ownhist(oprint, report))) {
            dialogs().show({cNothingToPrintMessage, Icon::Information, Buttons::Ok, "Veldmarsh"});
            return;
        }
        oldPrintToNewPrint(oprint, *this, mode);
    }

    // The vendor counterpart of the owner run: gather the filter, recalculate, choose the layout,
    // then print. The payer's federal ID is taken from the field, so what the user typed there
    // wins over the company's record.
    void runVendors(OldPrint& oprint, ReportMode mode)
    {
        const int year = vendorYear_.get_value().trimmed().toInt();
        // Stands in for the minimums that the form lacks. On the NEC form rent, other, attorney
        // and substitute come out as zero; on the MISC form the service amount does.
        const auto value = [](const txtnumeric* field) { return field ? field->get_value() : Decimal(); };
        const VendorReport1099 report{.form = form_,
                                      .mcompnum = vendorCompany_.get_validvalue(),
                                      .mcompid = vendorFedId_.get_value(),
                                      .begven = vendorRange_.from.get_validvalue(),
                                      .endven = vendorRange_.to.get_validvalue(),
                                      .minrent = value(minRent_),
                                      .minoth = value(minOther_),
                                      .minatpcds = value(minAttorney_),
                                      .minsupyts = value(minSubstitute_),
                                      .minserv = value(minService_),
                                      .mprtmin = printBelow_->get_value(),
                                      .mdontprintformarkedno1099 = vendorMarkedNo_->get_value(),
                                      .msubsfrm = vendorSubstitute_->get_value(),
                                      .mtaxyear = year,
                                      .mstmtdate = vendorDate_->get_valueAsChar(),
                                      .mcomment1 = vendorComment1_->get_value(),
                                      .mcomment2 = vendorComment2_->get_value(),
                                      .mcomment3 = vendorComment3_->get_value()};
        // Renews the balances of just the vendors in the range, and must come before venhist and
        // venhist_sum for the same reason as on the owner page.
        oVendor_.calcBalances({.comp = report.mcompnum,
                               .date = QDate(year, 1, 1),
                               .begReference = report.begven,
                               .endReference = report.endven});
        const bool summary = summary_.get_value();
        // Only the MISC summary is wide and uses Report7. The full MISC statements and both NEC
        // outputs are narrow and use Report11, so the next line can choose the layout by the width
        // alone.
        oprint.printwide = summary && form_ == Form1099::Misc;
        cReportName = oprint.printwide ? "Report7.frx" : "Report11.frx";
        const bool printed = summary ? venhist_sum(oprint, report) : venhist(oprint, report);
        if (!printed) {
            dialogs().show({cNothingToPrintMessage, Icon::Information, Buttons::Ok, "Veldmarsh"});
            // The summary's heading stands even so.
            if (!summary) return;
        }
        oldPrintToNewPrint(oprint, *this, mode);
    }

    // Follows the page that is showing, as run() does, so the company given here is the one being
    // printed.
    QString getCompanyNumber() const override
    {
        return vendorsShown() ? vendorCompany_.get_validvalue() : company_.get_validvalue();
    }

    // Must stay ahead of owners_ and vendors_: members are initialised in the order they are
    // declared, and the page captions read form_.
    Form1099 form_;
    // A starting value that differs from an empty choice, so the first call of companyChosen goes
    // through even when no company is chosen yet.
    QString idOf_ = "x";
    DOI& oDOI_ = addBizObj<DOI>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    Vendors& oVendor_ = addBizObj<Vendors>();
    pgf& tabs_ = body().pages();
    Panel& owners_ =
        tabs_.page(form_ == Form1099::Misc ? "Owner 1099-MISC Report Filter" : "Owner 1099-NEC Report Filter");
    lookup::company& company_ = owners_.remembered().add<lookup::company>();
    // Not remembered, because the ID comes with the company and is filled in again whenever the
    // form is created.
    txt& fedId_ = owners_.remembered(false).add<txt>("Company Federal ID Number", 12).upper();
    txt& taxYear_ = owners_.add<txt>("Tax Year", 4).picture("9999");
    Range<lookup::owner> owners = owners_.remembered().range<lookup::owner>("Owner");
    // Set in the constructor body, which places these controls below the owner range. After it has
    // run, only royalty_ and override_ can still be null, on the NEC form.
    chk* royalty_ = nullptr;
    chk* override_ = nullptr;
    txtnumeric* minimum_ = nullptr;
    date_calendar* reportDate_ = nullptr;
    txt* comment1_ = nullptr;
    txt* comment2_ = nullptr;
    txt* comment3_ = nullptr;
    chk* printZero_ = nullptr;
    chk* upperLeft_ = nullptr;
    chk* markedNo_ = nullptr;
    chk* substitute_ = nullptr;

    Panel& vendors_ =
        tabs_.page(form_ == Form1099::Misc ? "Vendor 1099-MISC Report Filter" : "Vendor 1099-NEC Report Filter");
    lookup::company& vendorCompany_ = vendors_.remembered().add<lookup::company>().apart();
    txt& vendorFedId_ = vendors_.remembered(false).add<txt>("Company Federal ID Number", 12).upper();
    txt& vendorYear_ = vendors_.add<txt>("Tax Year", 4).picture("9999");
    Range<lookup::vendor> vendorRange_ = vendors_.remembered().range<lookup::vendor>("Vendor");
    QString vendorIdOf_ = "x";
    // Of these five minimums the MISC form makes the first four and the NEC form the last, so they
    // are read through the null check in runVendors.
    txtnumeric* minRent_ = nullptr;
    txtnumeric* minOther_ = nullptr;
    txtnumeric* minAttorney_ = nullptr;
    txtnumeric* minSubstitute_ = nullptr;
    txtnumeric* minService_ = nullptr;
    date_calendar* vendorDate_ = nullptr;
    txt* vendorComment1_ = nullptr;
    txt* vendorComment2_ = nullptr;
    txt* vendorComment3_ = nullptr;
    chk* printBelow_ = nullptr;
    chk* vendorMarkedNo_ = nullptr;
    chk* vendorSubstitute_ = nullptr;
    // Added to the body and not to a page, so one check governs the owner and the vendor run
    // alike.
    chk& summary_ = body().add<chk>("Summary Report");
};

// FormClass is given a class and no arguments, so each form needs a type of its own that fixes the
// Form1099 value in its default constructor.
class report_1099 : public reports_1099_dialog {
public:
    report_1099() : reports_1099_dialog(Form1099::Misc) {}
};

class report_1099nec : public reports_1099_dialog {
public:
    report_1099nec() : reports_1099_dialog(Form1099::Nec) {}
};

const FormClass<report_1099> misc{"report_1099"};
const FormClass<report_1099nec> nec{"report_1099nec"};

}  // namespace
}  // namespace talvo
