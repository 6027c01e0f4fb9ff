/*
 * Looks for a newer release over HTTP and saves its patch in the program directory.
 * checkForUpdates goes through a connection test and a line of version data, and calls
 * downloadUpdate only if the release is newer and the user agrees; each failure ends the run with
 * a warning. The addresses come from one row of a table, which getWwwData fills from the
 * installation's settings when it is still unset. The automatic check is no more than a marker
 * file in the program directory.
 */
#include "screens/file/version_manager.h"

#include "base/paths.h"
#include "books/upkeep/gate/outside_file.h"
#include "catalogue/wwwdata.h"
#include "data/workplace.h"
#include "output/whole_file.h"
#include "outside/http.h"
#include "outside/installation.h"
#include "ui/app/program_tables.h"
#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

#include <QCoreApplication>

namespace talvo {
namespace {

constexpr char autoCheckFile[] = "AutoCheck.txt";

/// None unless the server itself answered with the file; `why` then says what came instead, to end a message with.
std::optional<QByteArray> getRemoteFile(Workplace& workplace, const QString& address, const QString& status,
                                        QString& why)
{
    // Callers pass the same `why` to one request after another, so a success must not leave an
    // earlier failure in it.
    why.clear();
    try {
        const StatusScope waiting(workplace.progress, "Update Check", status);
        const HttpResponse response = httpRequest({.url = address});
        if (response.ok()) return response.body;
        why = QString("\n\n%1 answered %2.").arg(shownAddress(address)).arg(response.status);
    } catch (const Error& error) {
        why = "\n\nThere was no answer from " + shownAddress(address) + ".  " + error.message();
    }
    return std::nullopt;
}

/// The server names the patch, and must not be able to replace the program, its settings or a table with it.
bool mayHoldPatch(const QString& programDirectory, const QString& name)
{
    // One name without a path: it starts with a letter, digit or underscore and goes on with
    // these, dots and hyphens. So patch_12.run passes, while a/b.run and .hidden do not. \z also
    // refuses a line break at the end, which $ would let through.
    static const QRegularExpression plain(R"(\A\w[\w.-]*\z)");
    static const QRegularExpression ours(R"(^(talvo|talvo\.exe|ebug\.exe)$|\.(dbf|cdx|fpt|fxp|conf|txt|so)$)",
                                         QRegularExpression::CaseInsensitiveOption);
    if (!plain.match(name).hasMatch() || ours.match(name).hasMatch()) return false;
    const QFileInfo present(pathIn(programDirectory, name));
    // An earlier download of the same name may be replaced, a directory or an executable file may
    // not. A patch that was made executable to run it therefore blocks a second download under its
    // name.
    return !present.exists() || (present.isFile() && !present.isExecutable());
}

// Keeps the table at one row: the first is overwritten, and one is appended only when there is
// none. `upd` gets a fixed text, because getWwwData asks only whether it is empty.
void store(Table table, const VersionManager::WwwData& settings)
{
    Transaction saving{table.directory()};
    Record row = table.count() > 0 ? table.read(1) : table.append(table.blank());
    row.set(wwwdata::ver_path, settings.cVersionInfoPath)
        .set(wwwdata::ver_file, settings.cVersionInfoFileName)
        .set(wwwdata::con_test, settings.cConnectTest)
        .set(wwwdata::upd, "06/01/2007");
    table.update(row);
    saving.commit();
}

}  // namespace

void VersionManager::checkForUpdates()
{
    const WwwData settings = getWwwData();
    const QString checking = "Checking for updates...";
    Dialogs& dialogs = workplace_.dialogs;
    QString why;
    // A failed request counts as an empty answer, so one test covers both. If the server did
    // answer but without a yes, `why` is empty and the warning stands alone.
    if (!getRemoteFile(workplace_, settings.cConnectTest, checking, why).value_or("").toUpper().contains("YES"))
        return dialogs.warn("ERROR: Cannot connect to Server." + why);

    // The patch's address, its version without dots, and its size in bytes.
    const QString infoAddress = settings.cVersionInfoPath + settings.cVersionInfoFileName;
    const QString info = getRemoteFile(workplace_, infoAddress, checking, why).value_or("");
    bool hasVersion = false;
    // The size is read from all that follows the second comma, so it may have commas of its own:
    // in "p.run,123,4,567" the version is 123 and the size 4567. A page of text instead of the
    // line fails here, as its second part is no number.
    const qint64 version = info.section(',', 1, 1).toLongLong(&hasVersion);
    if (!hasVersion || info.contains("NOT FOUND", Qt::CaseInsensitive))
        return dialogs.warn("ERROR: Remote file not found - " + infoAddress + why);

    // The dots are taken out to match the server's form: 1.2.3 is compared as 123. An equal number
    // counts as the latest.
    if (QCoreApplication::applicationVersion().remove('.').toLongLong() >= version)
        return dialogs.inform("You are currently running the latest version of Talvo 2021.");
    if (dialogs.ask("Your version is older than the newest version available.  "
                    "Would you like to download the newest version now?"))
        downloadUpdate(info.section(',', 0, 0).trimmed(), info.section(',', 2).remove(',').toLongLong());
}

void VersionManager::downloadUpdate(const QString& address, qint64 size) const
{
    Dialogs& dialogs = workplace_.dialogs;
    const QString name = address.section('/', -1);
    // Asked before the request, so that nothing is fetched under a name that could not be saved.
    if (!mayHoldPatch(workplace_.cProgramDirectory, name))
        return dialogs.warn("ERROR: The server offers a patch under a name that cannot be used - " + name);

    QString why;
    const std::optional<QByteArray> patch = getRemoteFile(workplace_, address, "Downloading " + name + "...", why);
    // A size of 0, which a missing or unreadable number gives too, leaves the length uncompared.
    if (!patch || (size > 0 && patch->size() != size))
        return dialogs.warn("ERROR: The patch did not arrive in full - " + address + why);
    // The name came from the server: it replaces what lies there, never a file that a link there leads to.
    const OutsideFile file(workplace_, pathIn(workplace_.cProgramDirectory, name));
    file.write({patch->constData(), static_cast<size_t>(patch->size())});
    dialogs.inform("The Talvo 2021 patch was successfully downloaded and saved as " + file.path() +
                   "\nTo install this patch you will need to exit of Talvo 2021 and run the file " + name);
}

// A row whose `upd` is empty counts as not yet set and is filled like a missing one. Although
// const, this can write to the table.
VersionManager::WwwData VersionManager::getWwwData() const
{
    const Table table = openProgramTable(workplace_, wwwdata::table);
    if (const std::optional<Record> row = table.first(); row && !(*row)[wwwdata::upd].isEmpty()) {
        return {(*row)[wwwdata::ver_path].trimmed(), (*row)[wwwdata::ver_file].trimmed(),
                (*row)[wwwdata::con_test].trimmed()};
    }
    const Installation installation(workplace_.cProgramDirectory);
    const QString server = installation.value("update_server");
    // Nothing is stored until the installation names its server.
    if (server.isEmpty()) return {};
    // The server may be given with or without its last slash; both lead to the same address.
    const QString downloads = server + (server.endsWith('/') ? "" : "/") + "~veldmarsh/downloads/";
    const WwwData defaults{downloads + "patches/", installation.value("update_version_file"),
                           downloads + "connect.tst"};
    store(table, defaults);
    return defaults;
}

void VersionManager::saveWwwData(const WwwData& settings) const
{
    store(openProgramTable(workplace_, wwwdata::table), settings);
}

// Goes by the presence of the file alone; what is in it does not matter.
bool VersionManager::get_AutoCheck() const
{
    return existsIn(workplace_.cProgramDirectory, autoCheckFile);
}

void VersionManager::set_AutoCheck(bool check) const
{
    QFile marker(pathIn(workplace_.cProgramDirectory, autoCheckFile));
    const QFileInfo at(marker.fileName());
    if (check) {
        // Each tick adds a "Y" to a mark of our own. Whatever else lies at its name, a link or a pipe among them, is
        // replaced by a new mark, and never added to.
        constexpr qint64 mostKept = 64 * 1024;
        try {
            QByteArray mark;
            // A plain file of up to 64 KiB is kept and added to, so "YY" becomes "YYY"; in other
            // cases `mark` stays empty and the new file holds a single "Y".
            if (at.isFile() && !at.isSymLink() && at.size() <= mostKept) {
                if (const std::optional<File> own = File::openPlain(
                        marker.fileName(),
                        "the mark of the automatic check for updates must be a plain file of its own")) {
                    // The size is that of the opened file, which may have grown since `at` was
                    // looked up, so it is capped once more.
                    mark.resize(static_cast<qsizetype>(std::min(own->version().size, mostKept)));
                    own->read(0, {mark.data(), static_cast<size_t>(mark.size())});
                }
            }
            writeWholeFile(marker.fileName(), mark + "Y");
        } catch (const Error& error) {
            throw Error(marker.fileName() + " cannot be changed.  " + error.message());
        }
        return;
    }
    // exists() follows a link and says no when its target is gone, hence the second test. With
    // nothing there, the check is off already and there is nothing to do.
    if ((at.exists() || at.isSymLink()) && !marker.remove())
        throw Error(marker.fileName() + " cannot be changed.  " + marker.errorString());
}

}  // namespace talvo
