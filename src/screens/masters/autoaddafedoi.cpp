// Offers to give a new unit its chart of accounts and its owners by copying them.
#include "books/mods/m_afe.h"
#include "books/mods/m_doi.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// The form has two halves, chart and owners, and each counts as done once it has been copied or
// its box is unticked. The form closes when both are done, and until then OK can be pressed again.
class autoaddafedoi : public frm_dialog {
public:
    autoaddafedoi(const QString& comp, const QString& unit) : frm_dialog({.caption = "Auto Add"}), new_{comp, unit}
    {
        intro_.heading("Each new Unit Must Have:");
        intro_.note("1)  A Chart of Accounts for P&L's and Cost Reports, and");
        intro_.note("2)  A Set of DOI Owners to allocate Revenue and Expenses.");

        copyChart_.onChange([this] { enableChart(); });
        // A unit to copy from matters just when the kind is "U"; a copy from a company needs the
        // company alone.
        kind_.onChange([this] { chartUnit_.enableIt(isFromUnit()); });
        // The company picked for the chart is offered for the owners too, as both often come from
        // one place. An empty choice is passed over so that it does not wipe the owners' company.
        // The unit is told to follow after the new company is set, not before.
        chartCompany_.onChange([this] {
            if (chartCompany_.get_validvalue().isEmpty()) return;
            ownersCompany_.set_value(chartCompany_.value());
            ownersUnit_.followCompany();
        });
        copyOwners_.onChange([this] { enableOwners(); });
        chartUnit_.follow(chartCompany_);
        ownersUnit_.follow(ownersCompany_);
    }

private:
    bool isFromUnit() const { return kind_.get_value() == "U"; }

    void enableChart()
    {
        for (Control* field : std::initializer_list<Control*>{&kind_, &chartCompany_, &chartUnit_})
            field->enableIt(copyChart_.get_value());
    }

    void enableOwners()
    {
        for (Control* field :
             std::initializer_list<Control*>{&ownersCompany_, &ownersUnit_, &royalty_, &overriding_, &working_})
            field->enableIt(copyOwners_.get_value());
    }

    // The done flags stop a second OK from copying twice. Say the chart is copied but the owners
    // are refused: the form stays open, and the next OK skips the chart because chartDone_ is
    // already true. The owners' half is tried even when the chart's half has failed.
    bool onOk() override
    {
        chartDone_ = chartDone_ || !copyChart_.get_value() || copyAfeRecords();
        // The copy may have unticked its box, so the fields are brought into line with it again.
        enableChart();
        ownersDone_ = ownersDone_ || !copyOwners_.get_value() || copyDoiRecords();
        enableOwners();
        return chartDone_ && ownersDone_;
    }

    // Always returns false, so that a caller can show the reason and fail in a single statement.
    bool refuse(const QString& text, const QString& title = programTitle)
    {
        dialogs().show({.text = text, .icon = Icon::Warning, .title = title});
        return false;
    }

    // True means the chart was copied. False leaves this half open: after a refusal the box stays
    // ticked for another try, while a declined question unticks it.
    bool copyAfeRecords()
    {
        constexpr char title[] = "Veldmarsh";
        const UnitKey from{chartCompany_.get_validvalue(), chartUnit_.get_validvalue()};
        if (charts_.unitHasAFE(new_.comp, new_.number) &&
            !dialogs().ask(" A Chart of Accounts already Exists for New Unit.  Copy Anyway?")) {
            // With the box unticked, the next OK counts this half as done. The present OK still
            // returns false, so the user sees the changed form before it closes.
            copyChart_.set_value(false);
            return false;
        }
        if (isFromUnit() && (from.comp.isEmpty() || from.number.isEmpty())) {
            return refuse(
                "Copy Unit Chart of accounts was selected but\nyou need to select a company and unit to copy from.");
        }
        if (from.comp.isEmpty()) {
            return refuse(
                "Copy Company Chart of accounts was selected but\nyou need to select a company to copy from.");
        }
        // These calls take the new unit's number before its company, the reverse of unitHasAFE
        // above. All the arguments are strings, so a swap would compile.
        const int copied = isFromUnit() ? charts_.copySetOfAFEFromUnit(from.comp, from.number, new_.number, new_.comp)
                                        : charts_.copySetOfAFEFromComp(from.comp, new_.number, new_.comp);
        // A count of zero is treated as a failure, so the half stays open and another source can
        // be chosen.
        if (copied == 0) {
            return refuse(" No Unit chart of accounts were found to copy from unit " + from.number +
                              "\n               Please select either a different unit or Cancel.",
                          title);
        }
        dialogs().show({.text = "Copying the chart of accounts complete, Press Enter to continue...",
                        .icon = Icon::Information,
                        .title = title});
        copyChart_.set_value(false);
        return true;
    }

    // Works like copyAfeRecords, but checks the source first and asks about existing owners
    // afterwards.
    bool copyDoiRecords()
    {
        const UnitKey from{ownersCompany_.get_validvalue(), ownersUnit_.get_validvalue()};
        if (from.comp.isEmpty() || from.number.isEmpty()) {
            return refuse(
                "Copy a set of DOI owners was selected but you need to select a company and unit to copy from.");
        }
        if (interests_.unitHasOwners(new_.comp, new_.number) &&
            !dialogs().ask("New Unit already has DOI Owners in file.  Copy anyway?")) {
            copyOwners_.set_value(false);
            return false;
        }
        // Filled by position, so the order must remain royalty, overriding, working.
        const OwnerTypes types{royalty_.get_value(), overriding_.get_value(), working_.get_value()};
        // Zero also comes back when the source unit has owners but none of the ticked types, and
        // the user may then change the ticks as well as the unit.
        if (interests_.copySetOfDOIOwners(from, new_, types) == 0) {
            return refuse("No Doi Owners were found to copy from Unit " + from.number +
                          ". \nPlease either select another unit or Cancel.");
        }
        dialogs().inform("Copy of DOI Owners complete,  Press Enter to continue...");
        copyOwners_.set_value(false);
        return true;
    }

    // The unit being filled. It is fixed by the constructor's arguments and is the target of both
    // copies.
    UnitKey new_;
    AFE charts_{session()};
    DOI interests_{session()};
    bool chartDone_ = false;
    bool ownersDone_ = false;

    // The fields below are added as the members are initialised, so their declaration order is the
    // layout: introduction, chart, owners.
    Panel& intro_ = body().column();
    Panel& chart_ = body().section("Copy Unit Chart of Accounts");
    // Starts ticked, as does the owners' box, so pressing OK at once attempts both copies.
    chk& copyChart_ =
        chart_.row().add<chk>("Copy a Chart of Accounts for the New Unit from Another Unit or a Company.", true);
    txt& kind_ = chart_.add<txt1char>("Copy from A Unit or Company?", "UC").initially("U");
    [[maybe_unused]] QLabel& kinds_ = chart_.beside().note("(U/C)");
    lookup::company& chartCompany_ = chart_.add<lookup::company>().optional();
    lookup::unit& chartUnit_ = chart_.add<lookup::unit>();

    Panel& owners_ = body().section("Copy Set of DOI Owners");
    Panel& ownersChoice_ = owners_.row();
    chk& copyOwners_ = ownersChoice_.add<chk>("Copy a Set of DOI Owners from Another Unit.", true);
    [[maybe_unused]] QLabel& totals_ = ownersChoice_.note("(Owner Totals are not copied)");
    lookup::company& ownersCompany_ = owners_.add<lookup::company>().optional();
    lookup::unit& ownersUnit_ = owners_.add<lookup::unit>();
    chk& royalty_ = owners_.add<chk>("Copy ALL ROYALTY Owners", true);
    chk& overriding_ = owners_.add<chk>("Copy ALL OVERRIDE Owners", true);
    chk& working_ = owners_.add<chk>("Copy ALL WORKING INTEREST Owners", true);
};

// The two QString arguments are the company and number of the new unit, in that order.
const FormClass<autoaddafedoi, QString, QString> form{"autoaddafedoi"};

}  // namespace
}  // namespace talvo
