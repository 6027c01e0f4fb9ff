// The JIBHIST Helper: the update type of the owners' history rows of one update of converted books.
#include "books/upkeep/data_helpers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class data_convert_helper_jibhist : public frm_dialog {
public:
    data_convert_helper_jibhist() : frm_dialog({.caption = "JIBHIST Helper", .area = Area::Tools}) {}

private:
    bool onOk() override
    {
        static const char* const letters[] = {"R", "E", "B"};
        fix6242(session(), date_.get_value(), letters[std::clamp(type_.get_value(), 1, 3) - 1]);
        return true;
    }

    date_calendar& date_ =
        body().add<date_calendar>("Tran Date used for last Orvantis Edition update of Operating Statements").flagged();
    opt& type_ = body()
                     .add<opt>("Type used for last Orvantis Edition update of Operating Statements")
                     .options({"Revenue", "Expense", "Both"}, Qt::Horizontal)
                     .initially(3);
};

const FormClass<data_convert_helper_jibhist> form{"data_convert_helper_jibhist"};

}  // namespace
}  // namespace talvo
