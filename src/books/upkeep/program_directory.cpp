#include "books/upkeep/program_directory.h"

#include "base/error.h"
#include "catalogue/catalogue.h"
#include "xbase/errors.h"
#include "xbase/files/file.h"

#include <QDir>

namespace talvo {
namespace {

/// Sign-in, the error log and the messages between workstations all write there, even when no table is missing.
void proveWritable(const QString& path)
{
    const QString probe = QDir(path).filePath(".talvo-writes-here");
    try {
        File::create(probe);
    } catch (const TableError&) {
        throw Error(QString("Talvo cannot write in its program directory, %1. It keeps its users, settings and error "
                            "log there: give yourself the right to write in that folder, or start Talvo from one "
                            "where you may.")
                        .arg(QDir::toNativeSeparators(QDir::cleanPath(path))));
    }
    Disk::current().remove(probe);
}

}  // namespace

void makeProgramDirectoryTables(const QString& path)
{
    proveWritable(path);
    createMissingTables(Directory{path}, Home::ProgramDirectory);
}

}  // namespace talvo
