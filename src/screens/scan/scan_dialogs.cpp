// The two dialogs of the listings: the notes kept on a document, and the correction of its row in the index.
#include "books/mods/m_scanned.h"
#include "catalogue/scanned.h"
#include "ui/screen.h"
#include "ui/templates/file_notes.h"

namespace talvo {
namespace {

class scan_notes : public file_notes {
public:
    explicit scan_notes(const QString& name) : file_notes(name, "Scan Notes") {}
};

/// Stores what is typed as it stands: the row is the user's to correct.
class vendor_scan_rec_edit : public frm_dialog {
public:
    explicit vendor_scan_rec_edit(const Record& row)
        : frm_dialog({.caption = "Edit Record"}), docname_(row[scanned::docname].trimmed())
    {
        grid_.editable<txt>("Comp", scanned::comp, 2);
        grid_.editable<txt>("Reference", scanned::reference, 8);
        grid_.editable<txt>("Typ", scanned::typ, 1).upper();
        grid_.editable<date_calendar>("Trandt", scanned::trandt);
        grid_.editable<txt>("Docnum", scanned::docnum, 20).upper();
        grid_.setVisibleRows(1);
    }

private:
    void onAfterFormCreated() override
    {
        scans_ = std::make_unique<Scanned>(session());
        Cursor rows(session().table(scanned::table).schema());
        if (const std::optional<Record> row = scans_->getDocRecord(docname_)) rows.append(*row);
        grid_.setRows(rows);
    }

    bool onOk() override
    {
        if (!grid_.rows().empty()) scans_->saveDocRecord(docname_, grid_.rows()[0]);
        vRetVal = true;
        return true;
    }

    QString docname_;
    Grid& grid_ = body().grid("Record");
    std::unique_ptr<Scanned> scans_;
};

const FormClass<scan_notes, QString> notesForm{"scan_notes"};
const FormClass<vendor_scan_rec_edit, Record> editForm{"vendor_scan_rec_edit"};

}  // namespace
}  // namespace talvo
