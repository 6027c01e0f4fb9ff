/*
 * Lists the interests released from suspense that still carry suspense dates, and blanks those
 * dates. `sum_Rept` asks the user first and prints only on a yes, and its result tells the caller
 * whether consent was given. `clearSuspenseDates` is a separate step that must come after it,
 * because the report reads the dates that the step removes. Both choose their interests through
 * `released`, so they work on the same company, owners and units.
 */
#include "books/statements/suspense_dates.h"

#include "base/dates.h"
#include "books/masters/on_file.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "data/session.h"

namespace talvo {
namespace {

// Any suspense flag other than yes counts as released, a blank one included. The dates are not
// tested here.
Condition released(const RunParameters& run)
{
    return doi::comp == run.mcompnum && within(doi::owner, run.begown, run.endown) &&
           within(doi::lnumber, run.begunit, run.endunit) && doi::suspense != flag::yes && !Condition::deleted();
}

// Keeps the current owner, page and line count between calls of `add`. The constructor prints the
// first heading, so a report to which nothing is added still has one page.
class DateReport {
public:
    DateReport(DataSession& session, const RunParameters& run, Prt& oprt, PrintFiles& files)
        : session_(session), oprt_(oprt), files_(files), company_(onFile(session, run.mcompnum).name)
    {
        prtHed2();
    }

    // Interests must come sorted by owner, as `sum_Rept` selects them: a change of owner is what
    // prints the blank row and looks up the name. Unsorted, the same owner would be looked up and
    // set apart again and again.
    void add(const Record& interest)
    {
        if (const QString owner = interest[doi::owner]; owner != owner_) {
            // An empty `owner_` means that nothing has been listed yet, so no blank row precedes
            // the first owner. The blank row takes a line of the page like any other.
            if (!owner_.isEmpty()) {
                pageChk2();
                oprt_.row({{R"(COLSPAN="6")", "&nbsp;"}});
            }
            owner_ = owner;
            const std::optional<Record> row = session_.locate(
                cust::table, cust::comp == interest[doi::comp] && cust::number == owner && !Condition::deleted());
            constexpr int nameWidth = 36;
            // An owner without a live customer record is still listed, with an empty name.
            name_ = row ? (*row)[cust::name].left(nameWidth) : "";
        }
        pageChk2();
        oprt_.detailRow({{R"(WIDTH="8%")", typed(owner_)},
                         {R"(WIDTH="40%")", typed(name_)},
                         {R"(ALIGN="RIGHT" WIDTH="5%")", typed(interest[doi::owntype])},
                         {R"(ALIGN="RIGHT" WIDTH="17%")", typed(interest[doi::lnumber])},
                         {R"(ALIGN="RIGHT" WIDTH="15%")", dateText(interest[doi::begsusp])},
                         {R"(ALIGN="RIGHT" WIDTH="15%")", dateText(interest[doi::endsusp])}});
    }

private:
    // Call it once before each row, since it also counts that row. A heading leaves the count at
    // 9, so 46 rows fit before it reaches 55, and the 47th goes to a new page.
    void pageChk2()
    {
        constexpr int pageLines = 55;
        if (linecnt_ >= pageLines) prtHed2();
        ++linecnt_;
    }

    void prtHed2()
    {
        files_.beginPage();
        oprt_.line(marker::page + " <!--^SuspenseRelease^-->");
        oprt_.line(QString(R"(<DIV ALIGN="RIGHT" STYLE="font-family:Arial; font-size:8pt"><I>Page %1</I></DIV>)")
                       .arg(++page_));
        oprt_.startTable(Prt::TableKind::Standard);
        for (const QString& text :
             QStringList{typed(company_), "Suspense Date Report", dateText(session_.today()), "&nbsp;"})
            oprt_.row({{R"(ALIGN="CENTER")", bold(text)}});

        oprt_.startTable(Prt::TableKind::StandardWithBorder);
        oprt_.line("<TR>");
        // The first entry is spelled as a pair to give the braced list its element type. Its 45%
        // for name and type spans the 40% and 5% columns of the detail rows, which keeps the
        // headings over their figures.
        for (const auto& [cell, text] : {std::pair(R"(TH ALIGN="LEFT" WIDTH="8%")", "&nbsp;Owner"),
                                         {R"(TH ALIGN="LEFT" WIDTH="45%")", "Name/Type"},
                                         {R"(TH ALIGN="RIGHT" WIDTH="17%")", "Unit"},
                                         {R"(TH ALIGN="RIGHT" WIDTH="15%")", "Beginning<BR>Susp. Date"},
                                         {R"(TH ALIGN="RIGHT" WIDTH="15%")", "Ending<BR>Susp. Date"}})
            oprt_.coloredCell(cell, oprt_.format.reportHeading, text);
        oprt_.line("</TR>");
        oprt_.startTable(Prt::TableKind::Detail);
        // The heading's own lines, by estimate. Without this reset each further row would start
        // another page.
        linecnt_ = 9;
    }

    DataSession& session_;
    Prt& oprt_;
    PrintFiles& files_;
    QString company_;
    QString owner_;
    QString name_;
    int page_ = 0;
    int linecnt_ = 0;
};

}  // namespace

bool sum_Rept(DataSession& session, const RunParameters& run, Prt& oprt, PrintFiles& files)
{
    if (!session.dialogs().ask("The Released Suspense Detail Report is triggered from the "
                               "Beginning and Ending suspense dates in the DOI file.  "
                               "To prevent printing this report again for the same owners, "
                               "it is normal to remove the Beginning and Ending suspense dates for these owners.\n\n"
                               "A Suspense Date Report will be printed before the "
                               "Beginning and Ending Suspense dates are removed.\n\n"
                               "May I remove the Beginning and Ending Suspense Dates for the owners just printed?"))
        return false;
    DateReport report(session, run, oprt, files);
    // An interest is listed only when both dates are valid, so one whose dates were blanked does
    // not appear again.
    for (const Record& interest : session.select(doi::table, released(run), {doi::owner, doi::lnumber}))
        if (interest[doi::begsusp].isValid() && interest[doi::endsusp].isValid()) report.add(interest);
    oprt.endTable();
    return true;
}

void clearSuspenseDates(DataSession& session, const RunParameters& run)
{
    // The filter does not look at the dates, so running this a second time finds the same
    // interests and leaves them blank.
    session.update(doi::table, released(run), [](Record& row) { row.set(doi::begsusp, {}).set(doi::endsusp, {}); });
}

}  // namespace talvo
