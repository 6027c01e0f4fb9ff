// Tools, Data Tools, Data Helpers: the one-time repairs, each behind its backup question.
#include "books/upkeep/repairs/data_helpers.h"
#include "ui/app/main_window.h"
#include "ui/screen.h"

#include <QFileDialog>

namespace talvo {
namespace {

DataHelpers helpers()
{
    DataHelpers helpers(oApp().session());
    helpers.chooseCompany = []() -> std::optional<QString> {
        const std::optional<QString> company = oTaskManager().loadFormClassRetVal<QString>("get_company");
        return company && *company != "X" ? company : std::nullopt;
    };
    // The conversion leaves its archive of the earlier edition's tables in the books' folder.
    helpers.chooseArchive = [](const QString& folder) -> std::optional<QString> {
        const QString chosen = QFileDialog::getOpenFileName(dialogOwner(), "Open", folder, "Zip archives (*.zip)");
        return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
    };
    return helpers;
}

const NamedCommand commands[] = {
    {"TRAN_DESC_FIX", [] { helpers().TRAN_DESC_FIX(); }},
    {"FIX_6181", [] { helpers().FIX_6181(); }},
    {"FIX_6842", [] { helpers().FIX_6842(); }},
    {"FIX_6369", [] { helpers().FIX_6369(); }},
    {"FIX_ApBank", [] { helpers().Fix_ApBank(); }},
    {"FIX_6363", [] { helpers().FIX_6363(); }},
    {"FIX_6395", [] { helpers().FIX_6395(); }},
    {"FIX_6465", [] { helpers().FIX_6465(); }},
    {"FIX_NegRev", [] { helpers().FIX_NegRev(); }},
    {"FIX_6510", [] { helpers().FIX_6510(); }},
    {"FIX_07_UpdDateTo_08", [] { helpers().FIX_07_UpdDateTo_08(); }},
    {"FIX_LeftOutRevenue", [] { helpers().FIX_LeftOutRevenue(); }},
    {"FIX_6510b", [] { helpers().FIX_6510b(); }},
};

/// The date and the kind of the last statement update that the earlier edition made.
class data_convert_helper_jibhist : public frm_dialog {
public:
    data_convert_helper_jibhist() : frm_dialog({.caption = "JIBHIST Helper", .area = Area::Tools}) {}

private:
    bool onOk() override
    {
        static const QString kinds[] = {"R", "E", "B"};
        helpers().FIX_6242(date_.get_value(), kinds[std::clamp(kind_.get_value(), 1, 3) - 1]);
        return true;
    }

    date_calendar& date_ =
        body().add<date_calendar>("Tran Date used for last Orvantis Edition update of Operating Statements").flagged();
    opt& kind_ = body()
                     .add<opt>("Type used for last Orvantis Edition update of Operating Statements")
                     .options({"Revenue", "Expense", "Both"}, Qt::Horizontal)
                     .initially(3);
};

const FormClass<data_convert_helper_jibhist> jibhist{"data_convert_helper_jibhist"};

}  // namespace
}  // namespace talvo
