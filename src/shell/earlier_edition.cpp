/*
 * Offers to take over the users and kvop tables and the letter layouts from another installation's
 * folder. convertOESettings looks for the marker file first, then for a usable folder, and only
 * then asks. On a yes, importTable replaces the rows of each table and importLetterLayouts copies
 * the layout files. The marker is written last, also after a no or when no folder was found, so an
 * import that throws leaves the question open for the next start.
 */
#include "shell/earlier_edition.h"

#include "base/file_rights.h"
#include "base/paths.h"
#include "catalogue/kvop.h"
#include "catalogue/users.h"
#include "data/cursor_file.h"
#include "output/whole_file.h"
#include "outside/installation.h"
#include "ui/app/application.h"
#include "ui/app/program_tables.h"

namespace talvo {
namespace {

constexpr char marker[] = "oecheck.txt";
constexpr char letters[] = "reports/divord";

/// Puts the earlier edition's rows in place of ours, if it has the table.
void importTable(const Directory& earlier, const TableDef& definition)
{
    if (!earlier.exists(definition.fileName())) return;
    // Read before the table is emptied, so a file that cannot be loaded leaves the present rows
    // alone.
    const Cursor rows = loadCursor(earlier.open(definition.fileName()));
    Table table = openProgramTable(oApp().workplace(), definition);
    Transaction importing{table.directory()};
    table.zap();
    for (const Record& row : rows) {
        Record copy = table.blank().assign(row);
        // Numbers the rows afresh from 1, since the table was just emptied; tables without this
        // column skip it.
        if (copy.has(users::u_id)) copy.set(users::u_id, table.count() + 1);
        table.append(copy);
    }
    importing.commit();
}

void importLetterLayouts(const QString& folder)
{
    const QString from = pathIn(folder, letters);
    if (!existsIn(from, "divord.rbu")) return;
    const QString to = pathIn(oApp().cProgramDirectory(), letters);
    makeFolders(to);
    for (const QFileInfo& layout : QDir(from).entryInfoList({"*.frx", "*.frt"}, QDir::Files)) {
        QByteArray bytes;
        try {
            // Reads at most 16 shifted by 20 bits, 16,777,216 bytes, per file.
            bytes = readPlainFile(layout.filePath(), qint64(16) << 20);
        } catch (const Error& failure) {
            throw Error(layout.filePath() + " cannot be copied: " + failure.message());
        }
        writeWholeFile(pathIn(to, layout.fileName()), bytes);
    }
}

}  // namespace

void convertOESettings()
{
    const QString& programDirectory = oApp().cProgramDirectory();
    if (existsIn(programDirectory, marker)) return;
    const QString folder = Installation(programDirectory).value("earlier_edition_folder");
    // The program's own folder is ruled out, so an installation does not import from itself.
    const bool found = !folder.isEmpty() && QDir(folder).exists() && QDir(folder) != QDir(programDirectory);
    if (found && oApp().dialogs().ask("An installation of the Veldmarsh Orvantis Edition was found.  "
                                      "Would you like to import settings from this installation?")) {
        importTable(Directory(folder), users::table);
        importTable(Directory(folder), kvop::table);
        importLetterLayouts(folder);
    }
    try {
        writeWholeFile(pathIn(programDirectory, marker), "Y");
    } catch (const Error&) {
        // Without the mark the question is only asked again at the next start.
    }
}

}  // namespace talvo
