// The window that shows, edits and prints one notes file.
#pragma once

#include "books/masters/note_file.h"
#include "ui/forms/frm_data.h"

class QPlainTextEdit;

namespace talvo {

class file_notes : public frm_data {
public:
    /// `name` is the file's, without its folder.
    explicit file_notes(const QString& name, const QString& caption = "Notes");

private:
    bool onBeforeClose() override;
    Cursor onGetReportCursor(ReportManager& manager) override;

    void editOrSave();
    bool isChanged() const;

    QString name_;
    NoteFile file_;
    QPlainTextEdit* text_;
    QString saved_;
    cmd& cmdEdit_;
};

}  // namespace talvo
