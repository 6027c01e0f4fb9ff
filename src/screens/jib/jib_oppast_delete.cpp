// Delete Past Operating Statements.
#include "books/statements/statement_files.h"
#include "screens/jib/statement_list.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Lists the stored statements and deletes one at a time. Both buttons go through selected(), which
// gives the message when nothing is chosen.
class jib_oppast_delete : public frm {
public:
    jib_oppast_delete() : frm({.caption = "Delete Past Operating Statements", .area = Area::JIB, .modal = true})
    {
        bClosable = false;
        addStatementColumns(list_);
        leftButtons().button("View Operating Statement Filter", [this] { showOpFilter(); });
        addButton("OK", [this] { deleteOp(); });
        // Kept because deleteOp() moves the focus to it; it stays unset until this line, so
        // nothing may use it earlier in the constructor.
        cancel_ = &addCloseButton("Cancel");
        fillList();
    }

private:
    void fillList() { listStatementFiles(list_, files_.storedStatements(), "No Past Operating Statements Found."); }

    /// The name of the selected file. Empty, after a message, when there is none.
    QString selected()
    {
        // value(0) gives an empty string for an empty list, so no selection needs no test of its
        // own; of several names only the first counts.
        const QString name = selectedStatementFiles(list_).value(0);
        if (name.isEmpty()) dialogs().show({"A report has not been selected"});
        return name;
    }

    void showOpFilter()
    {
        const QString name = selected();
        if (!name.isEmpty()) oTaskManager().loadForm("jib_oppast_filter", FormType::Modal, {files_.path(name)});
    }

    void deleteOp()
    {
        const QString name = selected();
        // The question names the full path and is asked only when there is a name. After a Yes the
        // list is filled again, so that it no longer offers the old contents.
        if (!name.isEmpty() && dialogs().ask("Delete " + files_.path(name))) {
            files_.remove(name);
            fillList();
        }
        cancel_->setFocus();
    }

    const StatementFiles files_{oApp().cDataDirectory()};
    [[maybe_unused]] QLabel& prompt_ =
        body().note("Select the Operating Statement you would like to Delete.  If you are not sure which one, click "
                    "\"View Operating Statement Filter\" button for more information. ");
    Grid& list_ = body().grid("Past Statements");
    cmd* cancel_;
};

const FormClass<jib_oppast_delete> form{"jib_oppast_delete"};

}  // namespace
}  // namespace talvo
