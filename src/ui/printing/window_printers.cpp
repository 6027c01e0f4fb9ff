/*
 * Gives printing code its printers and preview windows, and hands collected text to a form's
 * report. `choose` stores what the user picked and answers its position in `chosen_`; `print` and
 * `sendRaw` take that number to find the printer again. The two functions at the end turn an
 * `OldPrint` into rows and pass them to `reportIt_Output`, so the form gathers nothing.
 */
#include "ui/printing/window_printers.h"

#include "output/old_print.h"
#include "outside/raw_printing.h"
#include "ui/printing/preview.h"
#include "ui/printing/report_pipeline.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace talvo {
namespace {

QString freeNameBeside(const QString& path)
{
    // Counts from the first name each time, so a third job becomes "Checks-3.pdf" and not
    // "Checks-2-2.pdf".
    const QFileInfo first(path);
    for (int number = 2;; ++number) {
        const QString other = first.dir().filePath(first.completeBaseName() + QString("-%1.pdf").arg(number));
        if (!QFileInfo::exists(other)) return other;
    }
}

void putOut(Cursor lines, ReportPipeline& form, ReportMode mode)
{
    if (lines.empty()) return;
    // Empty text has returned above, before the form's rows are replaced. A failure in the output
    // is not caught by `reportIt`, which is passed by here.
    form.curReport = std::move(lines);
    form.reportIt_Output(mode);
}

}  // namespace

WindowPrinters::WindowPrinters(QWidget* parent, QString name) : parent_(parent), name_(std::move(name)) {}

int WindowPrinters::choose(const QString& fileName)
{
    const std::optional<PrinterChoice> choice = choosePrinter(fileName.isEmpty() ? name_ : fileName, parent_);
    if (!choice) return noPrinter;
    chosen_.push_back({*choice});
    // Choices are never removed, so a number stays valid as long as this object.
    return static_cast<int>(chosen_.size()) - 1;
}

void WindowPrinters::print(Pages& pages, int printer)
{
    Chosen& chosen = chosen_.at(printer);
    PrinterChoice choice = chosen.choice;
    if (chosen.used && choice.printer.isEmpty()) choice.pdfPath = freeNameBeside(choice.pdfPath);
    printOn(choice, pages);
    // Set after the job, so one that threw leaves the chosen name for the next.
    chosen.used = true;
}

bool WindowPrinters::sendRaw(const QByteArray& bytes, int printer)
{
    const QString& queue = chosen_.at(printer).choice.printer;
    // A PDF has no queue to take raw bytes; false tells the caller that nothing was sent.
    if (queue.isEmpty()) return false;
    printRaw(queue, bytes);
    return true;
}

void WindowPrinters::preview(Pages& pages)
{
    previewPages(pages, parent_);
}

void WindowPrinters::showText(const QString& title, const QString& text)
{
    constexpr int columnsShown = 88;
    QDialog window(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                                Qt::WindowCloseButtonHint);
    window.setWindowTitle(title);

    auto* view = new QPlainTextEdit;
    view->setAccessibleName(title);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFont("Courier New", LinePages::normalFontSize));
    // A form feed becomes a line break and a rule of 80 dashes, so that page ends stay visible.
    view->setPlainText(QString(text).replace('\f', '\n' + QString(80, u'─')));
    view->document()->setDocumentMargin(view->fontMetrics().horizontalAdvance(QString(2, '0')));  // As paper has.

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Its letter, as the preview of a report has one: Alt+C closes beside Escape.
    buttons->button(QDialogButtonBox::Close)->setText("&Close");
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    layout->addWidget(buttons);

    const QSize screen = window.screen()->availableSize() * 0.8;
    // Wide enough for 88 columns, but within 80 percent of the screen, which is also the height.
    window.resize(
        screen.boundedTo({view->fontMetrics().horizontalAdvance(QString(columnsShown, '0')), screen.height()}));
    window.exec();
}

void oldPrintToNewPrint(const OldPrint& oprint, ReportPipeline& form, ReportMode mode)
{
    putOut(oprint.textToDBF(), form, mode);
}

void noPagesOldPrintToNewPrint(const OldPrint& oprint, ReportPipeline& form, ReportMode mode)
{
    putOut(oprint.noPagesTextToDBF(), form, mode);
}

}  // namespace talvo
