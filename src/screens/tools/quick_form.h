// What the quick copy and delete forms share: OK checks the keys, asks, and then copies or deletes, and the form
// stays open for the next one.
#pragma once

#include "books/mods/m_afe.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_gl.h"
#include "ui/screen.h"

namespace talvo {

inline QString nameOf(const combox& lookup)
{
    return lookup.get_description().trimmed();
}

/// OK checks the keys, asks, and carries out; the form stays open for the next one.
class quick_form : public frm_dialog {
protected:
    explicit quick_form(const QString& caption) : frm_dialog({.caption = caption, .area = Area::Tools}) {}

    /// False when the user said No or a check refused, which has said why.
    virtual bool isWanted() = 0;
    virtual void carryOut() = 0;
    virtual QString notice() const { return "Working..."; }
    virtual Message completion() const { return {"Copy complete.", Icon::Information}; }

private:
    bool onOk() override
    {
        if (!isWanted()) return false;
        {
            const StatusScope working(session().progress(), {}, notice());
            carryOut();
        }
        dialogs().show(completion());
        return false;
    }
};

/// A company and one of its units. Either company field makes its company the one whose units are listed.
struct UnitFields {
    UnitFields(Panel& panel, const QString& companyLabel, const QString& side)
        : company(panel.add<lookup::company>(companyLabel).displayName("Company " + side)),
          unit(panel.add<lookup::unit>("Unit").displayName("Unit " + side))
    {
    }

    UnitKey key() const { return {company.get_validvalue(), unit.get_validvalue()}; }

    lookup::company& company;
    lookup::unit& unit;
};

}  // namespace talvo
