// The request for a report on the interests of one company, in a range of units and of owners.
#pragma once

#include "catalogue/doi.h"
#include "data/param_object.h"
#include "ui/screen.h"

namespace talvo {

class interest_report : public app_frm_data_print {
protected:
    explicit interest_report(const QString& caption, const QString& layout = {})
        : app_frm_data_print({.caption = caption, .area = Area::JIB, .layout = layout})
    {
    }

    /// As of today.
    ParamObject ranges()
    {
        return {.comp = company_.get_validvalue(),
                .date = today(),
                .begReference = owners_.from.get_validvalue(),
                .endReference = owners_.to.get_validvalue(),
                .begUnit = units_.from.get_validvalue(),
                .endUnit = units_.to.get_validvalue(),
                .where = filter().createExpr()};
    }

private:
    lookup::company& company_ = filter().exact<lookup::company>(doi::comp);
    Range<lookup::unit> units_ = filter().range<lookup::unit>("Unit Number", doi::lnumber);
    Range<lookup::owner> owners_ = filter().range<lookup::owner>("Owner", doi::owner);
};

}  // namespace talvo
