/*
 * Builds a modal dialog with one numeric field and returns the entry as an integer; the lambda
 * reads the field only after OK.
 */
#include "ui/forms/getchecknumber.h"

#include "ui/controls/numeric.h"
#include "ui/forms/frm_dialog.h"

namespace talvo {

std::optional<qint64> getCheckNumber()
{
    frm_dialog dialog({.caption = "Check Number"});
    dialog.bClosable = false;
    const auto& number =
        dialog.body().add<txtnumeric>("Enter Beginning Check Number", "9999999999").canBeNegative(false);
    return dialog.ask([&] { return number.get_value().toInt(); });
}

}  // namespace talvo
