// A listing of 50,000 postings by vendor: its first page, and all of it as a PDF.
#include "bench/measure.h"
#include "output/pages.h"
#include "output/report/report.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>

namespace talvo {
namespace {

constexpr int postings = 50'000;
// 50,000 postings at 50 each make 1,000 vendor groups, numbered 10000 to 10999, which just fit the
// five characters of the reference field.
constexpr int postingsOfAVendor = 50;

// The names under "value" and "by" are fields of the cursor that listing fills, so a field renamed
// in one place must be renamed in the other. The balance column is an expression over gltranamt
// and not a field.
constexpr char layout[] = R"json({
    "title": "Posting Register",
    "columns": [
        {"value": "docnum", "head": "Invoice"}, {"value": "trandt", "head": "Date"},
        {"value": "glnum", "head": "Account"}, {"value": "lease", "head": "Unit"},
        {"value": "desc", "head": "Description"}, {"value": "gltranamt", "head": "Amount", "total": true},
        {"value": "running(gltranamt)", "head": "Balance"}],
    "groups": [{"by": "reference", "head": "Vendor {reference}", "total": "Total for {reference}"}]})json";

Report listing()
{
    using enum FieldType;
    Cursor rows{{{"reference", Character, 5},
                 {"docnum", Character, 10},
                 {"trandt", Date, 8},
                 {"glnum", Character, 5},
                 {"lease", Character, 8},
                 {"desc", Character, 30},
                 {"gltranamt", Numeric, 15, 2}}};
    for (int n = 0; n < postings; ++n) {
        // Integer division gives 50 rows in a row the same vendor, so each group is already
        // together: rows 0 to 49 have 10000 and row 50 begins 10001.
        Record& row = rows.append().setValue("reference", QString::number(10000 + n / postingsOfAVendor));
        row.setValue("docnum", QString("INV%1").arg(n)).setValue("trandt", QDate(2021, 1, 1).addDays(n % 365));
        row.setValue("glnum", "74100").setValue("lease", QString("WELL%1").arg(n % 500));
        // The remainder spreads the amounts below 9,000.00: row 1 has 0.37, and row 30,000 has
        // 1,110,000 less 900,000, or 2,100.00.
        row.setValue("desc", "Pumping and gauging").setValue("gltranamt", Decimal::fromUnits(n * 37 % 900'000, 2));
    }
    return {QJsonDocument::fromJson(layout).object(), rows, {}, "Red Mesa Oil", "All vendors", QDate(2021, 12, 31)};
}

void previewFirstPage(benchmark::State& state)
{
    const Report report = listing();
    for (auto _ : state) {
        QImage page(letterPaper.toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled before anything is painted.
        page.fill(Qt::white);
        QPainter painter(&page);
        // The pages are laid out anew in each pass, so the time covers that as well as the
        // painting of page 0; building the rows is left out.
        reportPages(report)->paint(0, painter);
    }
}

void writeWholePdf(benchmark::State& state)
{
    const Report report = listing();
    const QTemporaryDir folder;
    // Each pass writes to the same path, in a folder that is removed at the end.
    for (auto _ : state) exportPdf(report, folder.filePath("register.pdf"));
}

const Benchmark preview{{.name = "preview", .limit = 1}, previewFirstPage};
const Benchmark pdf{{.name = "pdf", .limit = 10, .repetitions = 3}, writeWholePdf};

}  // namespace
}  // namespace talvo
