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

/// `text` as an error window shows it: the first lines, as many as a person reads in a window and at most 64 KB of
/// them, and then a line telling how much was left out and that Print gives all of it. The service's words are kept
/// as they are; a log of tens of megabytes, which a reply may carry, never fills the window.
QString shownInWindow(const QString& text);

/// The text of a refused confirmation or decline, ending in the service's detail ("NO DETAIL" when it gave none).
QString confirmErrorText(const QString& code, const QString& detail = {});

}  // namespace talvo
