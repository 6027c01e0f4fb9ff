// The merges of a mobile copy of the books into the master copy. No menu offers them; they are opened by name.
#include "books/upkeep/mobile_merge.h"
#include "outside/installation.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class mobile_merge : public frm_dialog {
protected:
    explicit mobile_merge(const QString& caption, std::function<bool(MobileMerge&)> merge)
        : frm_dialog({.caption = caption, .area = Area::Tools}), merge_(std::move(merge))
    {
        const Installation settings(oApp().cProgramDirectory());
        master_ = settings.value("mobile_master_folder").trimmed();
        mobile_ = settings.value("mobile_copy_folder").trimmed();
        body().add<txtlabel>("Master books").initially(master_);
        body().add<txtlabel>("Mobile copy").initially(mobile_);
    }

private:
    bool onOk() override
    {
        const Installation settings(oApp().cProgramDirectory());
        settings.required("mobile_master_folder");
        settings.required("mobile_copy_folder");
        oApp().session().closeTables();
        MobileMerge merging(session().workplace(), master_, mobile_);
        // A copy that cannot be merged has been told of, and nothing of it written.
        if (!merge_(merging)) return false;
        dialogs().inform("The mobile copy has been merged.");
        return true;
    }

    std::function<bool(MobileMerge&)> merge_;
    QString master_;
    QString mobile_;
};

class sync_maint : public mobile_merge {
public:
    sync_maint() : mobile_merge("Merge Mobile Vendors", [](MobileMerge& merging) { return merging.syncMaint(); }) {}
};

class sync_tran : public mobile_merge {
public:
    sync_tran() : mobile_merge("Merge Mobile Transactions", [](MobileMerge& merging) { return merging.syncTran(); }) {}
};

const FormClass<sync_maint> vendors{"sync_maint"};
const FormClass<sync_tran> postings{"sync_tran"};

}  // namespace
}  // namespace talvo
