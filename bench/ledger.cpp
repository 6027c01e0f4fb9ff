/*
 * Times work on the ledger of the large books: saving an invoice, and drawing up lists and
 * statements. The reading benchmarks share onLargeBooks, which opens the kept books themselves, so
 * the work passed to it must not change them. The one that saves has a copy of its own. Set-up
 * stands before the timing loop, so that opening the books is not counted.
 */
#include "large_books.h"
#include "measure.h"

#include "base/dates.h"
#include "books/financials/statements.h"
#include "books/financials/trial_balance.h"
#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_invoice_ar.h"
#include "catalogue/vendor.h"
#include "support/test_books.h"

namespace talvo {
namespace {

/// Times `work` on a workstation that has the large books open.
Benchmark::Body onLargeBooks(const std::function<Cursor(DataSession&)>& work)
{
    // The work is captured by value because the body runs long after this function has returned:
    // the benchmarks are declared during static initialisation and run from main.
    return [work](benchmark::State& state) {
        Workstation desk(largeBooks(), largeBooks(), 1);
        for (auto _ : state) {
            // An empty result is an error, or else a query that finds nothing would pass as a very
            // fast one.
            if (work(desk.session).empty()) throw Error("The result is empty.");
        }
    };
}

const Benchmark post{{.name = "post", .limit = 0.1}, [](benchmark::State& state) {
                         // Static, so the books are copied once, on the first call, and not for
                         // each repetition. Later passes therefore work on books that already hold
                         // what the earlier ones saved. Processes that run other benchmarks never
                         // make this copy.
                         static const LargeBooksCopy books;
                         Workstation desk(books.path(), books.path(), 1);
                         InvoiceAP invoice(desk.session);
                         // The vendor is the first in the table, which must not be empty, since
                         // the row is used without a check.
                         invoice.oHeading = {.comp = "01",
                                             .typ = source::vendor,
                                             .reference = (*desk.session.table(vendor::table).first())[vendor::number],
                                             .docnum = "BENCH",
                                             .trandt = largeBooksToday()};
                         const Record line =
                             invoice.newInvoiceItem().set(tran::glnum, "74100").set(tran::gltranamt, 25);
                         // Ten equal lines of 25 make an invoice of 250. They are added ahead of
                         // the loop, which leaves only addInvoice to be timed.
                         for (int count = 0; count < 10; ++count) invoice.addInvoiceItem(line);
                         for (auto _ : state) invoice.addInvoice();
                     }};

const Benchmark openInvoices{{.name = "open-invoices", .limit = 2}, onLargeBooks([](DataSession& session) {
                                 return InvoiceAP(session).getViewDocuments({}, false);
                             })};

const Benchmark aging{{.name = "aging", .limit = 2}, onLargeBooks([](DataSession& session) {
                          return InvoiceAR(session).getReport_Inquiry({}, false, largeBooksToday(), largeBooksToday(),
                                                                      InquiryOrder::ByInvoiceDate);
                      })};

const Benchmark trialBalance{{.name = "trial-balance", .limit = 0.45}, onLargeBooks([](DataSession& session) {
                                 // One month before July 15, 2021 is June 15, 2021, and the two
                                 // bounds below are taken from that date, so the period is a month
                                 // that the books cover in full.
                                 const QDate lastMonth = largeBooksToday().addMonths(-1);
                                 return getReport_TrialBalance(session,
                                                               {.comp = "01",
                                                                .begDate = getBegMonth(lastMonth),
                                                                .endDate = getEndMonth(lastMonth),
                                                                .where = tran::comp == "01"},
                                                               false);
                             })};

const Benchmark balanceSheet{{.name = "balance-sheet", .limit = 1.5}, onLargeBooks([](DataSession& session) {
                                 return getReport_Balance(session, "01", largeBooksToday());
                             })};

}  // namespace
}  // namespace talvo
