// Tools > Data Tools > Command Mode: one typed command on a chosen table, or a look at all of it.
#include "base/paths.h"
#include "books/upkeep/table_command.h"
#include "data/cursor_file.h"
#include "ui/dialogs/findintable.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Runs typed commands against one open table, which the command form keeps and both the table list
// and a typed USE replace through use(). Commands starting with BROW open a modal grid on that
// table, and the rest go to runTableCommand, whose answer fills the result box. Work that can
// throw Error goes through attempt(), which shows the message and lets the form carry on.
constexpr char title[] = "Command Mode";
constexpr int commandLength = 160;

/// The form reports its own failures, and does not log them.
void attempt(const QString& action, const std::function<void()>& work)
try {
    work();
} catch (const Error& error) {
    // Only Error ends here; any other exception passes on to the caller. The action, such as
    // "Run", stands on the line below the message.
    oApp().dialogs().show({error.message() + '\n' + action, Icon::Stop, Buttons::Ok, "An error has occurred"});
}

// Read once, while the form is built, so a table file made later is not in the list until the form
// is opened again. The filter ignores case, and glmhed.dbf becomes GLMHED.
Choices tableNames()
{
    Choices names;
    for (const QString& file : QDir(oApp().cDataDirectory()).entryList({"*.dbf"}, QDir::Files))
        names.emplace_back(file.section('.', 0, 0).toUpper());
    return names;
}

class browse : public frm {
public:
    browse(Table table, bool canEdit) : frm({.caption = table.name(), .modal = true}), table_(std::move(table))
    {
        grid_.column("Deleted", [](const Record& row) { return row.isDeleted() ? "*" : ""; }).centered();
        for (const Field& field : schema_.fields()) addColumn(field, canEdit);
        grid_.setRows(loadCursor(table_));
        grid_.setVisibleRows(20);
        grid_.onEdited = [this](Record& row) { store(row); };
        if (canEdit) {
            grid_.onDeleteKey = [this] {
                // Delete turns the mark over, so a second press takes it back. An empty grid has
                // no current row, and nothing happens.
                if (Record* row = grid_.current()) store(row->setDeleted(!row->isDeleted()));
            };
        }
        addButton("Find", [this] { findInTable(grid_); });
        addCloseButton();
    }

private:
    void addColumn(const Field& field, bool canEdit)
    {
        const AnyColumn column{field.name, field.type, field.width, field.decimals};
        const QString name = field.qname().toUpper();
        // The field type picks the editor. A type not named here, such as a memo, falls to the
        // plain column at the end and stays read-only even when editing is allowed.
        if (canEdit && field.type == FieldType::Character)
            grid_.editable<txt>(name, column);
        else if (canEdit && field.type == FieldType::Date)
            grid_.editable<date_calendar>(name, column).optional();
        else if (canEdit && field.type == FieldType::Logical)
            grid_.check(name, column);
        else if (canEdit && field.isNumber())
            grid_.editable<txtnumeric>(name, column);
        else
            grid_.column(name, column);
    }

    /// A row that cannot be stored shows again as the table has it.
    void store(Record& row)
    {
        attempt("Browse", [&] { table_.update(row); });
        // Read back after success and failure alike, by record number, because the grid's row
        // already holds the edit whether or not the table took it.
        row = table_.read(row.recno());
        grid_.rowsChanged();
    }

    Table table_;
    // Initialised from table_, so it must stay declared after it.
    const Schema schema_ = table_.schema();
    Grid& grid_ = body().grid("Records");
};

class commode : public frm {
public:
    commode() : frm({.caption = title, .modal = true})
    {
        tables_.clear();
        tables_.optional().onChange([this] { attempt("Select Table", [this] { use(tables_.get_value()); }); });
        answer_.editor()->setProperty("readOnly", true);
        answer_.editor()->setFont(QFont("Liberation Mono"));
        for (txt* field : {&command_, &last_}) field->editor()->setMinimumWidth(fontMetrics().averageCharWidth() * 75);
        addButton("Run", [this] { run(); });
        addCloseButton("Cancel");
    }

private:
    void run()
    {
        const QString command = command_.get_value().trimmed();
        const QString capitals = command.toUpper();
        const bool opensEditor =
            capitals.startsWith("MODI") && (capitals.contains("FILE") || capitals.contains("COMM"));
        // USE is let through because it is the one command that works without a table.
        if (!capitals.startsWith("USE") && !table_)
            return tell("Please USE a data file before trying to Run \nany commands.");
        if (opensEditor || capitals.startsWith("RUN"))
            return tell("The commands MODI COMM, MODI FILE & RUN Cannot be\nused in the command mode.");
        answer_.clear();
        attempt("Run", [&] {
            // Matching uses the capitals, but the command is passed on as typed, so text inside it
            // keeps its case. For "use  glmhed", simplified() leaves one space and the second word
            // is glmhed; a bare USE gives an empty name, which just closes the table.
            if (capitals.startsWith("USE"))
                use(command.simplified().section(' ', 1, 1));
            else if (capitals.startsWith("BROW"))
                browse(*table_, canEdit_.get_value()).showModal();
            else
                answer_.set_value(runTableCommand(*table_, command));
        });
        // Reached after a failed command too, since attempt() swallows the Error; a command
        // refused above stays in the box to be corrected.
        last_.set_value(command);
        command_.clear();
        command_.mySetFocus();
    }

    void use(QString name)
    {
        // The old table goes first, so a refused name or a failed open leaves none in use, and the
        // next command must be a USE. The name is a copy, so clearing the list cannot change it.
        table_.reset();
        tables_.clear();
        if (name.isEmpty()) return;
        if (!isPlainFileName(name)) throw Error("Only the tables of the data directory can be used.");
        table_ = session().dataDirectory().open(name);
        tables_.set_value(table_->name());
    }

    void tell(const QString& text) { dialogs().show({text, Icon::Information, Buttons::Ok, title}); }

    std::optional<Table> table_;
    cbo& tables_ = body().add<cbo>("Select Table", tableNames());
    txt& command_ = body().add<txt>("Command Box", commandLength);
    txt& last_ = body().add<txtlabel>("Last Command Issued", commandLength);
    chk& canEdit_ = body().add<chk>("Allow Edit in Browse Mode");
    edt& answer_ = body().add<edt>("Result", 8);
};

const FormClass<commode> form{"commode"};

}  // namespace
}  // namespace talvo
