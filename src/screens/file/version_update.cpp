// File > WWW Update.
#include "catalogue/wwwdata.h"
#include "outside/installation.h"
#include "screens/file/version_manager.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class wwwsettings : public frm_dialog {
public:
    wwwsettings() : frm_dialog({.caption = "WWW Update Setup"})
    {
        for (txt* field : {&path_, &file_, &connect_})
            field->editor()->setMinimumWidth(fontMetrics().averageCharWidth() * 75);
    }

private:
    bool onOk() override
    {
        const VersionManager::WwwData typed{path_.get_value().trimmed(), file_.get_value().trimmed(),
                                            connect_.get_value().trimmed()};
        if (typed != stored_ && dialogs().ask("Are you sure, you want to save these changes?"))
            versions_.saveWwwData(typed);
        return true;
    }

    VersionManager versions_{oApp().workplace()};
    const VersionManager::WwwData stored_ = versions_.getWwwData();
    Panel& server_ = body().section("WWW Update Server Settings - Do not edit!");
    txt& path_ = server_.add<txt>("Version Info Path").like(wwwdata::ver_path).initially(stored_.cVersionInfoPath);
    txt& file_ =
        server_.add<txt>("Version Info Filename").like(wwwdata::ver_file).initially(stored_.cVersionInfoFileName);
    txt& connect_ = server_.add<txt>("Connect").like(wwwdata::con_test).initially(stored_.cConnectTest);
};

class version_update : public frm {
public:
    version_update() : frm({.caption = "Update Check", .modal = true})
    {
        const QString site = Installation(oApp().cProgramDirectory()).value("web_site");
        body().note("Use your Internet connection to check Veldmarsh Systems, Inc. website " +
                    (site.isEmpty() ? "" : "(" + site + ") ") + "for new updates and patches.");
        chk& automatic = body().add<chk>("Automatically check each time the program starts", versions_.get_AutoCheck());
        automatic.onChange([this, &automatic] { versions_.set_AutoCheck(automatic.get_value()); });
        leftButtons().button("Settings", [] { oTaskManager().loadForm("wwwsettings", FormType::Modal); });
        addButton("Check Now", [this] { versions_.checkForUpdates(); });
        addCloseButton("Cancel");
    }

private:
    VersionManager versions_{oApp().workplace()};
};

const FormClass<wwwsettings> settings{"wwwsettings"};
const FormClass<version_update> update{"version_update"};

}  // namespace
}  // namespace talvo
