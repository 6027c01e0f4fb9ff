// From nothing to the Quick Menu on the large books, without the splash window and the daily backup.
#include "base/error.h"
#include "bench/large_books.h"
#include "bench/measure.h"
#include "tools/driver/driver.h"

namespace talvo {
namespace {

void startToQuickMenu(benchmark::State& state)
{
    const QTemporaryDir programDirectory;
    ManualClock clock(largeBooksToday().startOfDay());
    Driver driver({programDirectory.path(), largeBooks(), clock});
    for (auto _ : state) driver.start();
    if (!driver.isRunning()) throw Error("The program did not start.");
}

const Benchmark start{{.name = "start", .limit = 1}, startToQuickMenu};

}  // namespace
}  // namespace talvo
