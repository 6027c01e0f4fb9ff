// Dialogs that other forms open by name for one answer.
#include "ui/screen.h"

namespace talvo {
namespace {

/// Answers the margin in inches, or nothing.
class getmargin : public frm_dialog {
public:
    explicit getmargin(const Decimal& current) : frm_dialog({.caption = "Set Margin"})
    {
        bClosable = false;
        margin_.canBeNegative(false).set_value(current);
        body().beside().note("in");
        body().note("(Default usually is: 0.250 in)");
    }

private:
    bool onOk() override
    {
        vRetVal = margin_.get_value();
        return true;
    }

    txtnumeric& margin_ = body().add<txtnumeric>("Enter new left margin width:", "9.999");
};

/// Answers the company's number, or "X".
class get_company : public frm_dialog {
public:
    get_company() : frm_dialog({.caption = "Select Company"}) { vRetVal = QString("X"); }

private:
    bool onOk() override
    {
        vRetVal = company_.get_validvalue();
        return true;
    }

    lookup::company& company_ = body().add<lookup::company>().remembered();
};

const FormClass<getmargin, Decimal> margin{"getmargin"};
const FormClass<get_company> company{"get_company"};

}  // namespace
}  // namespace talvo
