// The wizard that copies a data directory of the earlier edition and converts the copy into books of this system.
#include "base/codes.h"
#include "base/paths.h"
#include "books/upkeep/conversion/conversion.h"
#include "books/upkeep/conversion/folder_moves.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/gate/places.h"
#include "books/upkeep/table_files.h"
#include "outside/zippy.h"
#include "ui/app/folders.h"
#include "ui/screen.h"

#include <QDir>
#include <QTabBar>

namespace talvo {
namespace {

constexpr int pathWidth = 64;

const QString caption = "Convert a Veldmarsh Orvantis Edition Data Directory";

class copy_vesk_data_wiz : public frm {
public:
    copy_vesk_data_wiz() : frm({.caption = caption, .area = Area::Tools, .modal = true})
    {
        pages_.tabBar()->hide();
        addChecklist(pages_.page("Check"));
        addFolders(pages_.page("Folders"));
        addCloseButton("Cancel");
        back_ = &addButton("< Back", [this] { showPage(0); });
        next_ = &addButton("Next >", [this] { next(); });
        // It stands in for OK: Enter goes on, where it would otherwise press Cancel.
        setDefaultButton(*next_);
        showPage(0);
    }

private:
    void onAfterFormCreated() override { next_->setFocus(); }

    void addChecklist(Panel& page)
    {
        page.note("Please check the following before continuing.");
        page.section("Federal and State Tax")
            .note(
                "GL numbers 21040 and 21045 are used by Talvo for Federal Tax and State Tax respectively.  If you use "
                "these accounts for other purposes, you will need to do a Key Code change in your current Orvantis "
                "Edition before converting.");
        page.section("Payroll").note(
            "If you use Payroll make sure that each account in Payroll Setup has a GL number entered in your  "
            "Orvantis data.  This must be done even if your Payroll is not interactive with the General Ledger.");
    }

    void addFolders(Panel& page)
    {
        page.note("This will make a COPY of a Veldmarsh Orvantis Edition data directory that you select.  Your "
                  "original Orvantis data will not be altered in any way.");
        source_ = &page.add<txt>("Select the Orvantis Data directory you would like to make a copy of").readOnly();
        source_->setMinimumWidth(fontMetrics().averageCharWidth() * pathWidth);
        page.beside()
            .button("Select...",
                    [this] {
                        // The field cannot be scrolled, so the whole path is told where it is too long to show.
                        source_->set_value(apiGetDir(source_->get_value()));
                        source_->tip(source_->get_value());
                    })
            .icon("folder-open");
        target_ =
            &page.add<txt>("Enter name for new Data Directory").initially(oApp().cProgramDirectory() + "ConvertedData");
        target_->setMinimumWidth(fontMetrics().averageCharWidth() * pathWidth);
        page.beside()
            .button("Browse...", [this] { target_->set_value(apiGetDir(target_->get_value())); })
            .icon("folder-open");
        jibOffset_ = &page.add<txt>("What GL do you use for JIB Offset").picture("99999").initially("76320");
        page.beside().note("(76320)");
        revenueOffset_ = &page.add<txt>("What GL do you use for Revenue Offset").picture("99999").initially("76330");
        page.beside().note("(76330)");
    }

    void showPage(int page)
    {
        pages_.setCurrentIndex(page);
        back_->enableIt(page == 1);
        next_->caption(page == 0 ? "Next >" : "Convert");
    }

    void next()
    {
        if (pages_.currentIndex() == 0) return showPage(1);
        if (!isValid()) return;
        next_->enableIt(false);
        if (makeCopy())
            close();
        else
            next_->enableIt(true);
    }

    bool required(const QString& value, const QString& name) const
    {
        if (!value.trimmed().isEmpty()) return true;
        dialogs().show({name, Icon::Warning, Buttons::Ok, "Field Required"});
        return false;
    }

    bool account(const txt* field, const QString& name) const
    {
        if (!required(field->get_value(), name)) return false;
        if (field->get_value().trimmed().size() == 5) return true;
        dialogs().show({name + " must be 5 characters long.", Icon::Warning, Buttons::Ok, "Field Required"});
        return false;
    }

    bool isValid()
    {
        if (!account(jibOffset_, "JIB Offset") || !account(revenueOffset_, "Revenue Offset") ||
            !required(source_->get_value(), "Directory to convert") ||
            !required(target_->get_value(), "Directory to convert"))
            return false;
        const QString target = withSlash(target_->get_value().trimmed());
        if (!QDir::isAbsolutePath(target)) {
            dialogs().inform("Please enter the full path name for the new directory, including the drive letter.");
            return false;
        }
        const QString source = source_->get_value().trimmed();
        if (isSameFolder(target, source)) {
            dialogs().stop("The new data directory cannot be the directory to convert.  Please enter another.");
            return false;
        }
        if (isSameFolder(target, oApp().cDataDirectory())) {
            dialogs().stop("The new data directory cannot be the current data directory.  Please enter another.");
            return false;
        }
        if (const std::optional<QString> refusal =
                refusalOfFolderTarget(session().workplace(), target, "convert the data into")) {
            dialogs().stop(*refusal);
            return false;
        }
        // A conversion into it that was cut short while its books took the folder's place is finished first, so that
        // a folder set aside for that moment is back before the wizard looks for it, or makes another in its place.
        finishReplacing(target);
        // The folder stays empty until the converted books take its place; one made for a conversion that fails goes
        // again, so that the next attempt does not ask about it.
        const std::optional<QString> judged = landingOf(QDir(target).absolutePath());
        madeTarget_ = !QFileInfo(target).isDir();
        if (!makeDirectory(target)) return false;
        // It is held from here, as it is now; what the question gave time for is judged again by what it reaches.
        const std::optional<QString> landing = landingOf(QDir(target).absolutePath());
        std::optional<HeldTarget> held = [&]() -> std::optional<HeldTarget> {
            if (!landing || landing != judged) return std::nullopt;
            try {
                return holdTarget(*landing);
            } catch (const Error&) {
                return std::nullopt;
            }
        }();
        if (!held || !held->folder) {
            madeTarget_ = false;
            dialogs().stop(QString("The folder %1 was moved, or another folder or a link was put in its place, since "
                                   "it was chosen.  Nothing was copied; choose the folder again.")
                               .arg(QDir::toNativeSeparators(QDir::cleanPath(target))));
            return false;
        }
        held_ = std::move(held);
        target_->set_value(target);
        return true;
    }

    /// Why the held target may not take the converted books, by what it is: the folder to convert, which the wizard
    /// never converts in place. The books' own run judges it against the data directory and the kept folders.
    std::optional<QString> refusalOfHeldTarget(const QString& source) const
    {
        const FileIdentity target = held_->folder->identity();
        const auto is = [&](const QString& folder) {
            try {
                return !folder.isEmpty() && HeldFolder::reached(folder).identity() == target;
            } catch (const Error&) {
                return false;
            }
        };
        if (is(source)) return "The new data directory cannot be the directory to convert.  Please enter another.";
        return std::nullopt;
    }

    /// Takes away the folder that the wizard made for a conversion that did not take place, where it is still empty.
    void dropMadeTarget()
    {
        if (madeTarget_ && held_) QDir(held_->parent.heldPath()).rmdir(held_->name);
    }

    /// The tables of the source that cannot be copied: those that another program holds, each by its name, and those
    /// that cannot be read, each with what was found on the next line. Each is read, and asked of the lock whether
    /// another holds it without taking one, as a copy of the books is made, so that one who may only read them can
    /// convert them into a folder of his own.
    QStringList heldTables(const QString& source) const
    {
        QStringList held;
        const Directory directory(source);
        StatusScope status(session().progress());
        for (const QString& file : tableFilesIn(source)) {
            status.say("Checking file " + myProper(file));
            try {
                directory.open(file, Access::Shared);
                if (directory.isInUse(file)) held << QFileInfo(file).completeBaseName().toUpper();
            } catch (const TableError& error) {
                held << QFileInfo(file).completeBaseName().toUpper();
                if (error.fault() != TableFault::InUse) held << error.message();
            } catch (const Error& error) {
                held << QFileInfo(file).completeBaseName().toUpper() << error.message();
            }
        }
        return held;
    }

    bool makeCopy()
    {
        const QString source = QDir::cleanPath(source_->get_value().trimmed());
        const QString target = QDir::cleanPath(target_->get_value().trimmed());
        oApp().session().closeTables();
        const QStringList held = heldTables(source);
        if (!held.isEmpty()) {
            dropMadeTarget();
            dialogs().show(
                {"All data files must be closed in Source Data Directory before a the data can be copied.\n" +
                     held.join("\n"),
                 Icon::Warning});
            return false;
        }
        if (const std::optional<QString> refusal = refusalOfHeldTarget(source)) {
            dropMadeTarget();
            dialogs().stop(*refusal);
            return false;
        }
        Conversion conversion(session(), {jibOffset_->get_value().trimmed(), revenueOffset_->get_value().trimmed()});
        const bool converted = conversion.run(
            source, *held_, [&](const QString& work) { zipTables(source, work, held_->folder->heldPath()); });
        if (!converted) {
            dropMadeTarget();
            dialogs().warn(conversion.failure());
            return false;
        }
        oApp().ddSet(withSlash(target));
        dialogs().inform("A copy of Data Directory " + source + " has been made in " + target);
        conversion.removeBackupFiles();
        return true;
    }

    /// The copied tables as they were, in a zip named after the source folder, beside them. The name is free both in
    /// the copy and in the target, where the archive stays beside those of earlier conversions.
    void zipTables(const QString& source, const QString& work, const QString& target) const
    {
        const QString name = QFileInfo(source).completeBaseName();
        const auto isTaken = [&](const QString& stem) {
            return existsIn(work, stem + ".zip") || existsIn(target, stem + ".zip");
        };
        QString stem = name;
        for (int n = 1; isTaken(stem); ++n) stem = name + QString::number(n);
        Zippy(session().progress()).zip({work + "/*.DBF", work + "/*.FPT"}, work + "/" + stem + ".zip");
    }

    pgf& pages_ = body().pages();
    txt* source_;
    txt* target_;
    txt* jibOffset_;
    txt* revenueOffset_;
    cmd* back_;
    cmd* next_;
    bool madeTarget_ = false;
    std::optional<HeldTarget> held_;  ///< The new data directory, held since it was judged.
};

const FormClass<copy_vesk_data_wiz> wizard{"copy_vesk_data_wiz"};

}  // namespace
}  // namespace talvo
