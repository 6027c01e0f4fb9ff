// Delete Past Operating Statements.
#include "books/statements/statement_files.h"
#include "ui/screen.h"

#include <QDateTime>

namespace talvo {
namespace {

constexpr Column<QString> fileName{"name", 254};
constexpr Column<int> fileSize{"size"};
constexpr Column<QDate> fileDate{"date"};
constexpr char filterForm[] = "Jib_OpPast_Filter";

class jib_oppast_delete : public frm {
public:
    jib_oppast_delete() : frm({.caption = "Delete Past Operating Statements", .area = Area::JIB, .modal = true})
    {
        bClosable = false;
        list_.column("Statement", fileName).width(30).stretch();
        list_.column("Size", fileSize);
        list_.column("Date", fileDate);
        leftButtons()
            .button("View Operating Statement Filter", [this] { showOpFilter(); })
            .enableIt(isFormRegistered(filterForm));
        addButton("OK", [this] { deleteOp(); });
        cancel_ = &addCloseButton("Cancel");
        fillList();
    }

private:
    void fillList()
    {
        Cursor rows(Schema({fileName, fileSize, fileDate}));
        for (const QFileInfo& file : files_.storedStatements()) {
            Record& row = rows.append().set(fileName, file.fileName());
            row.set(fileSize, static_cast<int>(file.size())).set(fileDate, file.lastModified().date());
        }
        list_.setRows(rows);
        if (rows.empty()) list_.cover("No Past Operating Statements Found.");
    }

    /// The name of the selected file. Empty, after a message, when there is none.
    QString selected()
    {
        if (const Record* row = list_.current()) return (*row)[fileName];
        dialogs().show({"A report has not been selected"});
        return {};
    }

    void showOpFilter()
    {
        const QString name = selected();
        if (!name.isEmpty()) oTaskManager().loadForm(filterForm, FormType::Modal, {files_.path(name)});
    }

    void deleteOp()
    {
        const QString name = selected();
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
