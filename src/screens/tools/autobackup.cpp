// The automatic backup: its schedule, the prompt when it is due, and the restore.
#include "base/dates.h"
#include "books/upkeep/backup/auto_backup.h"
#include "catalogue/bakdat.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// A window on the one row of the schedule.
class schedule_form : public frm_data {
protected:
    // Protected, since the form is only a base for the two that edit plan_, each adding its own
    // controls and buttons.
    explicit schedule_form(const QString& caption) : frm_data({.caption = caption, .modal = true}) {}

    // Writes what the bound controls have put into plan_. An entry that fails validation leaves
    // the form open with nothing written.
    void saveAndClose()
    {
        if (!validateInput()) return;
        backup_.table().update(plan_, Conflict::Never);
        close();
    }

    AutoBackup& backup_ = addBizObj<AutoBackup>();
    // Read through backup_, so it must stay declared after it: members are initialized in the
    // order of declaration.
    Record plan_ = backup_.oData();
};

// Edits the whole schedule. The check box stays outside the Schedule section that it enables, so
// that it can still be ticked while the section is disabled.
class autobackup_setup : public schedule_form {
public:
    autobackup_setup() : schedule_form("Auto Backup Setup")
    {
        use_.onChange([this] { schedule_.setEnabled(use_.get_value()); });
        schedule_.add<opt>("").options({"Auto Backup on Startup", "Auto Backup on Shutdown"}).bind(plan_, bakdat::when);
        schedule_.add<spn>("Backup every", 0, 999).bind(plan_, bakdat::days);
        schedule_.beside().note("day(s)");
        schedule_.add<txtlabel>("Last Backup was on", 10).initially(dateText(plan_[bakdat::last]));
        schedule_.add<date_calendar>("Next backup scheduled for", DefaultDate::None).bind(plan_, bakdat::next);
        // use_ was bound before its handler was attached, so the first state of the section is set
        // here from the stored row.
        schedule_.setEnabled(plan_[bakdat::use]);
        body().note("Only data files (*.DBF) are stored in auto backups.");
        addButton("OK", [this] { saveAndClose(); });
        addCloseButton("Cancel");
    }

private:
    chk& use_ = body().add<chk>("Use Auto Backup").bind(plan_, bakdat::use);
    Panel& schedule_ = body().section("Schedule");
};

// Offers three ways on when a backup is due: make it now, move its date, or leave things as they
// are. Only Reschedule goes through saveAndClose(); Make Backup leaves the next date to
// advanceSchedule().
class autobackup_backup : public schedule_form {
public:
    autobackup_backup() : schedule_form("Make Auto Backup")
    {
        const QDate last = plan_[bakdat::last];
        // The sentence about the last backup is left out when the schedule holds no valid date for
        // one.
        body().note("You have a backup scheduled for today." +
                    (last.isValid() ? "   Your last backup was on " + dateText(last) + '.' : QString()));
        body().heading("What would you like to do?");
        body().add<date_calendar>("Reschedule for", DefaultDate::None).bind(plan_, bakdat::next);
        addButton("Make Backup", [this] { makeBackup(); });
        addButton("Reschedule", [this] { saveAndClose(); });
        addCloseButton("Cancel");
    }

private:
    // The schedule moves on only after a backup that succeeded. Otherwise it stays due and the
    // form stays open, so the user can try again or reschedule.
    void makeBackup()
    {
        if (!backup_.makeBackup()) return;
        backup_.advanceSchedule();
        dialogs().show({"Auto backup is complete.", Icon::Information, Buttons::Ok, "Backup"});
        close();
    }
};

// These columns describe a list made in memory from the files that backups() finds; they belong to
// no stored table.
constexpr Column<QString> archiveName{"name"};
constexpr Column<Decimal> archiveSize{"size", 15};
constexpr Column<QDate> archiveDate{"date"};

// Lists the archives as they were when the form was built, and restores the chosen one after a
// confirmation that names the file and its date.
class autobackup_restore : public frm_data {
public:
    autobackup_restore() : frm_data({.caption = "List of Auto Backups - Select a File to Restore", .modal = true})
    {
        list_.column("Name", archiveName).width(30);
        list_.column("Size", archiveSize);
        list_.column("Date", archiveDate);
        Cursor archives(Schema{archiveName, archiveSize, archiveDate});
        for (const QFileInfo& file : backup_.backups())
            archives.append()
                .set(archiveName, file.fileName())
                .set(archiveSize, file.size())
                .set(archiveDate, file.lastModified().date());
        list_.setRows(archives);
        if (archives.empty()) list_.cover("No Auto Backup Files Found.");
        addButton("OK", [this] { restore(); });
        addCloseButton("Cancel");
    }

private:
    void restore()
    {
        // With no archives the cover text already says so, and asking the user to select one would
        // be no help.
        if (list_.rows().empty()) return;
        const Record* archive = list_.current();
        if (!archive) return dialogs().warn("Please select a file to restore.");
        if (!dialogs().ask("Are you sure you want to restore file " + (*archive)[archiveName] +
                           " that was backed up on " + dateText((*archive)[archiveDate]) + "?"))
            return;
        // Comes before the restore, so that this session holds no data file open while it is being
        // replaced.
        oApp().session().closeTables();
        backup_.restoreBackup((*archive)[archiveName]);
    }

    AutoBackup& backup_ = addBizObj<AutoBackup>();
    Grid& list_ = body().grid("Auto Backups");
};

const FormClass<autobackup_setup> setup{"autobackup_setup"};
const FormClass<autobackup_backup> backup{"autobackup_backup"};
const FormClass<autobackup_restore> restore{"autobackup_restore"};

// Runs by name and without a form, so it opens a session of its own, which ends when the function
// returns.
const NamedCommand daily{"MakeSysBackup", [] {
                             DataSession session(oApp().workplace());
                             // One who may only read the books was told so as they opened; this one he did not ask for.
                             if (!session.dataDirectory().mayOnlyRead()) AutoBackup(session).makeSysBackup();
                         }};

}  // namespace
}  // namespace talvo
