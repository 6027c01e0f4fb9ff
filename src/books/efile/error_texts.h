// What the service's error codes mean to the user, in the words the error windows show.
#pragma once

#include <QString>

namespace talvo {

struct TransmitErrorText {
    QString heading;
    QString label;  ///< Above the text: "Action to Correct Error:" or "Error Log:".
    QString text;   ///< The code's own text, a blank line and the service's validation log.
};
/// `code` as the reply holds it, `validation` the service's log, whose payees each begin a line.
TransmitErrorText transmitErrorText(const QString& code, const QString& validation);

/// The text of a refused confirmation or decline, ending in the service's detail ("NO DETAIL" when it gave none).
QString confirmErrorText(const QString& code, const QString& detail = {});

}  // namespace talvo
