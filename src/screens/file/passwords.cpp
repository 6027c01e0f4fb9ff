// Asking for an area's password, and setting one.
#include "ui/app/secure_manager.h"
#include "ui/screen.h"

namespace talvo {
namespace {

constexpr int entryLength = 15;

// Asks for one area's password. A wrong entry is cleared and asked for again, and vRetVal carries
// the outcome to whoever opened the dialog.
class passwordcheck : public frm_dialog {
public:
    explicit passwordcheck(Area area) : frm_dialog({.caption = "Password - " + areaName(area)}), area_(area) {}

private:
    bool onOk() override
    {
        const bool granted = oSecureManager().checkPassword(area_, password_.get_value());
        vRetVal = granted;
        if (granted) return true;
        dialogs().stop("Incorrect password.");
        password_.clear();
        password_.mySetFocus();
        return false;
    }

    Area area_;
    txt& password_ = body().add<txt>("Password", entryLength).secret();
};

// Area::None is left out, as passwordchange uses it for "nothing chosen yet".
Choices areas()
{
    Choices choices;
    for (const Area area : {Area::Login, Area::MasterFiles, Area::AP, Area::AR, Area::JIB, Area::Payroll, Area::Tools})
        choices.emplace_back(area, areaName(area));
    return choices;
}

// Each step opens the next: choosing an area resets the entries, a correct old password unlocks
// the new ones, and a change of the retyped one enables OK.
class passwordchange : public frm_dialog {
public:
    passwordchange() : frm_dialog({.caption = "Change Password"})
    {
        type_.clear();
        type_.optional().onChange([this] { beginArea(); });
        old_.onValid([this] { return checkOld(); });
        new_.onValid([this] { return checkLength(); });
        retyped_.onValid([this] { return checkRetyped(); }).onChange([this] { cmdOk.enableIt(true); });
        body().note(
            QString("Up to %1 characters. Leave both empty for no password.").arg(SecureManager::longestPassword));
        cmdCancel.onClick([this] {
            dialogs().warn("Password is unchanged.");
            close();
        });
        unlock(false);
    }

private:
    Area chosen() const { return static_cast<Area>(type_.value().integer()); }

    /// What was typed for one area says nothing about another.
    void beginArea()
    {
        // std::exchange() returns the area held before, so choosing the same area again leaves the
        // typed entries alone. Below this line area_ is already the new one.
        if (std::exchange(area_, chosen()) == chosen()) return;
        for (txt* entry : {&old_, &new_, &retyped_}) entry->clear();
        const bool secure = oSecureManager().isSecure(area_);
        // An area without a password has no old one to ask for, so its new entries are unlocked at
        // once.
        old_.setVisible(secure);
        unlock(!secure);
    }

    void unlock(bool unlocked)
    {
        new_.enableIt(unlocked);
        retyped_.enableIt(unlocked);
        // OK goes off in both cases, so a change of area or a new check of the old password calls
        // for retyping again.
        cmdOk.enableIt(false);
    }

    bool checkOld()
    {
        // Without an area there is nothing to compare with, so the entry passes but unlocks
        // nothing.
        if (area_ == Area::None) {
            dialogs().inform("You must select a Password Type.");
            return true;
        }
        const bool matches = oSecureManager().checkPassword(area_, old_.get_value());
        unlock(matches);
        if (!matches) dialogs().stop("Incorrect Password for " + areaName(area_));
        return matches;
    }

    bool checkLength()
    {
        if (new_.get_value().trimmed().size() <= SecureManager::longestPassword) return true;
        dialogs().stop(QString("A password can have at most %1 characters.").arg(SecureManager::longestPassword));
        return false;
    }

    bool checkRetyped()
    {
        // Blanks around either entry are ignored, and two empty entries match, as an area without
        // a password needs.
        if (retyped_.get_value().trimmed() == new_.get_value().trimmed()) return true;
        dialogs().stop("Passwords don't match, try again.");
        return false;
    }

    bool onOk() override
    {
        // The first entry may have been changed since it was retyped.
        if (!checkRetyped()) return false;
        oSecureManager().savePassword(area_, new_.get_value());
        dialogs().inform("Password for " + areaName(area_) + " has been changed.");
        return true;
    }

    // The area that the typed entries belong to. It lags behind chosen() until beginArea() has
    // run.
    Area area_ = Area::None;
    cbo& type_ = body().add<cbo>("Password Type", areas());
    txt& old_ = body().add<txt>("Old Password", entryLength).secret();
    txt& new_ = body().add<txt>("New Password", entryLength).secret();
    txt& retyped_ = body().add<txt>("Re-Type Password", entryLength).secret();
};

const FormClass<passwordcheck, Area> check{"passwordcheck"};
// The File menu's Password Setup entry names this same string, so the two must change together.
const FormClass<passwordchange> change{"passwordchange"};

}  // namespace
}  // namespace talvo
