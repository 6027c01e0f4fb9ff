// Mail Server Response: what went wrong with a mailing of statements, and what may help.
#include "ui/screen.h"

namespace talvo {
namespace {

class jib_email_response : public frm {
public:
    jib_email_response(const QString& error, const QString& solution)
        : frm({.caption = "Mail Server Response", .modal = true})
    {
        body().heading("There has been a problem sending email.");
        addText("The following error was returned:", error);
        addText("Recommended Solution:", solution);
        addCloseButton();
    }

private:
    void addText(const QString& title, const QString& text)
    {
        QLabel& label = body().section(title).note(isBlank(text) ? "UNKNOWN" : text);
        label.setTextFormat(Qt::PlainText);
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
};

const FormClass<jib_email_response, QString, QString> form{"jib_email_response"};

}  // namespace
}  // namespace talvo
