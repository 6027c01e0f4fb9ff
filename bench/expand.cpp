// The first start of this version on the large books as the version before it left them: Expand Data Files with its
// rewrite of the ledger and the closing index rebuild.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/upkeep/data_check.h"
#include "catalogue/catalogue.h"
#include "support/older_books.h"
#include "support/test_books.h"
#include "xbase/files/file.h"

namespace talvo {
namespace {

QString olderLargeBooks()
{
    const QString current = largeBooks();
    return madeOnce("books-previous", [&current](const QString& path) {
        skipDiskSyncs();
        QDir{}.mkpath(path);
        for (const QFileInfo& file : QDir(current).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), path + "/" + file.fileName());
        const QTemporaryDir program;
        makeOlder(path, program.path(), OlderLevel::Previous);
    });
}

void expandOlderBooks(benchmark::State& state)
{
    const QString older = olderLargeBooks();
    const QTemporaryDir program;
    createMissingTables(Directory(program.path()), Home::ProgramDirectory);
    const QTemporaryDir books;
    for (const QFileInfo& file : QDir(older).entryInfoList(QDir::Files)) {
        if (!QFile::copy(file.filePath(), books.filePath(file.fileName())))
            throw Error(file.filePath() + " could not be copied.");
        File::open(books.filePath(file.fileName())).sync();
    }
    Workstation desk(books.path(), program.path(), 1);
    for (auto _ : state) checkOnStartUp(desk.session);
    if (desk.session.dataDirectory().open("tran").schema().find("glnumppay") == nullptr)
        throw Error("The ledger was not expanded.");
}

const Benchmark expand{{.name = "expand", .limit = 4}, expandOlderBooks};

}  // namespace
}  // namespace talvo
