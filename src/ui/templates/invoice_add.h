// The template of the screens on which new documents are entered, one after the other.
//
// A screen attaches its business object in `onFormLoadBizObj`, declares its fields and answers `onHeading`. One that
// names a layout offers the posting register when it closes, and answers `onGetReportCursor`.
#pragma once

#include "ui/controls/choices.h"
#include "ui/templates/invoice_master.h"

namespace talvo {

class invoice_add : public invoice_master {
public:
    explicit invoice_add(const FormOptions& options);

    /// Asks about an unsaved document, then `onBeforeClose`, then offers the register.
    void close() override;

    /// Hidden on a screen without a layout.
    chk& printRegister;
    /// Both run `save`, which `bSaveAndClose` tells which it was.
    cmd& cmdSaveNew;
    cmd& cmdSaveClose;
    cmd& cmdClose;

protected:
    /// Starts the first document.
    void onAfterFormCreated() override { newInvoice(); }

private:
    void saveAndClose();
    void offerRegister();
};

}  // namespace talvo
