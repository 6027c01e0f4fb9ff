// Division order letters: the ten texts that every letter prints, the letters of chosen owners and units, and the
// letter's layout opened in the editor that the settings name.
#include "books/masters/division_orders.h"
#include "catalogue/divord.h"
#include "catalogue/doi.h"
#include "output/report/layout_file.h"
#include "outside/installation.h"
#include "outside/launchers.h"
#include "screens/file/settings_dialog.h"
#include "ui/printing/report_pipeline.h"

namespace talvo {
namespace {

class divord_edit : public settings_dialog {
public:
    divord_edit() : settings_dialog("Division Order Texts", divord::table)
    {
        Panel& texts = body().section("Printed on every division order letter");
        for (int place = 1; place <= 10; ++place) texts.add<txt>(QString("Text %1").arg(place), divord::field[place]);
        body().button("Advanced...", [] { oTaskManager().loadForm("divord_edit_advanced", FormType::Modal); });
    }
};

class divord_print : public frm_dialog {
public:
    divord_print() : frm_dialog({.caption = "Print - Division Order Letters", .area = Area::JIB})
    {
        cmdOk.caption("Print");
    }

private:
    bool onOk() override
    {
        const Condition chosen = doi::comp == company_.get_validvalue() &&
                                 within(doi::owner, owners_.from.get_validvalue(), owners_.to.get_validvalue()) &&
                                 within(doi::lnumber, units_.from.get_validvalue(), units_.to.get_validvalue());
        Cursor letters = divisionOrderRows(session(), chosen);
        if (letters.empty()) {
            dialogs().inform("No interests match these choices.");
            return false;
        }
        previewReport(
            Report::of(session().workplace(), divisionOrderLayout, std::move(letters), divisionOrderTexts(session())),
            this);
        get_controlsState();
        return false;
    }

    lookup::company& company_ = body().add<lookup::company>().remembered();
    Range<lookup::owner> owners_ = body().range<lookup::owner>("Owner");
    Range<lookup::unit> units_ = body().range<lookup::unit>("Unit");
};

/// The letter's layout, in the installation's own copy, which later letters use.
class divord_edit_advanced : public frm {
public:
    divord_edit_advanced() : frm({.caption = "Division Order Layout", .modal = true})
    {
        body().note("The letter's layout opens in the editor that talvo.conf names as layout_editor. The changes "
                    "are kept as this installation's own layout, which every later letter uses.");
        addButton("Edit Report", [] {
            const QString programs = oApp().cProgramDirectory();
            viewWith(oApp().dialogs(), Installation(programs).value("layout_editor"),
                     ownLayoutCopy(programs, divisionOrderLayout));
        });
        addCloseButton();
    }
};

const FormClass<divord_edit> edit{"divord_edit"};
const FormClass<divord_print> print{"divord_print"};
const FormClass<divord_edit_advanced> advanced{"divord_edit_advanced"};

}  // namespace
}  // namespace talvo
