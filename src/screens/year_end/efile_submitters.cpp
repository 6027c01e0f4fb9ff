// Who submits and who transmits a company's state magnetic-media filings, kept as the company's row of SUBMIT and of
// TRANSMIT. Nothing opens them yet. Edits are kept whether the dialog ends with OK or with Cancel.
#include "catalogue/glmhed.h"
#include "catalogue/submit.h"
#include "catalogue/transmit.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Lets a user edit one company's row of a table in a dialog laid out from a list of Entry values.
// The shared base finds the row, or creates it from the company heading in glmhed, and builds one
// control for each entry. On OK the required entries are checked, then the controls are written
// back and the row is saved; closing without a successful OK saves without the checks. The two
// derived dialogs supply the table, the entries and the heading columns to copy, and differ in
// what they return.
struct Entry {
    // Order matters: the constructor and store() compare against Notify, treating the kinds from
    // Notify onward as lists that hold a code and the earlier ones by their shown text. A new list
    // of codes goes after Notify, a new text kind before it.
    enum Kind { Text, State, Zip, Phone, Pin, Notify, Preparer, IdType };
    const char* group;
    const char* caption;
    Column<QString> column;
    Kind kind = Text;
    const char* required = nullptr;  ///< Its name in the message, when it must be filled.
};

/// One company's row of a table, edited field by field.
class company_row_dialog : public frm_dialog {
public:
    // fromHeading pairs a glmhed column with the column it fills. It is used only when the row is
    // created, so later changes to the heading do not reach an existing row.
    company_row_dialog(const QString& caption, const TableDef& table, const Column<QString>& key,
                       const std::vector<Entry>& entries,
                       const std::vector<std::pair<AnyColumn, AnyColumn>>& fromHeading, const QString& company)
        : frm_dialog({.caption = caption}), table_(table), entries_(entries)
    {
        std::optional<Record> row = session().locate(table, key == company);
        if (!row) {
            const std::optional<Record> heading = session().locate(glmhed::table, glmhed::compnum == company);
            // The new row is committed before any control is built, so it exists even if the user
            // types nothing. Without a heading only its key is set.
            Transaction adding{session()};
            Record made = session().table(table).blank();
            made.setValue(key, company);
            if (heading)
                for (const auto& [from, to] : fromHeading) made.setValue(to, heading->value(from));
            row = session().table(table).append(made);
            adding.commit();
        }
        row_ = *row;
        std::map<QString, Panel*> groups;
        for (const Entry& entry : entries) {
            // The map yields a null pointer the first time a group name is met, and the section is
            // created then and kept through the reference. Sections therefore appear in the order
            // their names first occur in the list.
            Panel*& group = groups[entry.group];
            if (!group) group = &body().section(entry.group);
            Control& control = make(*group, entry);
            // A list starts at its first entry until something was chosen.
            if (entry.kind < Entry::Notify || !QString(row_[entry.column]).trimmed().isEmpty())
                control.set_value(row_[entry.column]);
            // Same order as the entries, because store() and onOk pair controls_[i] with
            // entries_[i].
            controls_.push_back(&control);
        }
    }

protected:
    // Chooses what OK returns, the row itself or plain true. A derived constructor can set it in
    // its body because it is not read before onOk.
    bool handsRowOver = false;

private:
    static Control& make(Panel& panel, const Entry& entry)
    {
        switch (entry.kind) {
        case Entry::State: return panel.add<cbostate>(entry.caption);
        case Entry::Zip: return panel.add<txtzip>(entry.caption);
        case Entry::Phone: return panel.add<txtphone>(entry.caption);
        case Entry::Pin: return panel.add<txt>(entry.caption, 8).picture("99999999").secret();
        case Entry::Notify: return panel.add<cbo>(entry.caption, Choices{{"1", "Email"}, {"2", "U.S. Postal Service"}});
        case Entry::Preparer:
            return panel.add<cbo>(entry.caption, Choices{{"A", "Accounting Firm"},
                                                         {"L", "Self-Prepared"},
                                                         {"S", "Service Bureau"},
                                                         {"P", "Parent Company"},
                                                         {"O", "Other"}});
        case Entry::IdType: return panel.add<cbo>(entry.caption, Choices{{"1", "EIN"}, {"2", "SSN"}});
        default: return panel.add<txt>(entry.caption, entry.column.width);
        }
    }

    // Full length of a masked entry, punctuation included, or 0 for no fixed length. The 8 for Pin
    // has to agree with the picture given in make().
    static int maskLength(Entry::Kind kind)
    {
        return kind == Entry::Zip ? 10 : kind == Entry::Phone ? 13 : kind == Entry::Pin ? 8 : 0;
    }

    // Lists give their code through value(), the other controls their shown text. Columns without
    // an entry keep what row_ was loaded with, such as compidtype in the transmitter row.
    void store()
    {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Value value =
                entries_[i].kind >= Entry::Notify ? controls_[i]->value() : Value(controls_[i]->shownText());
            row_.setValue(entries_[i].column, value.text());
        }
        Transaction saving{session()};
        session().table(table_).update(row_);
        saving.commit();
    }

    // Entries are checked in list order; the first failure shows its message, takes the focus and
    // returns before anything is saved.
    bool onOk() override
    {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (!entry.required) continue;
            const QString typed = controls_[i]->shownText().trimmed();
            const int length = maskLength(entry.kind);
            QString message;
            // Punctuation is stripped for this test alone, so a phone box showing only brackets
            // and a dash counts as empty. The length test uses the unstripped text: (555)555-01
            // has 11 characters where Phone wants 13, so the message is that Contact Phone must be
            // 13 characters long.
            if (QString(typed).remove(QRegularExpression(R"([()\-/ ])")).isEmpty())
                message = entry.required;
            else if (length > 0 && typed.size() != length)
                message = QString("%1 must be %2 characters long.").arg(entry.required).arg(length);
            if (!message.isEmpty()) {
                dialogs().show({message, Icon::Warning, Buttons::Ok, "Field Required"});
                controls_[i]->mySetFocus();
                return false;
            }
        }
        store();
        if (handsRowOver)
            vRetVal = row_;
        else
            vRetVal = true;
        return true;
    }

    // onOk sets vRetVal right after saving, so an empty one means OK never got through and the row
    // still has to be written. A filled one prevents a second save.
    bool onBeforeClose() override
    {
        if (!vRetVal.has_value()) store();
        return true;
    }

    // Held by reference, unlike the copied entries, so the table definition must outlive the
    // dialog.
    const TableDef& table_;
    std::vector<Entry> entries_;
    std::vector<Control*> controls_;
    Record row_;
};

// List order sets both the layout and the order of the checks. The fifth value, not the caption,
// makes a field required, and it has its own wording because a caption such as *Name occurs in
// more than one group.
const std::vector<Entry> submitterEntries{
    {"Submitter Company", "*Employer Identification Number", submit::ein, Entry::Text,
     "Employer Identification Number"},
    {"Submitter Company", "*Name", submit::compname, Entry::Text, "Submitter Company Name"},
    {"Submitter Company", "*Address Line 1", submit::compadd1, Entry::Text, "Submitter Address Line 1"},
    {"Submitter Company", "Address Line 2", submit::compadd2},
    {"Submitter Company", "*City", submit::compcity, Entry::Text, "Submitter City"},
    {"Submitter Company", "*State", submit::compst, Entry::State, "Submitter State"},
    {"Submitter Company", "*Zip Code", submit::compzip, Entry::Zip, "Submitter Zip"},
    {"Submitter Company", "Email", submit::compemail},
    {"Submitter Company", "PIN Number", submit::pin, Entry::Pin, "PIN Number"},
    {"Receiving Company", "*Company Name", submit::recvname, Entry::Text, "Receiving Company Name"},
    {"Receiving Company", "*Address Line 1", submit::recvadd1, Entry::Text, "Receiving Address Line 1"},
    {"Receiving Company", "Address Line 2", submit::recvadd2},
    {"Receiving Company", "*City", submit::recvcity, Entry::Text, "Receiving City"},
    {"Receiving Company", "*State", submit::recvst, Entry::State},
    {"Receiving Company", "*Zip Code", submit::recvzip, Entry::Zip},
    {"Submitter Contact", "*Name", submit::conname, Entry::Text, "Contact Name"},
    {"Submitter Contact", "*Phone Number", submit::conph, Entry::Phone, "Contact Phone"},
    {"Submitter Contact", "Email", submit::conemail},
    {"Submitter Contact", "Preferred Method of Notification", submit::connotify, Entry::Notify,
     "Method of Notification"},
    {"Submitter Contact", "Preparer Code", submit::concode, Entry::Preparer, "Preparer Code"}};

// The receiving company and contact columns are not copied from the heading, so a new row starts
// without them. OK returns the edited Record.
class efile_get_submitter : public company_row_dialog {
public:
    explicit efile_get_submitter(const QString& company)
        : company_row_dialog("Transmitter - State Magnetic Media", submit::table, submit::comp, submitterEntries,
                             {{glmhed::compid, submit::ein},
                              {glmhed::email, submit::compemail},
                              {glmhed::compname, submit::compname},
                              {glmhed::compadd1, submit::compadd1},
                              {glmhed::compcity, submit::compcity},
                              {glmhed::compstate, submit::compst},
                              {glmhed::compzip, submit::compzip}},
                             company)
    {
        handsRowOver = true;
    }
};

const std::vector<Entry> transmitterEntries{
    {"Transmitter", "*Federal ID Number", transmit::compid, Entry::Text, "Federal ID Number"},
    {"Transmitter", "*Transmitter Business Name", transmit::tranname, Entry::Text, "Transmitter Name"},
    {"Transmitter", "*Control Code", transmit::ctrlcode, Entry::Text, "Transmitter Control Number"},
    {"Transmitter", "*Transmitter Contact", transmit::trancontct, Entry::Text, "Transmitter Contact"},
    {"Transmitter", "*Phone Number", transmit::compph, Entry::Phone, "Phone"},
    {"Transmitter", "ext.", transmit::compext},
    {"Transmitter", "Email", transmit::email},
    {"Company", "*Company Name", transmit::compname, Entry::Text, "Company Name"},
    {"Company", "*Address Line 1", transmit::compadd1, Entry::Text, "Address Line 1"},
    {"Company", "*City", transmit::compcity, Entry::Text, "City"},
    {"Company", "*State", transmit::compstate, Entry::State},
    {"Company", "*Zip Code", transmit::compzip, Entry::Zip},
    {"Company", "Signer's Title", transmit::trantitle}};

// handsRowOver stays false, so OK returns true and a caller that needs the row has to read it from
// the table. compidtype is copied when the row is created and has no box here.
class efile_get_transmitter : public company_row_dialog {
public:
    explicit efile_get_transmitter(const QString& company)
        : company_row_dialog("Transmitter - State Magnetic Media", transmit::table, transmit::compnum,
                             transmitterEntries,
                             {{glmhed::compid, transmit::compid},
                              {glmhed::compidtype, transmit::compidtype},
                              {glmhed::compph, transmit::compph},
                              {glmhed::email, transmit::email},
                              {glmhed::compname, transmit::compname},
                              {glmhed::compadd1, transmit::compadd1},
                              {glmhed::compcity, transmit::compcity},
                              {glmhed::compstate, transmit::compstate},
                              {glmhed::compzip, transmit::compzip}},
                             company)
    {
    }
};

const FormClass<efile_get_submitter, QString> submitter{"efile_get_submitter"};
const FormClass<efile_get_transmitter, QString> transmitter{"efile_get_transmitter"};

}  // namespace
}  // namespace talvo
