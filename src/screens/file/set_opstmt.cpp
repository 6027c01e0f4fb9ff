// What the operating statement shows, and how it looks.
#include "books/masters/rep_fmt.h"
#include "catalogue/repfmt.h"
#include "catalogue/statement_options.h"
#include "output/picture_file.h"
#include "outside/books_programs.h"
#include "screens/file/settings_dialog.h"
#include "ui/dialogs/getcolor.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

using enum StatementOption;

// The rows that the heading's blocks take.
constexpr int companyBlockRows = 8;
constexpr int titleRows = 2;
// The owner block may start no lower than this. The limits of the blocks above are counted back
// from it.
constexpr int lastOwnerRow = 17;

// Edits three kinds of settings together: option letters packed into install::opsetup, shown
// through boxes_; rows of the repfmt table, held in formats_; and plain columns of oRecord.
// onFormValid() checks the limits and settles the question of the logo, onSave() gathers the
// letters and stores the rows, and onAfterSave() records the agreement to the logo for this
// workstation.
class set_opstmt : public settings_dialog {
public:
    set_opstmt() : settings_dialog("Operating Statement Setup")
    {
        bModal = false;
        // Each page is filled before the next one is created, because limit() takes the last page
        // to be the one its field is on.
        addContents(pages_.page("Contents"));
        addDelivery(pages_.page("Printing and Email"));
        addHeading(pages_.page("Heading"));
        addLook(pages_.page("Colors and Borders"));
    }

private:
    // A range that is checked on OK, with the page to bring forward when it is broken. The lower
    // bound is a function because the title and owner rows depend on what another field holds at
    // that time.
    struct Limits {
        txtnumeric* field;
        int page;
        std::function<int()> lowest;
        int highest;
    };

    void addOptions(Panel& panel, std::initializer_list<std::pair<StatementOption, const char*>> options)
    {
        for (const auto& [option, caption] : options) {
            const bool on = hasOption(oRecord[install::opsetup], option);
            // The letter of SplitOwnerSummary means the opposite of its caption, so its box is
            // reversed: a letter that is on leaves "Print Owner Summary as Single Block" unticked.
            // For the other options the box equals the letter. onSave() applies the same reversal
            // again.
            boxes_[option] = &panel.add<chk>(caption, on != (option == SplitOwnerSummary));
        }
    }

    void addContents(Panel& page)
    {
        Panel& sides = page.row();
        Panel& left = sides.column();
        Panel& detail = left.section("On Each Detail Line");
        addOptions(detail, {{AccountNumber, "G/L number"},
                            {AccountDescription, "G/L description"},
                            {UserDescription, "User-defined description"},
                            {UnitNumber, "Unit number"},
                            {UnitName, "Unit name"},
                            {VendorName, "Vendor name"},
                            {OwnerVolume, "Owner's share of the volume"}});
        // This box and the next are not option letters. Each is bound to a repfmt row of its own.
        detail.add<chk>("Bold type").bind(format("BoldDetail"), repfmt::value);
        detail.add<chk>("Revenue with no share too, and gas in DTH").bind(format("AltDetailLayout"), repfmt::value);
        Panel& right = sides.column();
        addOptions(right.section("On Each Unit"), {{RevenueSubtotals, "Subtotal for revenue and tax"},
                                                   {ExpenseGroupSubtotals, "Subtotal for each expense category"},
                                                   {ExpenseSubtotals, "Subtotal for all expenses"},
                                                   {NegativeExpenses, "Expenses as negative values beside revenue"},
                                                   {CountyAndState, "County and state after the unit name"}});
        addOptions(right.section("Owner Summary"), {{SplitOwnerSummary, "Print Owner Summary as Single Block"},
                                                    {ReceivedInLast30Days, "Amount received in the last 30 days"}});
    }

    void addDelivery(Panel& page)
    {
        Panel& sides = page.row();
        Panel& printing = sides.section("Printing");
        addOptions(printing, {{MinimumCheckOwners, "Print statements for minimum check owners"},
                              {SuspenseOwners, "Print statements for suspense owners"}});
        limit(printing.add<txtnumeric>("Lines per Page", install::oppagesize), 30, 99);
        limit(printing.add<txtnumeric>("Font Size", install::opstfontsz), 8, 14);
        limit(printing.add<txtnumeric>("Pages per Print File", install::mxpgprfile), 1, 999);

        Panel& right = sides.column();
        addOptions(right.section("Email"), {{EmailStatements, "Email the operating statements"},
                                            {AskToEmail, "Ask to email them after printing"},
                                            {SkipEmailedOwners, "Do not print those that are emailed"}});
        addOptions(right.section("After the Update"), {{ReleaseRegisters, "Print the registers of released owners"},
                                                       {OfferOwnerDetail, "Offer the owner detail statement"},
                                                       {OfferSummaryChart, "Offer to email the owner summary chart"},
                                                       {OfferLabels, "Offer to print labels"}});
        // Connected once all three email boxes exist. followEmail() looks them up with operator[],
        // which would insert a null pointer for an option that has no box yet.
        boxes_[EmailStatements]->onChange([this] { followEmail(); });
        followEmail();
    }

    // Without emailing, the two dependent options are disabled but keep their ticks, so turning it
    // on again brings them back. onSave() stores them as off while they are disabled.
    void followEmail()
    {
        for (const StatementOption option : {AskToEmail, SkipEmailedOwners})
            boxes_[option]->enableIt(boxes_[EmailStatements]->get_value());
    }

    void addHeading(Panel& page)
    {
        const Choices styles{{1, "Company Address Left"},
                             {2, "Company Address Right"},
                             {3, "Company Address Left (No Logo)"},
                             {4, "Company Address Right (No Logo)"},
                             {5, "Company Address Center (No Logo)"},
                             {6, "No Address or Logo"}};
        page.add<cbo>("Style", styles).bind(format("ReportHeading_Style"), repfmt::value);
        logo_ = &page.add<txt>("Logo").bind(format(agreedLogo), repfmt::picture);
        addBrowseButton(page, *logo_, "Pictures (*.jpg *.jpeg *.png *.gif *.bmp)", [this] {
            // Set before followLogo(), which would otherwise still take a picture with the same
            // path for the books' own and leave the note standing.
            logoChosen_ = true;
            followLogo();
        });
        logoNote_ = &page.note(
            "It lies outside the books' folder, and is not shown on this workstation until you choose it here.");
        logo_->onChange([this] { followLogo(); });
        // Puts the note in its right state for the stored logo, before anything has been changed.
        followLogo();

        Panel& sides = page.row();
        Panel& rows = sides.section("Rows from the Top of the Page");
        const auto addRow = [&](const char* caption, const char* label) -> txtnumeric& {
            return rows.add<txtnumeric>(caption, "99").bind(format(label), repfmt::value);
        };
        txtnumeric& company = addRow("Company Block Row", "ReportHeading_CoHead_Row");
        txtnumeric& address = addRow("Address Row within the Block", "ReportHeading_CoAddress_Row");
        txtnumeric& title = addRow("Title Row", "ReportHeading_Title_Row");
        txtnumeric& owner = addRow("Owner Row", "ReportHeading_Owner_Row");
        // Leaves room below for the block's 8 rows and the title's 2: 17 - 2 - 8 gives 7 as the
        // last row where it may start.
        limit(company, 1, lastOwnerRow - titleRows - companyBlockRows);
        limit(address, 1, 3);
        // Reads the company row when the limit is checked, not now. With the company block at row
        // 3, the title may stand on rows 11 to 15. The capture refers to the field itself, so it
        // stays valid after this function returns.
        limit(
            title, [&company] { return company.integer() + companyBlockRows; }, lastOwnerRow - titleRows);
        // Follows the title in the same way: a title on row 11 allows the owner on rows 13 to 17.
        limit(
            owner, [&title] { return title.integer() + titleRows; }, lastOwnerRow);

        Panel& options = sides.section("Options");
        options.add<chk>("Print page numbers").bind(format("PrintPageNo"), repfmt::value);
        addOptions(options, {{HeadingOnFirstPageOnly, "Heading on the first page only"},
                             {CompanyContacts, "Company email, phone and fax"},
                             {AddressOnOneLine, "Owner's two address lines on one line"}});
    }

    void addLook(Panel& page)
    {
        Panel& sides = page.row();
        Panel& colors = sides.section("Colors");
        addColors(colors, "Report Title", "ReportTitle");
        addColors(colors, "Column Headings", "ReportHeading");
        addColors(colors, "Unit Total Heading", "UnitTotalHeading");
        addColors(colors, "Owner Total Heading", "OwnerTotalHeading");
        addColors(colors, "Owner Total Footer", "OwnerTotalFooter");

        Panel& borders = sides.section("Border Widths");
        // The range 0 to 9 is given to the spin boxes directly, so these fields have no entry in
        // limits_.
        for (const auto& [caption, label] : {std::pair("Title", "BorderTitle"),
                                             {"Headings", "BorderHead"},
                                             {"Detail", "BorderDetail"},
                                             {"Unit Total Heading", "BorderUnitTotHead"},
                                             {"Unit Totals", "BorderUnitTot"},
                                             {"Unit Comments", "BorderUnitComments"},
                                             {"Owner Totals", "BorderOwnTot"},
                                             {"Minimum Check", "BorderMinChk"}})
            borders.add<spn>(caption, 0, 9).bind(format(label), repfmt::bordrwidth);
    }

    // The colors have no bound field. The buttons write them straight into the repfmt record, and
    // a label painted in both colors shows the result.
    void addColors(Panel& panel, const QString& caption, const QString& label)
    {
        Record& item = format(label);
        QLabel& sample = panel.note(caption);
        sample.setAlignment(Qt::AlignCenter);
        sample.setFixedWidth(fontMetrics().averageCharWidth() * 28);
        // Copied into both button handlers, which run long after this function ends. The record
        // and the label it refers to must therefore last as long as the dialog.
        const auto showSample = [&item, &sample] {
            sample.setStyleSheet(
                QString("background: %1; color: %2; border: 1px solid gray; font-weight: bold")
                    .arg(colorOf(item[repfmt::backcolor]).name(), colorOf(item[repfmt::forecolor]).name()));
        };
        showSample();
        for (const auto& [part, color] : {std::pair("Background", repfmt::backcolor), {"Text", repfmt::forecolor}}) {
            cmd& button = panel.beside().button(part + QString("..."), [&item, column = color, showSample] {
                // Closing the color dialog without a choice leaves the record as it was.
                if (const std::optional<int> chosen = getColor()) item.set(column, *chosen);
                showSample();
            });
            // All five color rows have buttons that read just "Background..." and "Text...". The
            // caption makes them distinct for screen readers, as in "Report Title Background".
            button.setAccessibleName(caption + ' ' + part);
        }
    }

    /// The row of one item of the statement's look, to be stored with the rest.
    Record& format(const QString& label)
    {
        // A label without a stored row starts from a blank one that already carries its report and
        // label, so that it has its key when it is stored.
        const QString report = RepFmt(session()).cReportName;
        const Record blank =
            session().table(repfmt::table).blank().set(repfmt::reportname, report).set(repfmt::label, label);
        // Appends a record on each call. Call it once for each label: a second call would make a
        // second copy, and neither would see the edits of the other.
        return formats_.emplace_back(
            session().locate(repfmt::table, repfmt::reportname == report && repfmt::label == label).value_or(blank));
    }

    void limit(txtnumeric& field, std::function<int()> lowest, int highest)
    {
        // The last page is the one being built, so this has to be called before the next page is
        // added.
        limits_.push_back({&field, pages_.count() - 1, std::move(lowest), highest});
    }
    void limit(txtnumeric& field, int lowest, int highest)
    {
        limit(
            field, [lowest] { return lowest; }, highest);
    }

    bool onFormValid() override
    {
        // Goes through the limits in the order they were added. The title is therefore measured
        // against a company row that has already passed, and the owner against a title that has.
        for (const auto& [field, page, lowest, highest] : limits_) {
            if (field->integer() >= lowest() && field->integer() <= highest) continue;
            // The field may be on a page that is not showing, so its page comes forward before the
            // field is refused.
            pages_.setCurrentIndex(page);
            return refuse(*field,
                          QString("%1 must be from %2 to %3.").arg(field->cDisplayName()).arg(lowest()).arg(highest));
        }
        // Comes after all the limits, so the user is not asked about the logo while a field still
        // has to be corrected. The answer waits for onAfterSave(), and each new try replaces it.
        logoAgreed_ = logoToAgree();
        return true;
    }

    void onSave() override
    {
        // These two options have no box, so every save sets them to their fixed values.
        QString letters = withOption(withOption(oRecord[install::opsetup], AlwaysOn, true), AlwaysOff, false);
        // isEnabledTo() looks only at the box within its own parent, whatever the state of the
        // panels further up. A ticked box that followEmail() has disabled is stored as off. The
        // comparison undoes the reversal made in addOptions(): a ticked "Single Block" turns the
        // SplitOwnerSummary letter off.
        for (const auto& [option, box] : boxes_)
            letters = withOption(letters, option,
                                 box->editor()->isEnabledTo(box->parentWidget()) &&
                                     box->get_value() != (option == SplitOwnerSummary));
        oRecord.set(install::opsetup, letters);
        // The fields and color buttons have edited these records directly, so nothing has to be
        // collected first.
        for (const Record& item : formats_) storeChanges(session().table(repfmt::table), item);
    }

    void onAfterSave() override
    {
        if (logoAgreed_) ProgramChoices().agree(agreedLogo, *logoAgreed_);
    }

    /// Whether the logo in the field is one that this workstation leaves out until its user chooses it.
    bool awaitsChoice() const
    {
        return showsOnceChosen(logo_->get_value().trimmed(), session().dataDirectory().path(), ProgramChoices());
    }

    /// Whether the field holds the logo that the books' settings hold, not one that the user chose here.
    bool holdsBooksLogo()
    {
        // Reads the row from the table again instead of taking it from formats_. The record there
        // is bound to the field and would follow whatever is typed.
        const QString report = RepFmt(session()).cReportName;
        const std::optional<Record> stored =
            session().locate(repfmt::table, repfmt::reportname == report && repfmt::label == agreedLogo);
        return !logoChosen_ && stored && (*stored)[repfmt::picture].trimmed() == logo_->get_value().trimmed();
    }

    // Browsing for a picture or typing another path hides the note, since either one makes the
    // logo the user's own.
    void followLogo() { logoNote_->setVisible(holdsBooksLogo() && awaitsChoice()); }

    /// The logo to show on this workstation from now on, where it lies outside the books: the user's own choice when
    /// browsed for or typed in place of the one that the books' settings held. Those settings may have been written at
    /// another workstation, so the one that they hold is shown only once its user here agreed to it; OK asks.
    std::optional<QString> logoToAgree()
    {
        const QString logo = logo_->get_value().trimmed();
        const QString resolved = QFileInfo(logo).canonicalFilePath();
        // canonicalFilePath() is empty for a file that does not exist, so an empty field or a
        // wrong path leads to neither a question nor an agreement.
        if (resolved.isEmpty()) return std::nullopt;
        if (!holdsBooksLogo()) return resolved;
        // The stored logo is not being held back here, so there is nothing to ask and nothing new
        // to record.
        if (!awaitsChoice()) return std::nullopt;
        const QString shown = QDir::toNativeSeparators(resolved);
        // The resolved path is added only where it differs from the stored text, as with a link.
        // Giving arg() all three strings at once keeps a percent sign in a path from being taken
        // for a place marker.
        const QString question =
            QString(
                "The settings of these books name the picture \"%1\"%2 as the logo of the operating statements.  It "
                "lies outside the folder of the books, and whoever may change their settings chooses it for every "
                "workstation.\n\nShow %3 on the statements of this workstation, now and from now on?\n\nNo leaves "
                "its place empty.")
                .arg(logo, logo == shown ? QString() : QString(", which is %1,").arg(shown), shown);
        // A No does not stop the save. It only leaves the agreement unrecorded.
        if (!dialogs().ask(question, Answer::No)) return std::nullopt;
        return resolved;
    }

    pgf& pages_ = body().pages();
    std::map<StatementOption, chk*> boxes_;
    // A deque, because bound fields and color buttons keep references to these records. Adding to
    // the end of a deque leaves them valid, while a vector could move its elements.
    std::deque<Record> formats_;
    std::vector<Limits> limits_;
    txt* logo_ = nullptr;
    QLabel* logoNote_ = nullptr;
    // Set by the browse button and not reset, so even browsing for the same path as before counts
    // as the user's own choice.
    bool logoChosen_ = false;
    // Carries the path from onFormValid() to onAfterSave(). Empty means that there is nothing to
    // record.
    std::optional<QString> logoAgreed_;
};

const FormClass<set_opstmt> form{"set_opstmt"};

}  // namespace
}  // namespace talvo
