// The template of the lists of recurrent entries, in which they are ticked and appended to the ledger, edited, deleted
// and printed. A screen adds its filter fields and its columns after "Append", and answers `onGetReportCursor`.
#pragma once

#include "books/ledger/invoice.h"
#include "ui/app/form_registry.h"
#include "ui/controls/date_calendar.h"
#include "ui/templates/invoice_list.h"

namespace talvo {

class recurrent_list : public invoice_list {
public:
    struct Wording {
        QString section;
        QString noneSelected;
        QString question;  ///< With "%1" for the number of entries.
        QString noneAppended;
        QString complete;
    };

    /// `editor` names the `invoice_edit` dialog of one entry.
    recurrent_list(const FormOptions& options, QString editor, Wording wording);

    void edit() override;
    void deleteRecord() override;

protected:
    virtual bool isDoubleAppend(int invId, QDate date) = 0;
    /// Posts the entry of that row of the list. False when the user passed it over.
    virtual bool appendEntry(const Record& entry, QDate date) = 0;
    /// What the editor is opened with.
    virtual FormParams editorParams(const Record& entry) const { return {entry}; }
    /// The entry was saved, and is loaded in the master: bring its row up to date.
    virtual void showEdited(Record& entry) = 0;
    void onAfterGetViews(bool hasData) override;

    /// For a screen's own choices, between the date and "Select All".
    Panel& appendOptions() const { return appendOptions_; }

private:
    b_Invoice& entries() const { return dynamic_cast<b_Invoice&>(*oBizObj); }
    void toggleAppend(bool ticked);
    void tickAll();
    void append();

    QString editor_;
    Wording wording_;
    Panel& appending_ = page().section(wording_.section).row();
    date_calendar& tranDate_ = appending_.add<date_calendar>("Transaction Date");
    Panel& appendOptions_ = appending_.row();
    chk& selectAll_ = appending_.add<chk>("Select All").readOnly();
    bool wereAllTicked_ = false;
};

}  // namespace talvo
