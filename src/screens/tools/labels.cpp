// Mailing labels for owners, customers or vendors, on the usual sheets.
#include "books/upkeep/mailing_labels.h"
#include "catalogue/codes.h"
#include "data/param_object.h"
#include "output/pages.h"
#include "output/report/layout_file.h"
#include "ui/printing/printer_choice.h"
#include "ui/screen.h"

#include <QFontDialog>

namespace talvo {
namespace {

namespace sheet_row {
constexpr Column<QString> number{"number", 4};
constexpr Column<QString> height{"height", 8};
constexpr Column<QString> width{"width", 8};
constexpr Column<int> across{"across", 1};
}  // namespace sheet_row

constexpr double inchesPerOffset = 0.1;
constexpr int addressLines = 4;
constexpr double leading = 1.15;

/// What fits the layout to `sheet`, with the address set toward the middle of each label, less `raised` inches.
QJsonObject sheetLayout(const LabelSheet& sheet, const QFont& font, double raised)
{
    const QSizeF paper = letterPaper / pointsPerInch;
    const double side = (paper.width() - sheet.across * (sheet.width + sheet.gapAcross) + sheet.gapAcross) / 2;
    const double used = sheet.down * (sheet.height + sheet.gapDown) - sheet.gapDown;
    // A hair is held back, so that rounding never costs the last row.
    const double spare = paper.height() - used - 0.01;
    const double inset = (sheet.height - addressLines * font.pointSize() * leading / pointsPerInch) / 2;
    const double top = std::max(0.0, spare / 2 + std::clamp(inset, 0.0, spare / 2) - raised);
    return {{"font", font.family()},
            {"size", font.pointSize()},
            {"leading", leading},
            {"margin", QJsonObject{{"left", side}, {"right", 0}, {"top", top}, {"bottom", spare - top}}},
            {"labels", QJsonObject{{"across", sheet.across},
                                   {"width", sheet.width},
                                   {"height", sheet.height},
                                   {"gapAcross", sheet.gapAcross},
                                   {"gapDown", sheet.gapDown}}}};
}

class labels : public frm_data {
public:
    /// The statement update names its company, and so asks for its own owners.
    explicit labels(const ParamObject& update) : frm_data({.caption = "Laser Label Setup"}), updated_(update.comp)
    {
        declareSetup();
        sources_.from.onChange([this] { followRange(); });
        sources_.to.onChange([this] { followRange(); });
        units_.from.remembered();
        units_.to.remembered();
        addButton("Print", [this] { print(); }).enabledWhen([this] { return !shownType_.isEmpty(); });
        close_ = &addCloseButton();
    }

private:
    void declareSetup()
    {
        list_.column("Avery No.", sheet_row::number);
        list_.column("Height", sheet_row::height).width(12);
        list_.column("Width", sheet_row::width).width(12);
        list_.column("Columns", sheet_row::across);
        list_.bCanSort = false;
        Cursor rows(Schema{sheet_row::number, sheet_row::height, sheet_row::width, sheet_row::across});
        for (const LabelSheet& sheet : labelSheets())
            rows.append()
                .set(sheet_row::number, sheet.number)
                .set(sheet_row::height, sheet.heightText)
                .set(sheet_row::width, sheet.widthText)
                .set(sheet_row::across, sheet.across);
        list_.setRows(rows);
        list_.setCurrentIndex({});
        list_.onMove = [this] {
            if (const Record* row = list_.current()) avery_.set_value((*row)[sheet_row::number]);
        };
    }

    void onAfterFormCreated() override
    {
        if (!updated_.isEmpty()) {
            company_.set_value(updated_);
            lastUpdate_.initially(true).readOnly();
        }
        followLastUpdate();
        followRange();
    }

    void selectFont()
    {
        bool chosen = false;
        const QFont font = QFontDialog::getFont(&chosen, font_, this);
        if (chosen) font_ = font;
    }

    void followLastUpdate()
    {
        if (lastUpdate_.get_value()) type_.set_value(source::owner);
        followType();
    }

    void followType()
    {
        const QString type = type_.get_value();
        const bool byUnit = type == unitOwners;
        if (std::exchange(shownType_, type) != type) {
            includeZero_.set_value(false);
            includeInactive_.set_value(false);
        }
        for (lookup::mastersource* end : {&sources_.from, &sources_.to}) {
            if (!byUnit && end->cSourceType() != type) end->isNewSource(type);
            end->setVisible(!byUnit);
            end->enableIt(!lastUpdate_.get_value());
        }
        units_.from.setVisible(byUnit);
        units_.to.setVisible(byUnit);
        ownerTypes_.enableIt(byUnit);
        includeZero_.setLabel(
            QString("Include %1 with Zero balance").arg(type == source::vendor ? "Vendors" : "Owners"));
        includeZero_.setVisible(!byUnit);
        includeInactive_.setVisible(!byUnit && type != source::vendor);
        includeInactive_.enableIt(includeZero_.get_value());
        followRange();
        refreshForm();
    }

    void followRange()
    {
        const QString last = sources_.to.get_validvalue();
        const bool same = shownType_ != unitOwners && !last.isEmpty() && last == sources_.from.get_validvalue();
        if (same != (labelsOfOne_.get_value() > 0)) labelsOfOne_.set_value(same ? 1 : 0);
        labelsOfOne_.enableIt(same);
    }

    Cursor addresses() const
    {
        StatusScope status(session().progress(), {}, "Checking data...");
        if (lastUpdate_.get_value()) {
            status.say("Preparing Labels for owners from the last Operating Statement Update ...");
            return lastUpdateAddresses(session());
        }
        const bool byUnit = shownType_ == unitOwners;
        return labelAddresses(session(),
                              {.comp = company_.get_validvalue(),
                               .type = shownType_,
                               .first = byUnit ? units_.from.get_validvalue() : sources_.from.get_validvalue(),
                               .last = byUnit ? units_.to.get_validvalue() : sources_.to.get_validvalue(),
                               .ownerTypes = ownerTypes_.get_value(),
                               .includeZero = includeZero_.get_value(),
                               .includeInactive = includeZero_.get_value() && includeInactive_.get_value(),
                               .labelsOfOne = labelsOfOne_.get_value()});
    }

    void print()
    {
        if (list_.currentRow() < 0) return dialogs().inform("A Label type has not been selected.");
        Report report = Report::of(session().workplace(), "Customer.frx", addresses());
        if (report.rows.empty()) {
            dialogs().show(
                {"There are no labels to print for these conditions.", Icon::Information, Buttons::Ok, "Labels"});
            return close_->setFocus();
        }
        const double raised = offset_.get_value().toDouble() * inchesPerOffset;
        report.layout = amendLayout(report.layout, sheetLayout(labelSheets()[list_.currentRow()], font_, raised));
        const auto pages = reportPages(std::move(report));
        for (int copy = 0; copy < copies_.get_value(); ++copy) printPages(*pages, this);
        get_controlsState();
        close();
    }

    const QString updated_;
    QString shownType_;
    QFont font_{"Arial", 10};
    cmd* close_;

    pgf& pages_ = body().pages();
    Panel& setup_ = pages_.page("Label Setup");
    Grid& list_ = setup_.grid("Label Types");
    txt& avery_ = setup_.add<txtlabel>("Avery #", 4);
    [[maybe_unused]] cmd& selectFont_ = setup_.beside().button("Select Font", [this] { selectFont(); });
    txtnumeric& offset_ = setup_.add<txtnumeric>("Offset to move Labels up", "9.9").canBeNegative(false);
    [[maybe_unused]] QLabel& offsetHint_ = setup_.beside().note("(1.0 = approximately 1 line)");

    Panel& filter_ = pages_.page("Filter");
    lookup::company& company_ = filter_.add<lookup::company>().remembered();
    txt& type_ = filter_.add<txt1char>("Source Type", "OCVU").onChange([this] { followType(); });
    [[maybe_unused]] QLabel& typeHint_ = filter_.beside().note("(O/C/V/U)");
    Range<lookup::mastersource> sources_ = filter_.range<lookup::mastersource>("Source");
    Range<lookup::unit> units_ = filter_.range<lookup::unit>("Unit Number");
    txt& ownerTypes_ = filter_.add<txt>("Working Int. Royalty or Override", 3).upper();
    [[maybe_unused]] QLabel& ownerTypesHint_ = filter_.beside().note("(W/R/O Blank = All)");
    chk& includeZero_ = filter_.add<chk>("Include Owners with Zero balance").onChange([this] { followType(); });
    chk& includeInactive_ = filter_.add<chk>("Include Owners Marked Inactive");
    spn& copies_ = filter_.add<spn>("Number of Copies", 1, 99).initially(1);
    spn& labelsOfOne_ = filter_.add<spn>("Number of Labels", 0, 999);
    [[maybe_unused]] QLabel& labelsHint_ =
        filter_.beside().note("(Only Used when Beginning and Ending Source are the same)");
    chk& lastUpdate_ =
        filter_.add<chk>("Print labels for the last Op. Stmt. Update").onChange([this] { followLastUpdate(); });
};

const FormClass<labels, ParamObject> form{"labels"};

}  // namespace
}  // namespace talvo
