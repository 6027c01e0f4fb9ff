/*
 * Asks where a document is to go and sends it there, to a print queue or into a PDF file.
 * `choosePrinter` runs the dialog and answers a plain `PrinterChoice`, which `printOn` can take
 * later and more than once; `printPages` does both in turn. An empty printer name stands for the
 * PDF throughout. The dialog judges the entries before it closes, and `printOn` checks the printer
 * or the file name again when it prints. Pages are typed from 1 and stored from 0.
 */
#include "ui/printing/printer_choice.h"

#include "base/error.h"
#include "ui/app/application.h"
#include "ui/app/user_files.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace talvo {
namespace {

constexpr char printToPdf[] = "Print to PDF";
constexpr int mostPages = 99999;

QString proposedPath(const QString& folder, QString title)
{
    static const QRegularExpression unfit(R"([\\/:*?"<>|])");
    // Gaps are closed after the unfit characters are gone: "A/R: Aging" gives "AR Aging.pdf", and
    // a title with nothing left gives "Report.pdf".
    title = title.remove(unfit).simplified();
    return QDir(folder).filePath((title.isEmpty() ? "Report" : title) + ".pdf");
}

class PrinterDialog : public QDialog {
public:
    PrinterDialog(const QString& title, QWidget* parent, PrintOptions options) : QDialog(parent)
    {
        setWindowTitle("Print");
        // The PDF entry must stay last, since `toPdf` knows it by its position.
        printer_->addItems(QPrinterInfo::availablePrinterNames() << printToPdf);
        // A name that is not in the list leaves the first entry chosen.
        printer_->setCurrentText(lastPrinter.isEmpty() ? QPrinterInfo::defaultPrinterName() : lastPrinter);
        file_->setText(proposedPath(oApp().cDataDirectory(), title));
        file_->setMinimumWidth(fontMetrics().averageCharWidth() * 55);
        browse_->setAutoDefault(false);

        addRow("P&rinter", printer_, {});
        addRow("&File", file_, {browse_});
        if (options == PrintOptions::PagesAndCopies) addPagesAndCopies();
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
        QPushButton* print = buttons->addButton("&Print", QDialogButtonBox::AcceptRole);
        form_->addRow(buttons);
        // Enter prints wherever the focus is; only a button in the dialog can be its default.
        buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
        buttons->button(QDialogButtonBox::Cancel)->setText("&Cancel");
        print->setDefault(true);
        form_->setSizeConstraint(QLayout::SetFixedSize);

        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(browse_, &QPushButton::clicked, this, &PrinterDialog::browse);
        connect(printer_, &QComboBox::currentIndexChanged, this, &PrinterDialog::followPrinter);
        // The printer was chosen before the signal was connected, so the fields are matched to it
        // here, after `copies_` may have been made.
        followPrinter();
    }

    PrinterChoice choice() const
    {
        PrinterChoice choice;
        if (toPdf())
            choice.pdfPath = pdfPath();
        else
            choice.printer = printer_->currentText();
        // Without the page and copy fields the defaults of `PrinterChoice` stand.
        if (!copies_) return choice;
        choice.copies = copies_->value();
        // From 3 to 5 is stored as 2 to 4. A last page of 0, shown as "last", leaves the end of
        // the range open.
        choice.range.first = first_->value() - 1;
        if (last_->value() > 0) choice.range.last = last_->value() - 1;
        return choice;
    }

    void accept() override
    {
        if (const QString fault = faultOf(choice()); !fault.isEmpty()) return oApp().dialogs().warn(fault);
        // Asked here for typed and browsed names alike; `browse` turns off the file dialog's own
        // question so that it is not put twice.
        const bool replaces = toPdf() && existingUserFile(pdfPath());
        if (replaces && !oApp().dialogs().ask("This file already exists.  Do you want to overwrite it?", Answer::No))
            return;
        lastPrinter = printer_->currentText();
        QDialog::accept();
    }

private:
    static inline QString lastPrinter;

    void addRow(const QString& caption, QWidget* field, std::initializer_list<QWidget*> beside)
    {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        for (QWidget* widget : beside) row->addWidget(widget);
        if (qobject_cast<QSpinBox*>(field)) row->addStretch();
        form_->addRow(label, row);
    }

    void addPagesAndCopies()
    {
        for (QSpinBox** box : {&first_, &last_, &copies_}) (*box = new QSpinBox)->setRange(1, mostPages);
        last_->setMinimum(0);
        last_->setValue(0);
        last_->setSpecialValueText("last");
        last_->setAccessibleName("To page");
        copies_->setMaximum(99);
        addRow("From pa&ge", first_, {new QLabel("to"), last_});
        addRow("C&opies", copies_, {});
    }

    bool toPdf() const { return printer_->currentIndex() == printer_->count() - 1; }

    QString pdfPath() const
    {
        const QString typed = file_->text().trimmed();
        const bool hasExtension = typed.endsWith(".pdf", Qt::CaseInsensitive);
        // `filePath` leaves an absolute path as it is and puts a bare name in the data directory:
        // "july" becomes "july.pdf" there, while "D:/out/july.PDF" stays.
        return QDir(oApp().cDataDirectory()).filePath(hasExtension ? typed : typed + ".pdf");
    }

    QString faultOf(const PrinterChoice& choice) const
    {
        if (choice.range.last && *choice.range.last < choice.range.first) return "The last page lies before the first.";
        if (!toPdf()) return {};
        // The typed text is tested, because `pdfPath` makes ".pdf" of an empty field.
        if (file_->text().trimmed().isEmpty()) return "File name required!";
        const QDir folder = QFileInfo(choice.pdfPath).dir();
        if (!folder.exists()) return QString("The folder %1 does not exist.").arg(folder.path());
        return refusalOfUserFile(choice.pdfPath).value_or(QString());
    }

    void followPrinter()
    {
        file_->setEnabled(toPdf());
        browse_->setEnabled(toPdf());
        // `copies_` is null when the dialog offers the printer alone. `printOn` takes no count of
        // copies for a PDF, so the field is switched off for it.
        if (copies_) copies_->setEnabled(!toPdf());
    }

    void browse()
    {
        const QString path = QFileDialog::getSaveFileName(this, printToPdf, pdfPath(), "PDF files (*.pdf)", nullptr,
                                                          QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty()) file_->setText(path);
    }

    QFormLayout* form_ = new QFormLayout(this);
    QComboBox* printer_ = new QComboBox;
    QLineEdit* file_ = new QLineEdit;
    QPushButton* browse_ = new QPushButton("&Browse...");
    QSpinBox* first_ = nullptr;
    QSpinBox* last_ = nullptr;
    QSpinBox* copies_ = nullptr;
};

}  // namespace

std::optional<PrinterChoice> choosePrinter(const QString& title, QWidget* parent, PrintOptions options)
{
    PrinterDialog dialog(title, parent ? parent : QApplication::activeWindow(), options);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.choice();
}

void printOn(const PrinterChoice& choice, Pages& pages)
{
    // Tested before a printer or a file is touched, so a range that starts beyond the end produces
    // nothing.
    if (!pages.hasPage(choice.range.first))
        throw Error(QString("\"%1\" has no page %2.").arg(pages.title()).arg(choice.range.first + 1));
    if (choice.printer.isEmpty()) {
        // Judged before the pages are laid out, so that a refused name costs no wait.
        if (const std::optional<QString> refusal = refusalOfUserFile(choice.pdfPath)) throw Error(*refusal);
        // The PDF is finished before `writeUserFile` is called, so a failure while it is being
        // made does not reach the file.
        return writeUserFile(choice.pdfPath, pdfOf(pages, &oApp().progress(), choice.range));
    }

    // Looked up again, since the queue may have gone after the choice was made.
    const QPrinterInfo queue = QPrinterInfo::printerInfo(choice.printer);
    if (queue.isNull()) throw Error(QString("The printer %1 is not available.").arg(choice.printer));
    QPrinter printer(queue, QPrinter::HighResolution);
    printer.setDocName(pages.title());
    // Puts the origin at the corner of the paper instead of that of its printable area.
    printer.setFullPage(true);
    printer.setCopyCount(choice.copies);
    printer.setCollateCopies(true);
    setPaper(printer, pages);
    paintPages(pages, printer, choice.range, &oApp().progress());
}

bool printPages(Pages& pages, QWidget* parent)
{
    const std::optional<PrinterChoice> choice = choosePrinter(pages.title(), parent, PrintOptions::PagesAndCopies);
    if (choice) printOn(*choice, pages);
    // A failure has thrown by now, so true means that `printOn` went through.
    return choice.has_value();
}

}  // namespace talvo
