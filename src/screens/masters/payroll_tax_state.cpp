// The state tax table of the books, st_tax.dbf, where they have one. No rule of ours reads it and its columns differ
// from state to state, so it is shown as it stands, a column for each of its fields, and edited row by row.
#include "ui/screen.h"

namespace talvo {
namespace {

constexpr char stateTable[] = "st_tax";

class payroll_tax_state : public frm_data {
public:
    payroll_tax_state() : frm_data({.caption = "State Tax Table", .saveState = true})
    {
        using enum DataButton;
        for (const DataButton kind : {Add, Edit, Delete, Recall, Save, Cancel, Close}) addDataButton(kind);
        rows_.bCanSort = false;
        rows_.setVisibleRows(15);
        rows_.canEdit = [this](const Record& row) { return bEditMode && !row.isDeleted(); };
        rows_.rowColor = [](const Record& row) { return row.isDeleted() ? QColor(Qt::gray) : QColor(); };
        rows_.onMove = [this] { refreshForm(); };
    }

    void refreshForm() override
    {
        const Record* row = rows_.current();
        bIsTableEmpty = !row;
        bIsDeleted = row && row->isDeleted();
        frm_data::refreshForm();
    }

private:
    void onFormLoadBizObj() override
    {
        const Table table = session().table(stateTable);
        for (const Field& field : table.schema().fields()) declareColumn(field);
        fetch();
    }

    /// Each field is typed into by the control of its kind, a memo excepted, which a cell cannot hold.
    void declareColumn(const Field& field)
    {
        const QString title = field.qname().toUpper();
        const AnyColumn column{field.name, field.type, field.width, field.decimals};
        switch (field.type) {
        case FieldType::Character: rows_.editable<txt>(title, column); break;
        case FieldType::Logical: rows_.check(title, column); break;
        case FieldType::Date: rows_.editable<date_calendar>(title, column); break;
        case FieldType::Memo:
        case FieldType::DateTime: rows_.column(title, column); break;
        default: rows_.editable<txtnumeric>(title, column);
        }
    }

    /// The rows as the file holds them now, those marked deleted among them.
    void fetch()
    {
        const Table table = session().table(stateTable);
        Cursor rows(table.schema());
        table.scan([&](const Record& row) { rows.append(row); });
        const int at = std::max(rows_.currentRow(), 0);
        rows_.setRows(std::move(rows));
        if (at < rows_.rows().size()) rows_.setCurrentRow(at);
    }

    void add() override
    {
        rows_.rows().append();
        rows_.rowsChanged();
        rows_.setCurrentRow(rows_.rows().size() - 1);
        enterEditMode(true);
        rows_.setFocus();
    }

    void edit() override
    {
        fetch();
        enterEditMode(false);
        rows_.setFocus();
    }

    /// All rows that were added or changed, as one act. A field that another workstation has changed since it was
    /// read is not overwritten: the save is refused, and the edit stays as typed.
    void save() override
    {
        if (!canBeSaved()) return;
        Table table = session().table(stateTable);
        Transaction saving{session()};
        for (Record edited : rows_.rows()) {
            if (edited.recno() == 0)
                table.append(edited);
            else
                table.update(edited);
        }
        saving.commit();
        leaveEditMode();
        fetch();
    }

    void cancel() override
    {
        leaveEditMode();
        fetch();
    }

    void deleteRecord() override { mark(true); }
    void recall() override { mark(false); }

    void mark(bool deleted)
    {
        Record* row = rows_.current();
        if (!row || row->recno() == 0) return;
        Table table = session().table(stateTable);
        Record stored = table.read(row->recno());
        stored.setDeleted(deleted);
        table.update(stored);
        fetch();
        refreshForm();
    }

    Grid& rows_ = body().grid("Rows");
};

const FormClass<payroll_tax_state> form{"payroll_tax_state"};

}  // namespace
}  // namespace talvo
