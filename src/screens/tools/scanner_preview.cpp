// Scanning a paper document to look at its pages before they are kept: turn, zoom and delete them, then save all of
// them as one PDF under the name that the caller gives. Scanning always uses the first device.
#include "output/scans/scanned_pdf.h"
#include "output/whole_file.h"
#include "ui/screen.h"

#include <QBuffer>
#include <QLabel>
#include <QScrollArea>
#include <QTransform>

namespace talvo {
namespace {

// Shows scanned pages one at a time and writes them to a single PDF. A scan fills pages_, and
// rotating or deleting changes that list directly, so a save writes the pages as they then stand.
// Page changes go through turnTo(), which keeps current_ in range, then showPage(), which draws
// the page, and refreshButtons(), which enables only what applies. Scanner work reports back
// through callbacks, and a failed scan or a missing device closes the form.
constexpr int dpi = 300;
/// The display modes in the order Zoom steps through them; 10 fits the page to the window.
constexpr int fitted = 10;
// Indexed by mode_ from 1 to 7; entry 0 only fills the place, since the modes count from 1. In
// mode 3 the factor is 0.5, so a page 2550 pixels wide is drawn 1275 wide.
constexpr double scales[] = {0, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.5};

class scannerpreview : public frm {
public:
    explicit scannerpreview(const QString& cScanDocName)
        : frm({.caption = "Document Scanner", .modal = true, .saveState = true}), cScanDocName_(cScanDocName)
    {
        Panel& top = body().row();
        source_ = &top.add<cbo>("Image Source");
        invoice_ = &top.add<chk>("Add Invoice on Save & Close").remembered();
        showDialog_ = &top.add<chk>("Show TWAIN interface").remembered();
        feeder_ = &top.add<chk>("Enable Multi-Scan Feed").remembered();
        picture_ = new QLabel;
        picture_->setAlignment(Qt::AlignCenter);
        scroll_ = new QScrollArea;
        scroll_->setWidget(picture_);
        // Lets the label fill the window, so a small page stays centered, while a page larger than
        // the window still gets scroll bars.
        scroll_->setWidgetResizable(true);
        scroll_->setMinimumSize(60 * fontMetrics().averageCharWidth(), 24 * fontMetrics().lineSpacing());
        body().place(scroll_, true);
        counter_ = &body().note();

        cmdScan_ = &addButton("&Scan", [this] { scan(); });
        cmdRotate_ = &addButton("&Rotate", [this] { rotate(); });
        cmdZoom_ = &addButton("&Zoom", [this] { zoom(); });
        cmdPrev_ = &addButton("<- Prev Page", [this] { turnTo(current_ - 1); });
        cmdNext_ = &addButton("Next Page - >", [this] { turnTo(current_ + 1); });
        cmdDelete_ = &addButton("&Delete Current Page", [this] { deletePage(); });
        cmdSave_ = &addButton("Save && Close", [this] { save(); });
        addCloseButton("Clear && Close");
    }

private:
    /// The form opens at once, and the devices are looked for meanwhile; without one it closes again.
    void onAfterFormCreated() override
    {
        source_->choices({Choice(QString(), "Looking for scanners...")});
        source_->enableIt(false);
        cmdScan_->enableIt(false);
        // With no pages yet this turns off the page buttons and shows "0 / Total Pages 0".
        refreshButtons();
        scanning_.lookForScanners([this](const QStringList& names) {
            sources_ = names;
            if (sources_.isEmpty()) {
                dialogs().warn("No TWAIN compliant device found! Is device turned on?");
                close();
                return;
            }
            Choices choices;
            for (const QString& name : sources_) choices.emplace_back(name);
            source_->choices(choices);
            source_->enableIt(true);
            cmdScan_->enableIt(true);
        });
    }

    void scan()
    {
        if (!pages_.empty() && dialogs().show({"Rescanning will delete all current pages.\n\nDo you want to continue?",
                                               Icon::Stop, Buttons::YesNo}) != Answer::Yes)
            return;
        cmdScan_->enableIt(false);
        scanning_.scan<std::vector<QImage>>(
            sources_.front(),
            [feed = feeder_->get_value()](Scanner& scanner) {
                if (feed) scanner.useFeeder();
                // Options are set only where the device reports them. The same dpi goes to
                // writeScannedPdf() in save(), so a change to the constant reaches both.
                if (scanner.hasOption("resolution")) scanner.setOption("resolution", QString::number(dpi));
                if (scanner.hasOption("mode")) scanner.setOption("mode", "Gray");
                std::vector<QImage> pages;
                for (const ScannedPage& page : scanner.allPages()) pages.push_back(imageOf(page));
                return pages;
            },
            [this](std::vector<QImage> pages) {
                // The old pages are replaced only when a scan succeeds. If it yields none,
                // turnTo(1) settles on page 0 and the page buttons go off.
                pages_ = std::move(pages);
                turnTo(1);
            },
            [this](const QString& failure) {
                dialogs().warn("Scan failed.\n\n" + failure);
                close();
            });
    }

    void rotate()
    {
        const StatusScope saving(session().progress(), {}, "Saving changes to image buffer, please wait...");
        // The turned image replaces the page in pages_, so the turn is kept in the saved PDF. The
        // button is enabled only while there are pages, which keeps the index valid.
        QImage& page = pages_[current_ - 1];
        page = page.transformed(QTransform().rotate(90));
        showPage();
    }

    void zoom()
    {
        // Steps from fitted to 1, then up to 7; the 8 that follows is turned back into fitted
        // before it can index scales, which has no such entry.
        mode_ = mode_ == fitted ? 1 : mode_ + 1;
        if (mode_ == 8) mode_ = fitted;
        showPage();
    }

    void deletePage()
    {
        // The last page is not erased here: after a Yes the form closes, and after a No the page
        // stays as it was.
        if (pages_.size() == 1) {
            const Message emptying{"Emptying the image buffer will close this window.\nYou will get a chance to "
                                   "rescan if you need to do so.\n\nDo you want to continue?",
                                   Icon::Stop, Buttons::YesNo};
            if (dialogs().show(emptying) != Answer::Yes) return;
            vRetVal = 1;
            close();
            return;
        }
        if (dialogs().show({"Are you sure you want to delete this page?", Icon::Stop, Buttons::YesNo}) != Answer::Yes)
            return;
        pages_.erase(pages_.begin() + (current_ - 1));
        // Shows the page before the deleted one: deleting page 3 of 5 shows page 2. Deleting page
        // 1 shows the former page 2, which is now page 1.
        turnTo(std::max(1, current_ - 1));
    }

    /// A save that fails keeps the form open with its pages, so that nothing scanned is lost.
    void save()
    {
        bool saved = false;
        {
            // The inner block ends the status text before a warning is shown or the form closes.
            StatusScope saving(session().progress(), {}, "Saving to PDF format, please wait...");
            QByteArray pdf;
            QBuffer file(&pdf);
            try {
                file.open(QIODevice::WriteOnly);
                writeScannedPdf(pages_, dpi, file, [&](int page) {
                    if (pages_.size() > 1) saving.say(QString("Saving to PDF format, finalizing page %1...").arg(page));
                });
                // Put in the place of whatever lies at the name, never written through a link there.
                writeWholeFile(cScanDocName_, pdf);
                saved = true;
            } catch (const Error&) {
            }
        }
        if (!saved) {
            dialogs().warn("Saving scanned document failed.");
            return;
        }
        vRetVal = true;
        if (invoice_->get_value()) oTaskManager().loadForm("ap_inv_add", FormType::Modeless, {Record()});
        close();
    }

    void turnTo(int page)
    {
        // Without pages both bounds are 0, because std::clamp requires the lower one not to exceed
        // the upper. With 4 pages, a call for page 5 gives 4.
        current_ = std::clamp(page, pages_.empty() ? 0 : 1, int(pages_.size()));
        showPage();
    }

    void showPage()
    {
        if (pages_.empty()) {
            picture_->clear();
        } else {
            // Each view is scaled from the stored page and not from the last view, so repeated
            // zooming loses no detail and the saved image is unaffected.
            const QImage& page = pages_[current_ - 1];
            const QSize room = scroll_->viewport()->size();
            const QImage shown = mode_ == fitted
                                     ? page.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                     : page.scaledToWidth(int(page.width() * scales[mode_]), Qt::SmoothTransformation);
            picture_->setPixmap(QPixmap::fromImage(shown));
        }
        refreshButtons();
    }

    void refreshButtons()
    {
        const bool hasPages = !pages_.empty();
        for (cmd* button : {cmdRotate_, cmdZoom_, cmdPrev_, cmdNext_, cmdDelete_, cmdSave_}) button->enableIt(hasPages);
        if (hasPages) {
            // Narrows what the loop above enabled: no Prev on the first page and no Next on the
            // last.
            cmdPrev_->enableIt(current_ > 1);
            cmdNext_->enableIt(current_ < int(pages_.size()));
        }
        counter_->setText(QString("%1 / Total Pages %2").arg(current_).arg(pages_.size()));
    }

    QString cScanDocName_;
    QStringList sources_;
    std::vector<QImage> pages_;
    // Counts from 1, so the index into pages_ is current_ - 1; 0 means that there are no pages.
    int current_ = 0;
    int mode_ = fitted;
    cbo* source_;
    chk* invoice_;
    chk* showDialog_;
    chk* feeder_;
    QLabel* picture_;
    QScrollArea* scroll_;
    QLabel* counter_;
    cmd* cmdScan_;
    cmd* cmdRotate_;
    cmd* cmdZoom_;
    cmd* cmdPrev_;
    cmd* cmdNext_;
    cmd* cmdDelete_;
    cmd* cmdSave_;
    // Declared last and so destroyed first, before the pages that its callbacks fill.
    ScannerWork scanning_;
};

const FormClass<scannerpreview, QString> form{"scannerpreview"};

}  // namespace
}  // namespace talvo
