// Backup to and restore from the maker's remote data store, through its own client program.
#include "outside/data_store.h"
#include "books/mods/m_index_pack.h"
#include "catalogue/catalogue.h"
#include "data/table_access.h"
#include "outside/installation.h"
#include "ui/screen.h"

#include <QCoreApplication>
#include <QFile>

namespace talvo {
namespace {

using namespace std::chrono_literals;

void pollRestore();

/// Lives as long as the application, whose event loop its timer needs.
struct DataStore : QObject {
    explicit DataStore(QObject* application) : QObject(application)
    {
        poll.setInterval(1s);
        poll.callOnTimeout([] { guarded(pollRestore); });
    }

    std::unique_ptr<DataStoreRun> backup;
    std::unique_ptr<DataStoreRun> restore;
    QTimer poll;
};

DataStore& dataStore()
{
    static auto* store = new DataStore(QCoreApplication::instance());
    return *store;
}

QString client()
{
    return Installation(oApp().cProgramDirectory()).value("data_store_program").trimmed();
}

bool isInstalled()
{
    if (!client().isEmpty()) return true;
    const QString site = Installation(oApp().cProgramDirectory()).value("web_site");
    oApp().dialogs().inform("The Data Store is not installed on this computer." +
                            (site.isEmpty() ? QString() : "  For more information see " + site + "."));
    return false;
}

bool isRunning(const std::unique_ptr<DataStoreRun>& run)
{
    if (!run || !run->isRunning()) return false;
    oApp().dialogs().inform("Data Store is already running.");
    return true;
}

std::unique_ptr<DataStoreRun> start(const QStringList& words)
{
    auto run = std::make_unique<DataStoreRun>(client(), oApp().cProgramDirectory(), words);
    if (!run->hasStarted()) oApp().dialogs().stop("The Data Store could not be started: " + client());
    return run;
}

void toKvo()
{
    if (isRunning(dataStore().backup)) return;
    const QString books = oApp().cDataDirectory();
    dataStore().backup = start({"to", books, dataStoreArchive(books, oApp().workplace().today)});
}

/// The restore is complete once the client has ended and left its marker; only then are the indexes rebuilt.
void pollRestore()
{
    DataStore& store = dataStore();
    if (!store.restore || store.restore->isRunning()) return;
    store.poll.stop();
    store.restore.reset();
    const QString marker = QDir(oApp().cProgramDirectory()).filePath(restoreMarker);
    if (!QFile::exists(marker)) {
        oApp().dialogs().warn("The restore from the Data Store did not complete, so the data files were not indexed.");
        return;
    }
    QFile::remove(marker);
    oApp().dialogs().inform("Data files will now be indexed.");
    IndexPack rebuild(oApp().session());
    rebuild.index("ALL");
    rebuild.reportOutcome("Index");
}

void fromKvo()
{
    DataStore& store = dataStore();
    if (isRunning(store.restore)) return;
    // The client writes the data files: no one may have them open, this workstation included.
    oApp().session().closeTables();
    QStringList files;
    for (const TableDef* table : allTables()) {
        if (table->home == Home::DataDirectory) files << table->fileName();
    }
    QStringList inUse;
    if (!areFilesClosed(oApp().session(), oApp().cDataDirectory(), files, inUse)) {
        oApp().dialogs().warn("These data files are open on this or another workstation: " + inUse.join(", ") +
                              ".  Close them everywhere and try again.");
        return;
    }
    // A marker left by an earlier restore would pass for this one's.
    QFile::remove(QDir(oApp().cProgramDirectory()).filePath(restoreMarker));
    store.restore = start({"from", oApp().cDataDirectory()});
    if (!store.restore->hasStarted()) return store.restore.reset();
    oApp().progress().say({}, "Starting Data Store");
    QTimer::singleShot(2s, [] {
        oApp().progress().closeStatus();
        dataStore().poll.start();
    });
}

const NamedCommand backup{"DataStore_Backup", [] {
                              if (isInstalled()) toKvo();
                          }};
const NamedCommand restore{"DataStore_Restore", [] {
                               if (isInstalled()) fromKvo();
                           }};

}  // namespace
}  // namespace talvo
