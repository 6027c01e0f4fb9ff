// The base of the screens that list open invoices, show what a run would do to each, and post it when it is saved.
#pragma once

#include "books/mods/m_invoice_ar.h"
#include "ui/templates/invoice_list.h"

namespace talvo {

class invoice_run : public invoice_list {
public:
    /// `unsaved` is the question for closing with a run that is shown and not saved.
    invoice_run(const QString& caption, const QString& invoicePrompt, QString unsaved);

protected:
    /// Tests the entries and posts the run. False when nothing was posted, and the user knows why.
    virtual bool charge() = 0;

    InvoiceAR& invoices() const { return dynamic_cast<InvoiceAR&>(*oBizObj); }
    /// Refuses an empty one.
    bool hasAccount(lookup::gl& account) const;
    /// Warns, and answers false.
    bool refuse(Control& field, const QString& text) const;
    /// Shows the list as it has been worked out, and lets it be saved.
    void showRun();
    /// Says `done` and puts the list away; or, if it was not `posted`, says that the list is out of date.
    bool finishRun(bool posted, const QString& done);

    void onAfterGetViews(bool hasData) override;

    lookup::owner& owner_ = filter().exact<lookup::owner>(tran::reference);
    bool isPostSaved_ = true;

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAR>(); }
    bool onBeforeClose() override;

    QString unsaved_;
};

}  // namespace talvo
