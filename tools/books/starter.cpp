#include "base/error.h"
#include "catalogue/catalogue.h"
#include "catalogue/glmhed.h"
#include "tools/books/make_books.h"
#include "tools/books/master_files.h"

#include <QDir>

namespace talvo {

void makeStarterBooks(const QString& path, QDate today)
{
    const QDir folder{path};
    if (!folder.entryList({"*.dbf"}, QDir::Files).isEmpty()) throw Error(path + " has books already.");
    if (!folder.mkpath(".")) throw Error("The folder " + path + " cannot be made.");

    const Directory directory{path};
    createMissingTables(directory, Home::DataDirectory);
    // A year that closes before the working date would have its books look years old from the first day.
    MasterFiles{directory}.addCompany(
        firstCompany, {{glmhed::compname, "Your Company"}, {glmhed::fiscalyear, QDate(today.year(), 12, 31)}});
}

}  // namespace talvo
