// A year of the large books' transactions, fetched and shown in the Transaction Listing.
#include "base/error.h"
#include "bench/large_books.h"
#include "bench/measure.h"
#include "ui/screen.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

void listAYear(benchmark::State& state)
{
    const QTemporaryDir programDirectory;
    // The clock stands at the day that the books lead up to, so the screen opens on a day that has
    // transactions behind it.
    ManualClock clock(largeBooksToday().startOfDay());
    Application application(programDirectory.path(), clock);
    application.workplace().cDataDirectory = largeBooks();
    const std::unique_ptr<FormWindow> window = createForm("trans_list", {});
    if (!window->init()) throw Error("The screen did not open.");
    window->show();
    auto& listing = dynamic_cast<invoice_list&>(*window);
    // Set once before the loop, so each fetch is narrowed by it. The comparison leaves out July
    // 15, 2020 itself: the first day listed is July 16.
    listing.filter().addToFilterExpression([] { return tran::trandt > largeBooksToday().addYears(-1); });

    for (auto _ : state) {
        if (!listing.getViews()) throw Error("Nothing was listed.");
        window->repaint();
    }
}

const Benchmark listing{{.name = "listing", .limit = 2}, listAYear};

}  // namespace
}  // namespace talvo
