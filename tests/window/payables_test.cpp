// Keys typed ahead in the payables, in the real window: a payment typed right behind the key that opens its form, and
// the answer to the question before an invoice is deleted with the keys typed behind it. The program runs on an X
// server of the test's own, with no window manager and under one; every modal window waits a moment before it shows,
// so that the keys arrive together, as they do on a busy machine. What they did is read in the ledger.
#include "catalogue/codes.h"
#include "catalogue/tran.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "real_window.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace talvo {
namespace {

/// A row of the payables as the ledger holds it.
struct Posting {
    int id = 0;  ///< Negative once withdrawn.
    int invoice = 0;
    DocType type = DocType::Invoice;
    bool offset = false;
    QString vendor;
    QString amount;
    QString check;
    QString description;
    bool usedByStatements = false;
};

std::vector<Posting> payables(const RealWindow& window)
{
    std::vector<Posting> rows;
    const Table ledger = Directory{window.programPath() + "/TvData"}.open("TRAN");
    ledger.scan([&](const Record& row) {
        if (row.isDeleted() || std::abs(static_cast<int>(row[tran::tran_code])) != static_cast<int>(TranCode::AP))
            return;
        rows.push_back({row[tran::tran_id], std::abs(row[tran::inv_id]), row[tran::doctype], row[tran::is_offset],
                        row[tran::reference].trimmed(), row[tran::gltranamt].toString(2), row[tran::chknum].trimmed(),
                        row[tran::desc].trimmed(), row[tran::opupd] > 0});
    });
    return rows;
}

/// A payment applied to an invoice.
struct Payment {
    int invoice = 0;
    QString amount;
    QString check;
    QString description;
    bool operator==(const Payment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Payment& paid)
{
    return out << "invoice " << paid.invoice << ": " << paid.amount.toStdString() << ", check "
               << paid.check.toStdString() << ", \"" << paid.description.toStdString() << '"';
}

/// The payments made since the row `after`.
std::vector<Payment> paymentsSince(const std::vector<Posting>& rows, int after)
{
    std::vector<Payment> made;
    for (const Posting& row : rows)
        if (row.id > after && row.type == DocType::Payment && !row.offset)
            made.push_back({row.invoice, row.amount, row.check, row.description});
    return made;
}

/// The invoices of `vendor` that are still in the books.
std::set<int> invoicesOf(const std::vector<Posting>& rows, const QString& vendor)
{
    std::set<int> live;
    for (const Posting& row : rows)
        if (row.id > 0 && row.vendor == vendor) live.insert(row.invoice);
    return live;
}

/// The invoice whose line holds `description`; 0 where none does.
int invoiceDescribed(const std::vector<Posting>& rows, const QString& description)
{
    const auto found = std::ranges::find_if(rows, [&](const Posting& row) {
        return row.id > 0 && row.type == DocType::Invoice && !row.offset && row.description == description;
    });
    return found == rows.end() ? 0 : found->invoice;
}

/// The vendor with the most invoices of which no line has been used by a statement run, so that editing a line asks
/// nothing.
QString vendorOfUnusedInvoices(const std::vector<Posting>& rows)
{
    std::map<QString, std::set<int>> invoices;
    std::set<QString> used;
    for (const Posting& row : rows) {
        if (row.id <= 0 || row.offset || row.type != DocType::Invoice) continue;
        invoices[row.vendor].insert(row.invoice);
        if (row.usedByStatements) used.insert(row.vendor);
    }
    QString most;
    for (const auto& [vendor, its] : invoices)
        if (!used.contains(vendor) && (most.isEmpty() || its.size() > invoices[most].size())) most = vendor;
    return most;
}

/// The keys that type `text`, of small letters, digits, spaces and points.
QStringList typed(const QString& text)
{
    QStringList keys = typing(text);
    keys.replaceInStrings(QRegularExpression("^\\.$"), "period");
    return keys;
}

/// The payment of burst `sent`, an amount, a check number and a description of its own.
Payment paymentOf(int sent, int invoice)
{
    return {invoice, QString("%1.01").arg(sent), QString("70%1").arg(sent), QString("paid %1").arg(sent)};
}

/// The keys that fill in Apply Payment with `paid`, from its Amount on, paid from the operating account, and OK.
QStringList paying(const Payment& paid)
{
    const QStringList tab2{"Tab", "Tab"};
    return typed(paid.amount) + tab2 + typed("10100") + tab2 + typed(paid.check) + tab2 + typed(paid.description) +
           QStringList{"alt+o"};
}

enum class Form { ManualPayment, InvoiceEdit };
enum class Outcome {
    Paid,     ///< One payment as typed, on the first invoice of the list.
    Kept,     ///< No invoice deleted, and the first one's line changed.
    Deleted,  ///< The first invoice deleted, and the next one's line changed.
};

/// The description that burst `sent` gives the line it changes.
QString lineOf(Outcome outcome, int sent)
{
    return QString(outcome == Outcome::Kept ? "kept %1" : "after %1").arg(sent);
}

/// In Edit A/P Invoice, the first line's description changed to that of burst `sent`, the line saved and the invoice
/// too.
QStringList describing(Outcome outcome, int sent)
{
    return QStringList{"alt+e", "Tab", "Tab", "Tab", "Tab"} + typed(lineOf(outcome, sent)) +
           QStringList{"alt+s", "alt+o"};
}

struct Burst {
    const char* what;
    Form form;
    QStringList (*keys)(int sent);  ///< Of burst `sent`, with values of its own.
    Outcome outcome;
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

constexpr int bursts = 20;
/// Milliseconds within which a second click on the same place is a double click, with a margin.
constexpr qint64 doubleClick = 800;

class Payables : public testing::TestWithParam<Burst> {
protected:
    void TearDown() override { window_.reset(); }
    void typeEachBurst() const;

    static inline std::unique_ptr<RealWindow> window_;

private:
    /// Opens the form from the Quick Menu and lists its invoices; for Invoice Edit, those of `vendor`, the paid ones
    /// too.
    static void open(Form form, const QString& vendor);
    /// A question, Apply Payment or Edit A/P Invoice is open.
    static bool anythingOpen();
    /// Nothing is left open in front of the form, and the main window has the focus.
    static void expectNothingOpen();
};

/// On an X server with no window manager, where the program alone moves the focus.
class PayablesBare : public Payables {
protected:
    void SetUp() override { window_ = std::make_unique<RealWindow>(false); }
};

/// Under a window manager, which moves the focus its own way as windows come and go.
class PayablesManaged : public Payables {
protected:
    void SetUp() override { window_ = std::make_unique<RealWindow>(true); }
};

void Payables::open(Form form, const QString& vendor)
{
    RealWindow& window = *window_;
    // The start reads the ledger too: the form is known to be open once it is open again.
    ASSERT_TRUE(eventually([&] { return !window.holdsOpen("TRAN.DBF"); }));
    window.keys({"p"});
    window.keys({form == Form::ManualPayment ? "2" : "3"});
    ASSERT_TRUE(eventually([&] { return window.holdsOpen("TRAN.DBF"); })) << "The form did not open";
    // Once it has come up whole, with the focus in its first field, Company.
    ASSERT_TRUE(window.settles());
    if (form == Form::InvoiceEdit) {
        window.keys(QStringList{"Tab"} + typed(vendor.toLower()) + QStringList{"Tab"});
        // List Zero Balance Invoices.
        window.click(796, 176);
    }
    window.keys({"alt+g"});
    // Once the grid shows its rows.
    ASSERT_TRUE(window.settles());
}

bool Payables::anythingOpen()
{
    return window_->questionOpen() || !window_->windows("^(Apply Payment|Edit A/P Invoice)$").isEmpty();
}

void Payables::expectNothingOpen()
{
    EXPECT_FALSE(anythingOpen());
    EXPECT_TRUE(window_->focused().startsWith("Talvo 2021 ")) << "The focus is on " << window_->focused().toStdString();
}

void Payables::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    std::vector<Posting> rows = payables(window);
    const QString vendor = vendorOfUnusedInvoices(rows);
    ASSERT_FALSE(vendor.isEmpty());
    open(burst.form, vendor);
    const int lastBefore = std::ranges::max(rows, {}, &Posting::id).id;
    std::set<int> invoices = invoicesOf(rows, vendor);
    std::vector<Payment> expected;
    int first = 0;  // The invoice in the first row, once a burst has shown which it is.
    QElapsedTimer sinceClick;
    sinceClick.start();

    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        // As a user picks the invoice: a click, which two in a moment would make a double click.
        QThread::msleep(std::max<qint64>(0, doubleClick - sinceClick.restart()));
        window.click(522, burst.form == Form::ManualPayment ? 233 : 257);
        sinceClick.restart();
        window.keys(burst.keys(sent));

        if (burst.outcome == Outcome::Paid) {
            std::vector<Payment> made;
            const bool paid = eventually(
                [&] {
                    made = paymentsSince(payables(window), lastBefore);
                    return made.size() >= expected.size() + 1;
                },
                10'000);
            ASSERT_TRUE(paid) << "No payment was made";
            if (!first) first = made.back().invoice;
            expected.push_back(paymentOf(sent, first));
            EXPECT_EQ(made, expected);
        } else {
            const QString description = lineOf(burst.outcome, sent);
            int edited = 0;
            EXPECT_TRUE(eventually(
                [&] {
                    rows = payables(window);
                    return (edited = invoiceDescribed(rows, description)) != 0;
                },
                10'000))
                << "No line was changed";
            std::set<int> now = invoicesOf(rows, vendor);
            std::set<int> gone;
            std::ranges::set_difference(invoices, now, std::inserter(gone, gone.end()));
            if (burst.outcome == Outcome::Kept) {
                EXPECT_TRUE(gone.empty()) << "An invoice was deleted";
                if (!first) first = edited;
                EXPECT_EQ(edited, first) << "Another invoice was edited";
            } else {
                EXPECT_EQ(gone.size(), 1u) << "Not one invoice was deleted";
                EXPECT_TRUE(now.contains(edited)) << "The line changed is of an invoice deleted";
                // The first row is the one that the burst before edited.
                if (first && !gone.empty()) EXPECT_EQ(*gone.begin(), first);
                first = edited;
            }
            invoices = now;
        }
        // Nothing typed is left over to answer a later question, nor a form open that it left behind.
        expectNothingOpen();
        // The next burst starts at the list again.
        for (int tries = 0; tries < 3 && anythingOpen(); ++tries) {
            window.keys({"Escape"});
            QThread::msleep(500);
        }
    }
}

TEST_P(PayablesBare, reachTheFormsAndQuestionsInOrder)
{
    typeEachBurst();
}

TEST_P(PayablesManaged, reachTheFormsAndQuestionsInOrder)
{
    typeEachBurst();
}

const auto kinds = testing::Values(
    Burst{"a payment typed behind Make Payment is made as typed", Form::ManualPayment,
          [](int sent) { return QStringList{"alt+m"} + paying(paymentOf(sent, 0)); }, Outcome::Paid},
    Burst{"Escape behind Make Payment closes it and the payment typed after goes to the next", Form::ManualPayment,
          [](int sent) {
              return QStringList{"alt+m", "Escape", "alt+m"} + paying(paymentOf(sent, 0));
          },
          Outcome::Paid},
    Burst{"Cancel behind an amount typed closes it and the payment typed after goes to the next", Form::ManualPayment,
          [](int sent) {
              return QStringList{"alt+m", "9", "9", "alt+c", "alt+m"} + paying(paymentOf(sent, 0));
          },
          Outcome::Paid},
    Burst{"N behind Delete keeps the invoice and Edit changes its line", Form::InvoiceEdit,
          [](int sent) {
              return QStringList{"alt+d", "n", "alt+e"} + describing(Outcome::Kept, sent);
          },
          Outcome::Kept},
    // The bank rows of these payments were dropped when they cleared, which the deletion warns of.
    Burst{"Y behind Delete deletes a paid invoice Enter takes the warning and the keys behind edit the next",
          Form::InvoiceEdit,
          [](int sent) {
              return QStringList{"alt+d", "y", "Return", "alt+e"} + describing(Outcome::Deleted, sent);
          },
          Outcome::Deleted});

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, PayablesBare, kinds, nameOf);
INSTANTIATE_TEST_SUITE_P(RealWindow, PayablesManaged, kinds, nameOf);

}  // namespace
}  // namespace talvo
