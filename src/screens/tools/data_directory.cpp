// Turning to another set of books, and making a new one.
#include "base/machine.h"
#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "books/upkeep/data_check.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/new_directory.h"
#include "catalogue/glmhed.h"
#include "catalogue/users.h"
#include "data/table_access.h"
#include "ui/app/folders.h"
#include "ui/app/user_manager.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class changedatadir : public frm_dialog {
public:
    changedatadir() : frm_dialog({.caption = "Data Directory", .area = Area::Tools})
    {
        const QStringList recent = oUserManager().recentDataDirectories();
        previous_.choices({recent.begin(), recent.end()}).initially(recent.value(0));
        previous_.onChange([this] {
            if (previous_.value() != acceptedEntry_) updateForm(previous_.value().text());
        });
        previous_.setMaximumHeight(fontMetrics().lineSpacing() * 8);
        choice_.button("Find New Directory", [this] { findNewDir(); }).icon("folder-open");
        companies_.column("Number", glmhed::compnum);
        companies_.column("Name", glmhed::compname);
        companies_.column("Address1", glmhed::compadd1);
        companies_.column("Address2", glmhed::compadd2);
        companies_.column("City", glmhed::compcity);
        companies_.column("St", glmhed::compstate);
        companies_.setVisibleRows(6);
    }

private:
    void onAfterFormCreated() override
    {
        acceptedEntry_ = previous_.value();
        updateForm(acceptedEntry_.text());
    }

    void findNewDir()
    {
        const QString folder = oApp().ddBrowse();
        if (!folder.isEmpty()) updateForm(folder);
    }

    void updateForm(const QString& folder)
    {
        std::optional<Cursor> companies = companiesIn(folder.trimmed());
        if (!companies) return previous_.set_value(acceptedEntry_);
        selectedDirectory_ = withSlash(folder.trimmed());
        // A folder that was browsed for and is not in the list leaves no entry chosen.
        previous_.set_value(folder);
        acceptedEntry_ = previous_.value();
        heading_.setText("Company(s) in Directory - " + selectedDirectory_);
        companies_.setRows(std::move(*companies));
        // Also where the folder chooser gives the focus back, which is to the grid and not to the list.
        companies_.setFocus();
    }

    /// None, after a message, when `folder` holds no books that can be read.
    std::optional<Cursor> companiesIn(const QString& folder) const
    {
        if (const QString problem = Application::ddProblem(folder); !problem.isEmpty()) {
            const QString unstorable = unstorablePath(withSlash(folder), users::lstdatadir.width);
            // What stands in the way, in the words that follow the folder's line (a commit cut off there that could
            // not be taken back, a lock file to mend, a conversion cut off), but that the folder holds no books.
            const QString said = problem.section('\n', 1).trimmed();
            constexpr char noBooks[] = "This directory does not contain the required file(s) to run Talvo 2021";
            dialogs().warn(!unstorable.isEmpty()       ? unstorable
                           : !said.startsWith(noBooks) ? folder + "\n\n" + said
                                                       : folder + "\n\n" + noBooks);
            return std::nullopt;
        }
        if (const QString notice = Application::ddNotice(folder); !notice.isEmpty()) dialogs().inform(notice);
        if (auto companies = readCompanies(folder)) return companies;
        {
            const StatusScope status(session().progress(), {}, "Indexing data...");
            IndexPack(session(), folder).index("ALL");
        }
        auto companies = readCompanies(folder);
        if (!companies) dialogs().show({"Error opening Company Headings file in this directory."});
        return companies;
    }

    std::optional<Cursor> readCompanies(const QString& folder) const
    {
        try {
            const Table headings = directoryAt(session(), folder).open(glmhed::table.fileName());
            headings.checkIndex();
            Cursor companies(headings.schema());
            headings.scan([&](const Record& company) { companies.append(company); });
            return companies;
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    bool onOk() override
    {
        const QString former = oApp().cDataDirectory();
        if (!selectedDirectory_.isEmpty()) oApp().ddSet(selectedDirectory_);
        if (oApp().cDataDirectory() == former) {
            dialogs().warn("Data Directory has not been changed.");
            return true;
        }
        dialogs().inform("Data Directory has been changed to " + selectedDirectory_);
        // As at the start: books that may only be read here are left as they are, and what a network file system
        // needs of this workstation is told.
        if (!booksMayOnlyBeRead(oApp().cDataDirectory())) checkOnStartUp(oApp().session());
        if (const std::optional<QString> notice = networkShareNotice(oApp().cDataDirectory())) dialogs().warn(*notice);
        return true;
    }

    Panel& choice_ = body().section("Change Data Directory");
    lst& previous_ = choice_.add<lst>("Previous Directories");
    QLabel& heading_ = body().heading("Company(s) in Directory - ");
    Grid& companies_ = body().grid("Companies");
    QString selectedDirectory_;
    Value acceptedEntry_;
};

class newdirectory : public frm_dialog {
public:
    /// Any mode but none or "NEW" copies every file.
    explicit newdirectory(const QString& cWhatToDo)
        : frm_dialog({.caption = isNew(cWhatToDo) ? "Create New Data Directory" : "Create Copy of Data Directory",
                      .area = Area::Tools}),
          mastersOnly_(isNew(cWhatToDo))
    {
        body().note(mastersOnly_
                        ? "This routine will create a directory with only your Master File information.  No "
                          "transaction detail or dollar values will be copied. This routine is not meant to make a "
                          "backup directory, it is for setting up new files for a new company."
                        : "This routine will create a copy of your current data directory to the directory you "
                          "specify.");
        parent_ = &body().add<txtlabel>("Make New Directory a Subdirectory of");
        parent_->set_value(withSlash(oApp().cDataDirectory() + ".."));
        body().beside().button("...", [this] { browse(); }).tip("Browse");
        name_ = &body().add<txt>("New Directory Name").required();
        status_ = &body().note();
        status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

private:
    static bool isNew(const QString& mode) { return mode.isEmpty() || mode == "NEW"; }

    /// The parent is filled in already; the name is what is left to type.
    void onAfterFormCreated() override { name_->mySetFocus(); }

    void browse()
    {
        const QString chosen = apiGetDir(parent_->get_value());
        if (!chosen.isEmpty()) parent_->set_value(chosen);
    }

    bool onOk() override
    {
        const QString folder = withSlash(pathIn(parent_->get_value(), name_->get_value().trimmed()));
        if (const std::optional<QString> refusal = refusalOfFolderTarget(
                session().workplace(), folder,
                mastersOnly_ ? "make a new data directory in" : "make a copy of the data directory in")) {
            dialogs().warn(*refusal);
            return false;
        }
        if (!makeDirectory(folder)) return false;
        oApp().session().closeTables();
        const StatusLine say = [this](const QString& line) {
            status_->setText(line);
            status_->repaint();
        };
        if (mastersOnly_ && copyMasterFiles(session(), folder, say))
            dialogs().inform("New Data Directory has been created in " + folder);
        if (!mastersOnly_ && copyAllFiles(session(), folder, say))
            dialogs().inform("A copy of Data Directory " + oApp().cDataDirectory() + " has been made in " + folder);
        return true;
    }

    const bool mastersOnly_;
    txt* parent_;
    txt* name_;
    QLabel* status_;
};

const FormClass<changedatadir> change{"changedatadir"};
const FormClass<newdirectory, QString> create{"newdirectory"};

}  // namespace
}  // namespace talvo
