/*
 * Shows one notes file in a modal window and prints it line by line. A single button serves as
 * Edit and Save in turn, and the editor's read-only state tells which. `saved_` is the text as
 * last read or written, and unsaved changes are found by comparing with it.
 */
#include "ui/templates/file_notes.h"

#include "ui/app/application.h"
#include "ui/app/form_registry.h"

namespace talvo {
namespace {

const FormClass<file_notes, QString> form{"file_notes"};

}  // namespace

file_notes::file_notes(const QString& name, const QString& caption)
    : frm_data({.caption = caption, .layout = "Notes.frx", .modal = true}), name_(name),
      file_(oApp().cDataDirectory(), name), text_(new QPlainTextEdit(file_.read())), saved_(text_->toPlainText()),
      cmdEdit_(addButton("Edit", [this] { editOrSave(); }))
{
    text_->setAccessibleName("Notes");
    text_->setReadOnly(true);
    text_->setTabChangesFocus(true);
    text_->setMinimumSize(80 * fontMetrics().averageCharWidth(), 18 * fontMetrics().lineSpacing());
    connect(text_, &QPlainTextEdit::textChanged, &cmdEdit_, [this] { cmdEdit_.enableIt(isChanged()); });
    body().place(text_, true);
    addDataButton(DataButton::Print);
    addCloseButton();
}

bool file_notes::isChanged() const
{
    // Both sides come from `toPlainText`, so line ends that the editor converts do not look like a
    // change.
    return text_->toPlainText() != saved_;
}

void file_notes::editOrSave()
{
    const bool saving = !text_->isReadOnly();
    if (saving) {
        file_.write(text_->toPlainText());
        saved_ = text_->toPlainText();
    }
    text_->setReadOnly(saving);
    text_->setFocus();
    // Save starts disabled and waits for `textChanged` to find a difference; Edit is enabled at
    // once.
    cmdEdit_.caption(saving ? "&Edit" : "&Save").enableIt(saving);
}

bool file_notes::onBeforeClose()
{
    const Message question{"You haven't saved your Notes.\n\nWould you like to continue to exit?", Icon::Warning,
                           Buttons::YesNo};
    return !isChanged() || dialogs().show(question) == Answer::Yes;
}

Cursor file_notes::onGetReportCursor(ReportManager& manager)
{
    constexpr Column<QString> line{"line", 100};
    manager.set("FileName", name_);
    Cursor remInfo(Schema{line});
    // Splitting an empty text would still give one blank row.
    if (text_->document()->isEmpty()) return remInfo;
    for (const QString& text : text_->toPlainText().split('\n')) remInfo.append().set(line, text);
    return remInfo;
}

}  // namespace talvo
