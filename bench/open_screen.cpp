// The A/P invoice entry on the large books, from its menu entry until every lookup has its rows.
#include "base/error.h"
#include "bench/large_books.h"
#include "bench/measure.h"
#include "ui/screen.h"

namespace talvo {
namespace {

void openInvoiceEntry(benchmark::State& state)
{
    const QTemporaryDir programDirectory;
    ManualClock clock(largeBooksToday().startOfDay());
    Application application(programDirectory.path(), clock);
    application.workplace().cDataDirectory = largeBooks();

    for (auto _ : state) {
        const std::unique_ptr<FormWindow> window = createForm("ap_inv_add", {});
        if (!window->init()) throw Error("The screen did not open.");
        window->show();
        window->activate();
        for (Control* field : dynamic_cast<frm&>(*window).controls()) {
            // The company comes first, and the others then read its rows to look for the key.
            if (dynamic_cast<combox*>(field)) field->set_value("01");
        }
        window->repaint();
    }
}

const Benchmark openScreen{{.name = "open-screen", .limit = 0.3}, openInvoiceEntry};

}  // namespace
}  // namespace talvo
