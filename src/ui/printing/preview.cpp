/*
 * Shows a paged document one page at a time in a modal dialog and tells whether it was printed
 * from there. The page buttons, their shortcuts and the page number all lead to `turnTo`, which
 * lets `reach` settle on a page that exists, refreshes the tools and calls `draw`. A change of
 * zoom, or a resize while the page is fitted to the window, calls `draw` alone. `draw` renders at
 * the scale that `pixelsPerPoint` works out. Pages count from 0 inside and from 1 in what the user
 * sees.
 */
#include "ui/printing/preview.h"

#include "base/progress.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/main_window.h"
#include "ui/controls/captions.h"
#include "ui/printing/printer_choice.h"

namespace talvo {
namespace {

constexpr int widestSmallWindow = 800;
constexpr int deskMargin = 12;
constexpr int mostPages = 99999;
/// In place of a percentage.
enum Fit { wholePage = -1, pageWidth = -2 };

class PreviewWindow : public QDialog {
public:
    PreviewWindow(Pages& pages, QWidget* parent) : QDialog(parent), pages_(pages)
    {
        setWindowTitle("Print Preview");
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        addTools();
        addDesk();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->setSpacing(0);
        layout->addLayout(tools_);
        layout->addWidget(desk_);

        const QWidget& main = oApp().mainWindow();
        const bool small = main.width() <= widestSmallWindow;
        // Set before the signal is connected, so that nothing is drawn until the window has its
        // size and `turnTo` below picks the page.
        zoom_->setCurrentIndex(zoom_->findData(small ? 75 : 100));
        connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { draw(); }); });
        setGeometry(small ? main.geometry() : main.screen()->availableGeometry().adjusted(1, 30, -4, -4));
        turnTo(0);
        desk_->setFocus();
    }

    bool printed() const { return printed_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QDialog::resizeEvent(event);
        // The fits are stored as negative numbers; a fixed percentage does not depend on the
        // window and needs no new drawing.
        if (zoom_->currentData().toInt() < 0) guarded([this] { draw(); });
    }

    /// Enter in the page number is not to press a button.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) reject();
    }

private:
    QToolButton* addTool(const QString& caption, const char* icon, const QKeySequence& key, std::function<void()> act)
    {
        auto* button = new QToolButton;
        // The key is a shortcut of its own, beside the letter that the caption is given.
        button->setText(caption);
        button->setIcon(QIcon::fromTheme(icon));
        // The key clicks the button instead of running `act` itself, so a disabled button also
        // silences its key, as Page Down on the last page.
        connect(new QShortcut(key, this), &QShortcut::activated, button, &QToolButton::click);
        button->setToolTip(QString("%1 (%2)").arg(caption, key.toString(QKeySequence::NativeText)));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [act = std::move(act)] { guarded(act); });
        tools_->addWidget(button);
        return button;
    }

    QLabel* addField(const QString& caption, QWidget* field)
    {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        tools_->addSpacing(deskMargin);
        tools_->addWidget(label);
        tools_->addWidget(field);
        return label;
    }

    /// As on a form, every button and field has its letter: Print and Close choose first, then the fields.
    void assignKeys(const std::vector<QToolButton*>& first, const std::vector<QLabel*>& fields,
                    const std::vector<QToolButton*>& rest)
    {
        AccessKeys keys;
        for (QToolButton* button : first) button->setText(keys.assign(button->text()));
        for (QLabel* label : fields) label->setText(keys.assign(label->text()));
        for (QToolButton* button : rest) button->setText(keys.assign(button->text()));
    }

    void addTools()
    {
        tools_->setContentsMargins(6, 4, 6, 4);
        tools_->setSpacing(4);
        backward_ = {addTool("First page", "go-first", QKeySequence("Ctrl+Home"), [this] { turnTo(0); }),
                     addTool("Previous page", "go-previous", Qt::Key_PageUp, [this] { turnTo(page_ - 1); })};
        forward_ = {addTool("Next page", "go-next", Qt::Key_PageDown, [this] { turnTo(page_ + 1); }),
                    addTool("Last page", "go-last", QKeySequence("Ctrl+End"), [this] { turnTo(mostPages); })};
        number_->setRange(1, mostPages);
        // Without this, typing 120 would turn to pages 1 and 12 on the way.
        number_->setKeyboardTracking(false);
        number_->setButtonSymbols(QAbstractSpinBox::NoButtons);
        number_->setAlignment(Qt::AlignRight);
        connect(number_, &QSpinBox::valueChanged, this, [this](int n) { guarded([&] { turnTo(n - 1); }); });
        QLabel* page = addField("Pa&ge", number_);
        tools_->addWidget(count_);

        for (const int percent : {50, 75, 100, 125, 150, 200}) zoom_->addItem(QString("%1%").arg(percent), percent);
        zoom_->addItem("Whole page", wholePage);
        zoom_->addItem("Page width", pageWidth);
        QLabel* zoom = addField("&Zoom", zoom_);
        tools_->addStretch();
        const std::vector<QToolButton*> bar{
            addTool("Print", "document-print", QKeySequence("Ctrl+P"), [this] { print(); }),
            addTool("Close", "dialog-close", QKeySequence("Ctrl+W"), [this] { accept(); })};
        for (QToolButton* button : bar) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        assignKeys(bar, {page, zoom}, {backward_[0], backward_[1], forward_[0], forward_[1]});
    }

    void addDesk()
    {
        sheet_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        sheet_->setMargin(deskMargin);
        desk_->setWidget(sheet_);
        desk_->setWidgetResizable(true);
        desk_->setBackgroundRole(QPalette::Dark);
        desk_->setFrameShape(QFrame::NoFrame);
    }

    /// The page nearest to `wanted` that there is. Escape stops a long search.
    int reach(int wanted)
    {
        std::optional<ProgressScope> bar;
        // Going back needs no search, since `page_` was itself reached this way: from 4 to 1 the
        // loop does not run. Going forward asks for one page after another, so with 12 pages a
        // wish for 99999 ends at index 11.
        int page = std::min(page_, wanted);
        for (const QDeadlineTimer patience(300); page < wanted && pages_.hasPage(page + 1); ++page) {
            if (!bar && patience.hasExpired()) bar.emplace(oApp().progress(), pages_.title(), wanted);
            if (bar) bar->step(QString("Page %1").arg(page + 1));
        }
        return page;
    }

    void turnTo(int wanted)
    {
        // Takes wishes outside the document too: -1 becomes 0. `page_` changes once `reach` has
        // returned, so a search that throws leaves the old page in place.
        page_ = reach(std::max(wanted, 0));
        const bool isLast = !pages_.hasPage(page_ + 1);
        // The total is not known until the last page has been met; from then on it stays, also
        // when the user turns back.
        if (isLast) count_->setText(QString("of %1").arg(page_ + 1));
        for (QToolButton* button : backward_) button->setEnabled(page_ > 0);
        for (QToolButton* button : forward_) button->setEnabled(!isLast);
        // Setting the number would otherwise signal a change and enter `turnTo` again. It is set
        // even when the user typed it, as 500 has to become 12 in a document of 12 pages.
        const QSignalBlocker quiet(number_);
        number_->setValue(page_ + 1);
        draw();
        desk_->verticalScrollBar()->setValue(0);
    }

    double pixelsPerPoint() const
    {
        const int zoom = zoom_->currentData().toInt();
        // At 144 dpi and 72 points to the inch, a zoom of 150 gives 144 / 72 * 150 / 100 = 3
        // pixels per point.
        if (zoom > 0) return logicalDpiX() / pointsPerInch * zoom / 100;
        // The scroll bar's width is set aside even while it is hidden, so that its appearing does
        // not make a fitted sheet too wide.
        const double across = desk_->width() - 2 * deskMargin - desk_->verticalScrollBar()->sizeHint().width();
        const double down = desk_->height() - 2 * deskMargin - 1;
        const QSizeF paper = pages_.pageSize();
        // A very small window can make `across` or `down` negative; the floor of 0.1 keeps the
        // scale positive.
        return std::max(0.1, zoom == pageWidth ? across / paper.width()
                                               : std::min(across / paper.width(), down / paper.height()));
    }

    void draw()
    {
        // The image is made in device pixels. With a ratio of 2 and 1.5 pixels per point, a page
        // 600 points wide becomes 1800 pixels, which the label shows as 900.
        const double scale = pixelsPerPoint() * devicePixelRatioF();
        QImage image((pages_.pageSize() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // A document without pages shows a blank sheet. The block also ends the painter before the
        // image is handed on.
        if (pages_.hasPage(page_)) {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.scale(scale, scale);
            pages_.paint(page_, painter);
        }
        // Set after painting, since a painter on an image that has a ratio would scale by it once
        // more.
        image.setDevicePixelRatio(devicePixelRatioF());
        sheet_->setPixmap(QPixmap::fromImage(image));
    }

    // The call stands first so that it runs each time; a later cancel does not undo an earlier
    // printing.
    void print() { printed_ = printPages(pages_, this) || printed_; }

    Pages& pages_;
    int page_ = 0;
    bool printed_ = false;
    QHBoxLayout* tools_ = new QHBoxLayout;
    std::array<QToolButton*, 2> backward_{};
    std::array<QToolButton*, 2> forward_{};
    QSpinBox* number_ = new QSpinBox;
    QLabel* count_ = new QLabel;
    QComboBox* zoom_ = new QComboBox;
    QScrollArea* desk_ = new QScrollArea;
    QLabel* sheet_ = new QLabel;
};

}  // namespace

bool previewPages(Pages& pages, QWidget* parent)
{
    PreviewWindow window(pages, parent ? parent : QApplication::activeWindow());
    window.exec();
    return window.printed();
}

}  // namespace talvo
