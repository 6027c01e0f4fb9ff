// Keys typed ahead of the modal windows that a report and the export take on their way: the report's form, the printer
// choice, the preview, the question before a PDF file is replaced, the file choosers and the message that ends an
// export. Each burst is sent at once from the main window, as a fast typist who knows the way types it, and what it did
// is read in the files it writes and on the screen.
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "real_window.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

/// Keys that type `text`: letters of either case, digits and dots.
QStringList spelled(const QString& text)
{
    QStringList keys;
    for (const QChar letter : text) keys << (letter == '.' ? QString("period") : QString(letter));
    return keys;
}

/// From the main window, A/P, Reports, Posting Register: the report's form, which is modal.
const QStringList postingRegister{"alt+p", "Up", "Right", "Return"};

/// From the main window, Tools, Data Tools, Export Data Files.
const QStringList exportWizard{"alt+l", "Down", "Down", "Down", "Down", "Down",  "Right",
                               "Down",  "Down", "Down", "Down", "Down", "Return"};

/// In the printer choice, the file of Print to PDF, which is the printer where there is none other.
QStringList pdfNamed(const QString& name)
{
    return QStringList{"alt+f"} + spelled(name) + QStringList{"Return"};
}

struct Burst {
    const char* what;
    QStringList keys;     ///< With the key "@" for the digits of the burst's number.
    const char* written;  ///< The file in the books' folder that the burst writes, with "@" for its number.
    /// A file that the test puts in the books' folder before the burst: where it is not the one written, the burst
    /// leaves it as it was.
    const char* before = nullptr;
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

/// Each burst is sent this many times.
constexpr int bursts = 20;

constexpr char leftBefore[] = "left here before";

class Modals : public testing::TestWithParam<Burst> {
protected:
    void TearDown() override { window_.reset(); }

    static QString books() { return window_->programPath() + "/TvData"; }

    /// What the program shows is its main window alone, which has the focus.
    static bool atMainWindow()
    {
        return window_->windows("^(Talvo 2021|Print.*|Export Wizard|Browse|.*Table.*|Preview)$").isEmpty() &&
               window_->focused().startsWith("Talvo 2021 ");
    }

    void typeEachBurst() const;

    static inline std::unique_ptr<RealWindow> window_;
};

/// On an X server with no window manager, where the program alone moves the focus.
class ModalsBare : public Modals {
protected:
    void SetUp() override { window_ = std::make_unique<RealWindow>(false); }
};

/// Under a window manager, which moves the focus its own way as windows come and go.
class ModalsManaged : public Modals {
protected:
    void SetUp() override { window_ = std::make_unique<RealWindow>(true); }
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Modals::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        const QString number = QString::number(sent);
        const auto path = [&](const char* name) { return books() + '/' + QString(name).replace('@', number); };
        const QString written = path(burst.written);
        if (burst.before) {
            QFile file(path(burst.before));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(leftBefore) > 0);
        }
        QStringList keys;
        for (const QString& key : burst.keys) keys << (key == "@" ? spelled(number) : QStringList{key});
        window.keys(keys);

        QByteArray content;
        const bool pdf = written.endsWith(".pdf");
        EXPECT_TRUE(eventually(
            [&] { return pdf ? (content = contentOf(written)).startsWith("%PDF") : QFile::exists(written); }, 10'000))
            << written.toStdString() << ": " << content.left(20).toStdString();
        if (!pdf && QFile::exists(written))
            EXPECT_EQ(Directory{books()}.open(QFileInfo(written).fileName()).count(),
                      Directory{books()}.open("CUST").count());
        if (burst.before && path(burst.before) != written) EXPECT_EQ(contentOf(path(burst.before)), leftBefore);
        // All that the burst typed has been done: the main window is in front, and nothing is asked.
        EXPECT_TRUE(eventually(atMainWindow, 10'000)) << "In front: " << window.focused().toStdString();

        // The next burst starts at the main window, whatever this one left.
        for (int tries = 0; tries < 5 && !atMainWindow(); ++tries) {
            window.keys({"Escape"});
            QThread::msleep(500);
        }
        ASSERT_TRUE(atMainWindow()) << "In front: " << window.focused().toStdString();
    }
}

TEST_P(ModalsBare, reachEachWindowInOrderAndWhatIsInFrontOnceItCloses)
{
    typeEachBurst();
}

TEST_P(ModalsManaged, reachEachWindowInOrderAndWhatIsInFrontOnceItCloses)
{
    typeEachBurst();
}

const auto kinds = testing::Values(
    Burst{"a report printed from its menu to a PDF file named in the printer choice, then its form closed",
          postingRegister + QStringList{"alt+p"} + pdfNamed("printed@") + QStringList{"alt+c"}, "printed@.pdf"},
    Burst{"a report previewed, printed from the preview to a PDF file, the preview and the form closed",
          postingRegister + QStringList{"alt+v", "alt+p"} + pdfNamed("previewed@") + QStringList{"alt+c", "alt+c"},
          "previewed@.pdf"},
    Burst{"Y to the question before a PDF file is replaced replaces it",
          postingRegister + QStringList{"alt+p"} + pdfNamed("again@") + QStringList{"y", "alt+c"}, "again@.pdf",
          "again@.pdf"},
    Burst{"N to the question before a PDF file is replaced keeps it, and the form prints again once the printer choice "
          "is left",
          postingRegister + QStringList{"alt+p"} + pdfNamed("kept@") + QStringList{"n", "Escape", "alt+p"} +
              pdfNamed("then@") + QStringList{"alt+c"},
          "then@.pdf", "kept@.pdf"},
    Burst{"a table exported to a file named in the export wizard's file choosers",
          exportWizard + QStringList{"space"} + spelled("CUST.DBF") +
              QStringList{"Return", "Tab", "Tab", "Tab", "space", "alt+n", "alt+n", "alt+n", "alt+s"} +
              spelled("exported@.dbf") + QStringList{"Return", "alt+f", "Return"},
          "exported@.dbf"});

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, ModalsBare, kinds, nameOf);
INSTANTIATE_TEST_SUITE_P(RealWindow, ModalsManaged, kinds, nameOf);

}  // namespace
}  // namespace talvo
