// A modal form with OK and Cancel. A small one needs no class of its own:
//
//     frm_dialog dialog({.caption = "Void Date"});
//     auto& date = dialog.body().add<date_calendar>("Date");
//     if (dialog.run()) voidOn(date.get_value());
#pragma once

#include "ui/forms/frm.h"

namespace talvo {

class frm_dialog : public frm {
public:
    explicit frm_dialog(const FormOptions& options = {});

    /// True when it was left by OK. Its fields can still be read.
    bool run();
    /// What `read` answers after OK; nothing after Cancel.
    template <class Read>
    auto ask(Read read) -> std::optional<decltype(read())>
    {
        if (!run()) return std::nullopt;
        return read();
    }

    cmd& cmdOk;
    cmd& cmdCancel;

protected:
    /// OK was pressed and the fields are valid. False keeps the dialog open. One that is opened by name sets `vRetVal`.
    virtual bool onOk() { return true; }

private:
    void ok();

    bool accepted_ = false;
};

}  // namespace talvo
