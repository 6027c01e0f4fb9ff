// Help > About.
#include "outside/installation.h"
#include "ui/app/banner.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Shows the build, both directories and the texts that the installation supplies, all read when
// the window is created.
class app_about : public frm {
public:
    app_about() : frm({.caption = "About Veldmarsh's Talvo", .modal = true})
    {
        bClosable = false;
        const Installation installation(oApp().cProgramDirectory());
        // Trimming drops the four separating spaces when either the web site or the email address
        // is missing.
        body().place(
            new Banner((installation.value("web_site") + "    " + installation.value("support_email")).trimmed()));
        body().heading("Talvo (Build " + QCoreApplication::applicationVersion() + ")");
        body().note("Program Directory: " + oApp().cProgramDirectory());
        body().note("Data Directory: " + oApp().cDataDirectory());
        // An installation without a notice gets no blank line.
        if (const QString notice = installation.value("legal_notice"); !notice.isEmpty()) body().note(notice);
        addCloseButton("OK");
    }
};

const FormClass<app_about> about{"app_about"};

}  // namespace
}  // namespace talvo
