// The requests for the reports on wells and master units.
#include "books/financials/well_reports.h"

#include "base/dates.h"
#include "books/ledger/listings.h"
#include "catalogue/accounts.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "screens/financials/financial_report.h"
#include "ui/printing/posting_faults.h"

namespace talvo {
namespace {

// Costs up to an ending date, for a range of G/L groups and, if wanted, one unit. The field
// initializers run before the constructor body, so the unit and the groups are added to the page
// ahead of the ending date.
class fin_wellcost : public financial_report {
public:
    fin_wellcost() : financial_report({.caption = "Print - Well Budget/Cost Report", .layout = "WellCost.frx"})
    {
        addEndingDate();
        endGroup_.initially(account::lastExpenseGroup);
    }

private:
    Cursor gather(ReportManager&) override
    {
        ParamObject asked = params();
        asked.date = asked.endDate;
        // The single unit serves as both ends of the range; left blank, it leaves both ends empty.
        asked.begUnit = asked.endUnit = unit_.get_validvalue();
        // A group is the leading part of an account number: groups 74 to 76 become accounts 74000
        // to 76999.
        asked.begGL = QString::number(begGroup_.get_value()) + "000";
        asked.endGL = QString::number(endGroup_.get_value()) + "999";
        return getReport_WellCost(session(), asked);
    }

    spn& addGroup(const QString& label)
    {
        return page().add<spn>(label, account::firstExpenseGroup, account::lastExpenseGroup).remembered();
    }

    lookup::unit& unit_ = page().add<lookup::unit>().optional().remembered();
    spn& begGroup_ = addGroup("Beginning G/L Group");
    spn& endGroup_ = addGroup("Ending G/L Group");
};

// Takes a first month instead of a period, so begDate_ and endDate_ stay null here and the base
// class skips its checks on them.
class fin_afemonth : public financial_report {
public:
    fin_afemonth() : financial_report({.caption = "Print - Well Analysis Report"})
    {
        // With a working date in June 2024 this proposes June 2023, so that the thirteenth month
        // is the current one.
        firstMonth_.initially(getBegMonth(today()).addYears(-1));
        addLayouts({{"Thirteen Months", "AfeMonth"}, {"Twelve Months", "AfeMonth12"}, {"Summary", "AfeMonthSumm"}});
        legal_ = &page().add<chk>("Legal Paper (8.5 x 14)").remembered();
    }

private:
    bool onBeforeReportIt() override
    {
        // The base check comes first and stops the rest when it fails, so one attempt brings up
        // one message at most.
        return financial_report::onBeforeReportIt() &&
               (firstMonth_.get_value().isValid() || refuse(firstMonth_, "Enter a date in the first month."));
    }

    Cursor gather(ReportManager& variables) override
    {
        // The user may enter any day of the month; the months are counted from its first day.
        const QDate first = getBegMonth(firstMonth_.get_value());
        // Sets head0 to head12, thirteen headings whichever layout is chosen: from June 2023 they
        // run from "Jun 2023" to "Jun 2024".
        for (int month = 0; month <= 12; ++month)
            variables.set(QString("head%1").arg(month), QLocale::c().toString(first.addMonths(month), u"MMM yyyy"));
        // Must be decided before the next line, which may change the name that is compared here.
        const bool summary = cReportName == "AfeMonthSumm.frx";
        // "AfeMonth.frx" becomes "AfeMonth8x14.frx", but "AfeMonth12.frx" becomes
        // "AfeMonth12_8x14.frx", where the underscore keeps the two numbers apart. The base
        // onBeforeReportIt sets the plain name again from the choice of layout.
        if (legal_->get_value()) cReportName.replace(".frx", cReportName.contains("12") ? "_8x14.frx" : "8x14.frx");

        ParamObject asked = params();
        // The first day of the thirteenth month: June 1, 2024 for a first month of June 2023.
        asked.date = first.addYears(1);
        asked.begUnit = units_.from.get_validvalue();
        asked.endUnit = units_.to.get_validvalue();
        return getReport_AfeMonth(session(), asked, summary);
    }

    Range<lookup::unit> units_ = filter().range<lookup::unit>("Unit", tran::lease);
    date_calendar& firstMonth_ = page().add<date_calendar>("First Month");
    chk* legal_;
};

// Common part of the two P&L requests by working and company interest. A derived class calls
// addOptions in its constructor, and its gather passes its own choice of units to profitAndLoss.
class well_pl : public financial_report {
protected:
    explicit well_pl(const QString& caption) : financial_report({.caption = caption})
    {
        bModal = false;
        addPeriod();
    }

    // Called by the derived constructors and not by this one, so that these fields follow those
    // that the derived class adds in its initializers. profitAndLoss reads both charge fields
    // unchecked, so a derived class cannot leave this call out.
    void addOptions()
    {
        begCharges_ = &page().add<txt>("Company Charges from G/L").picture("99999").initially("74171").remembered();
        endCharges_ = &page().add<txt>("Company Charges to G/L").picture("99999").initially("74189").remembered();
        addLayouts({{"Working Interest", "AfePL_WorkInt"},
                    {"Working Interest Summary", "AfePL_WorkInt_Sum"},
                    {"Company Interest", "AfePL_CoInt"},
                    {"Company Interest Summary", "AfePL_CoInt_Sum"}});
    }

    Cursor profitAndLoss(UnitParamObject units, WellPLOptions options, ReportManager& variables)
    {
        ParamObject asked = params();
        asked.begGL = begCharges_->get_value();
        asked.endGL = endCharges_->get_value();
        asked.begUnit = units.begUnit;
        asked.endUnit = units.endUnit;
        // The company comes from the page, so callers leave it out of units.
        units.comp = asked.comp;
        // The layout's name decides which interest is reckoned: "AfePL_CoInt_Sum.frx" gives true,
        // "AfePL_WorkInt.frx" false. A new layout has to keep to this naming.
        options.companyInterest = cReportName.contains("CoInt");
        // The layout is told level 0 for a master unit run, whatever level the options carry.
        variables.set("Level", options.isMaster ? 0 : static_cast<int>(options.level));
        return afterFaults(getReport_Well_PL(session(), asked, units, options), this);
    }

private:
    txt* begCharges_ = nullptr;
    txt* endCharges_ = nullptr;
};

class fin_afesumst : public well_pl {
public:
    fin_afesumst() : well_pl("Print  Well P & L (Working & Company Int.)") { addOptions(); }

private:
    Cursor gather(ReportManager& variables) override
    {
        return profitAndLoss({.begUnit = units_.from.get_validvalue(),
                              .endUnit = units_.to.get_validvalue(),
                              .masUnit = masterUnit_.get_validvalue(),
                              .lease = lease_.get_value(),
                              .prosp = prospect_.get_value()},
                             {.level = static_cast<WellPLOptions::Level>(level_.get_value() - 1)}, variables);
    }

    Range<lookup::unit> units_ = filter().range<lookup::unit>("Unit", unit::number);
    lookup::masterunit& masterUnit_ = filter().exact<lookup::masterunit>("Master Unit", unit::masunit);
    txt& lease_ = filter().exact<txt>("Lease", unit::lease);
    txt& prospect_ = filter().exact<txt>("Prospect", unit::prosp);
    // The captions must stay in the order of WellPLOptions::Level, because gather subtracts 1 from
    // the choice and casts it: "Lease", the third, becomes 2.
    opt& level_ =
        page().add<opt>("Total By").options({"Unit", "Master Unit", "Lease", "Prospect"}, Qt::Horizontal).remembered();
};

// The same report for one master unit, which must be chosen; the range of units stays empty.
class fin_afesumst_master : public well_pl {
public:
    fin_afesumst_master() : well_pl("Print  Master Unit P & L (Working & Company Int.)") { addOptions(); }

private:
    bool onBeforeReportIt() override
    {
        return well_pl::onBeforeReportIt() &&
               (!masterUnit_.get_validvalue().isEmpty() || refuse(masterUnit_, "Choose a master unit."));
    }

    Cursor gather(ReportManager& variables) override
    {
        return profitAndLoss({.masUnit = masterUnit_.get_validvalue()},
                             {.isMaster = true, .level = WellPLOptions::Level::MasterUnit}, variables);
    }

    lookup::masterunit& masterUnit_ = filter().exact<lookup::masterunit>("Master Unit", unit::masunit);
};

// Five reports by master unit behind one request. The chosen type decides the layout, whether an
// owner is required and whether the unit filter applies.
class fin_welldevelopment : public financial_report {
public:
    fin_welldevelopment() : financial_report({.caption = "Print - Well Development Report"})
    {
        addPeriod();
        Panel& groups = page().section("G/L Groups").row();
        // The loop runs to one group past lastExpenseGroup, so there is one box more than there
        // are expense groups.
        for (int group = account::firstExpenseGroup; group <= account::lastExpenseGroup + 1; ++group)
            groups_[group] = &groups.add<chk>(QString::number(group), true).remembered();
        // In the order of `MasterUnitReport`.
        type_ = &addLayouts({{"Development", "WellDev"},
                             {"Maintenance", "WellDev_Maint"},
                             {"Operating", "WellDev_Oper"},
                             {"Revenue", "WellDev_Rev"},
                             {"Admin", "WellDev_Admin"}});
        owner_ = &page().add<lookup::owner>("Owner, for Revenue").optional().remembered();
    }

private:
    // The choice is cast as it stands, without subtracting 1, so the first caption answers to the
    // enumerator with the value 1.
    MasterUnitReport type() const { return static_cast<MasterUnitReport>(type_->get_value()); }

    bool onBeforeReportIt() override
    {
        if (!financial_report::onBeforeReportIt()) return false;
        // An owner is demanded for Revenue only; for the other types the field may stay blank.
        return type() != MasterUnitReport::Revenue || !owner_->get_validvalue().isEmpty() ||
               refuse(*owner_, "Choose the owner whose revenue is to be shown.");
    }

    QString reportConditions() override
    {
        // Admin ignores the unit filter in gather, so the report must not print that filter as a
        // condition.
        return type() == MasterUnitReport::Admin ? QString() : financial_report::reportConditions();
    }

    Cursor gather(ReportManager&) override
    {
        const ParamObject asked = params();
        MasterUnitParams chosen{.comp = asked.comp, .endDate = asked.endDate, .owner = owner_->get_validvalue()};
        for (const auto& [group, box] : groups_) {
            // Passes the ticked groups in ascending order, as the map is sorted by group. With no
            // box ticked the list is empty.
            if (box->get_value()) chosen.groups.push_back(group);
        }
        // Administrative expenses belong to no unit.
        const Condition units = type() == MasterUnitReport::Admin ? Condition() : filter().createExpr();
        return getReport_TranByMasterUnit(session(), asked.buildWhere() && units, chosen, type());
    }

    Range<lookup::unit> units_ = filter().range<lookup::unit>("Unit", tran::lease);
    std::map<int, chk*> groups_;
    // Pointers, because the constructor body creates these fields after the period and the group
    // boxes.
    opt* type_;
    lookup::owner* owner_;
};

// These names are the ones that the Financials menu opens the forms by.
const FormClass<fin_wellcost> costForm{"fin_wellcost"};
const FormClass<fin_afemonth> analysisForm{"fin_afemonth"};
const FormClass<fin_afesumst> wellForm{"fin_afesumst"};
const FormClass<fin_afesumst_master> masterUnitForm{"fin_afesumst_master"};
const FormClass<fin_welldevelopment> developmentForm{"fin_welldevelopment"};

}  // namespace
}  // namespace talvo
