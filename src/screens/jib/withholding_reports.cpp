// The reports of what was kept back from owners and vendors: taxes, and checks below the minimum.
#include "books/jib/withholding_reports.h"

#include "books/jib/min_check_detail.h"
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_vendors.h"
#include "screens/jib/line_report.h"

namespace talvo {
namespace {

// One run covers owners and vendors for the same company and today's date. Each side goes through
// its own calculation, is narrowed to its own number range, and is passed to prtaxwhd for the
// shared report.
class jib_reports_taxwithhold : public line_report<> {
public:
    jib_reports_taxwithhold()
        : line_report({.caption = "Print - Tax Withholding", .area = Area::JIB, .layout = "Report11.frx"})
    {
    }

private:
    // Called once per range, so the two results share the company and the date and differ just in
    // their begin and end references.
    ParamObject paramsOf(const combox& from, const combox& to) const
    {
        return {.comp = company_.get_validvalue(),
                .date = today(),
                .begReference = from.get_validvalue(),
                .endReference = to.get_validvalue()};
    }

    // Owners and vendors both pass through this one filter, so the vendor cursor has to answer to
    // cust::comp and cust::number just as the owner cursor does.
    static Cursor inRange(const Cursor& parties, const ParamObject& params)
    {
        return parties.where(cust::comp == params.comp &&
                             within(cust::number, params.begReference, params.endReference));
    }

    void run(OldPrint& oprint, ReportMode mode) override
    {
        // Each parameter object is used twice in the call below, first to drive the calculation
        // and then to filter its result, so the two uses must keep to the same object.
        const ParamObject owners = paramsOf(owners_.from, owners_.to);
        const ParamObject vendors = paramsOf(vendors_.from, vendors_.to);
        prtaxwhd(oprint, inRange(oDoi_.calcJibValues(owners).owners, owners),
                 inRange(oVendor_.calcBalances(vendors), vendors), includeZero_.get_value());
        // prtaxwhd has to fill oprint before this hands it on with the form's layout and the
        // chosen mode.
        oldPrintToNewPrint(oprint, *this, mode);
    }

    // Members are initialised in this order, which is also the order in which the fields are added
    // to the page: company, owners, vendors, then the tick box. Moving a declaration moves its
    // field.
    DOI& oDoi_ = addBizObj<DOI>();
    Vendors& oVendor_ = addBizObj<Vendors>();
    lookup::company& company_ = page().remembered().add<lookup::company>();
    Range<lookup::owner> owners_ = page().range<lookup::owner>("Owner");
    Range<lookup::vendor> vendors_ = page().range<lookup::vendor>("Vendor");
    chk& includeZero_ = page().add<chk>("Print For Zero Amounts");
};

// The form works in one of two modes. Either a transaction date range with the two released-amount
// ticks applies, or a single release date does; company and owner range count in both.
class jib_reports_mincheckdetail : public line_report<> {
public:
    jib_reports_mincheckdetail()
        : line_report({.caption = "Print - Min Check Withhold Detail", .area = Area::JIB, .layout = "Report7.frx"})
    {
        dates_.to.startsAt(DefaultDate::Today);
        // oneDateOnly_ is not remembered between uses, so the form opens in range mode and the
        // release date has to start disabled to match.
        releaseDate_.enableIt(false);
        oneDateOnly_.onChange([this] { followOneDate(); });
    }

private:
    // Keeps exactly one group of fields open: with the tick on, the release date; with it off, the
    // date range and the two released-amount ticks.
    void followOneDate()
    {
        const bool oneDate = oneDateOnly_.get_value();
        for (Control* field : std::initializer_list<Control*>{&dates_.from, &dates_.to, &releasedOnly_, &drop_})
            field->enableIt(!oneDate);
        releaseDate_.enableIt(oneDate);
        // Going into one-date mode leaves the two ticks as they were, merely disabled; they are
        // cleared on the way back. A disabled drop_ can therefore still read as ticked, and run
        // has to allow for that.
        if (oneDate) return;
        releasedOnly_.set_value(false);
        drop_.set_value(false);
    }

    void run(OldPrint& oprint, ReportMode mode) override
    {
        const bool oneDate = oneDateOnly_.get_value();
        // clearwhd needs drop_ ticked and range mode as well. If the user ticks drop_ and then
        // oneDateOnly_, drop_ still reads true, but clearwhd comes out false. Outside one-date
        // mode mreldate is a null QDate, whatever the release date field holds.
        MinCheckDetail detail(session(), {.mcompnum = company_.get_validvalue(),
                                          .mbegdate = dates_.from.get_value(),
                                          .menddate = dates_.to.get_value(),
                                          .begown = owners_.from.get_validvalue(),
                                          .endown = owners_.to.get_validvalue(),
                                          .prtrel = releasedOnly_.get_value(),
                                          .clearwhd = drop_.get_value() && !oneDate,
                                          .mreldate = oneDate ? releaseDate_.get_value() : QDate()});
        // The answer decides whether zwhdinfo runs at all. It is held until the print has been
        // passed on, so the detail is reported before zwhdinfo follows, and both calls work on the
        // same MinCheckDetail object.
        const bool mayDrop = detail.whdinfo(oprint);
        oldPrintToNewPrint(oprint, *this, mode);
        if (mayDrop) detail.zwhdinfo();
    }

    lookup::company& company_ = page().remembered().add<lookup::company>();
    Range<date_calendar> dates_ = page().range<date_calendar>("Transaction Date");
    Range<lookup::owner> owners_ = page().range<lookup::owner>("Owner");
    chk& releasedOnly_ = page().add<chk>("Print For Released Amounts Only");
    chk& drop_ = page().add<chk>("Drop Detail for Released Amounts").remembered(false);
    chk& oneDateOnly_ = page().add<chk>("Print for Released Date Only").remembered(false);
    date_calendar& releaseDate_ = page().add<date_calendar>("Release Date");
};

/// One tax's page of the state tax reports.
struct StateTaxPage {
    // The default member initialisers run before this body, so the company, the owner range and
    // the account are ready when it uses them.
    StateTaxPage(Panel& panel, StateTax tax) : page(panel.remembered()), kind(tax)
    {
        // Both ends of the range follow the company of their own page, so a company picked on one
        // tab does not steer the owners of another.
        owners.from.follow(company);
        owners.to.follow(company);
        // Pass-through tax has its own wording and the other three kinds share the second label.
        // An empty account shows as GL NOT FOUND, and the same emptiness later makes run report
        // nothing to print.
        const QString label = kind == StateTax::OklahomaPassThrough ? "Pass Through W/H G/L:" : "State Tax W/H G/L:";
        page.note(label + "  " + (glnum.isEmpty() ? "GL NOT FOUND" : glnum));
    }

    // page and kind have to stay above the members below, whose initialisers read them.
    Panel& page;
    StateTax kind;
    // Looked up once, when the form is built. A change to the account while the form is open shows
    // after it is opened again.
    QString glnum = stateTaxAccount(page.form().session(), kind);
    lookup::company& company = page.add<lookup::company>();
    Range<lookup::owner> owners = page.range<lookup::owner>("Owner");
    Range<date_calendar> quarter = page.range<date_calendar>("Quarter");
    date_calendar& reportDate = page.add<date_calendar>("Report Date");
    cbo& reportType = page.add<cbo>("Report Type", Choices{"Owner", "Company"});
};

// Four tabs carry the same set of fields, one per tax, and a run reads the tab in front alone. The
// values typed on the other tabs play no part in it.
class report_pcoksttax : public line_report<frm_data_print> {
public:
    report_pcoksttax()
        : line_report(
              {.caption = "Print - Non-Resident State Tax Reports", .area = Area::JIB, .layout = "Report11.frx"})
    {
        tabs_.setUsesScrollButtons(false);
    }

private:
    void run(OldPrint& oprint, ReportMode mode) override
    {
        // The tab index serves directly as the array index, because pages_ creates its tabs in
        // array order; index 2 is the New Mexico page. A tab added elsewhere or in another order
        // would pair the wrong fields with the wrong tax.
        const StateTaxPage& page = pages_.at(tabs_.currentIndex());
        const ParamObject params{.comp = page.company.get_validvalue(),
                                 .begReference = page.owners.from.get_validvalue(),
                                 .endReference = page.owners.to.get_validvalue(),
                                 .begDate = page.quarter.from.get_value(),
                                 .endDate = page.quarter.to.get_value()};
        // Without an account the query is skipped and an empty cursor stands in for it, so a
        // missing account and a lack of withholding end in the same message.
        const Cursor withheld = page.glnum.isEmpty() ? Cursor() : customers_.get_Tax_Report(params, page.glnum);
        if (withheld.empty()) return dialogs().inform(cNothingToPrintMessage);
        // "Owner" picks oktaxown and any other value picks oktaxco, so this text has to match the
        // choice list in StateTaxPage letter for letter.
        const auto print = page.reportType.get_value() == "Owner" ? oktaxown : oktaxco;
        print(oprint, {page.kind, params, page.reportDate.get_value()}, withheld);
        noPagesOldPrintToNewPrint(oprint, *this, mode);
    }

    Customers& customers_ = addBizObj<Customers>();
    // Must be declared before pages_, whose initialisers add their tabs to it.
    pgf& tabs_ = body().pages();
    std::array<StateTaxPage, 4> pages_{{
        {tabs_.page("OK Non-Resident Tax"), StateTax::Oklahoma},
        {tabs_.page("OK Non-Resident Pass Through Entity Tax"), StateTax::OklahomaPassThrough},
        {tabs_.page("NM Non-Resident Tax"), StateTax::NewMexico},
        {tabs_.page("Other States"), StateTax::Other},
    }};
};

const FormClass<jib_reports_taxwithhold> taxWithhold{"jib_reports_taxwithhold"};
const FormClass<jib_reports_mincheckdetail> minCheckDetail{"jib_reports_mincheckdetail"};
const FormClass<report_pcoksttax> stateTax{"report_pcoksttax"};

}  // namespace
}  // namespace talvo
