// The land file: the leases of each prospect.
#include "catalogue/land.h"
#include "books/mods/m_land.h"
#include "screens/masters/xtra_conds.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

// Eight whole digits and two decimals, used by every money field of the Rental section.
constexpr char amountPicture[] = "99999999.99";
// Six whole digits and four decimals. Lease Net Revenue uses it too, so a change here reaches
// beyond the acreage.
constexpr char acresPicture[] = "999999.9999";

// The constructor declares the whole screen: the filter, the list, two pages and the report.
// Beyond that the class adds only the two handlers set there, for a change of page and for the
// report's rows.
class land_ : public file_maint {
public:
    land_()
        : file_maint(
              {.caption = "Land",
               .duplicate = "The combination of this Company, Prospect, and Lease number has already been entered."})
    {
        declareFilter();
        declareList();
        pgf& pages = page().pages();
        declareLease(pages.page("Land Page 1"));
        declareInterests(pages.page("Land Page 2"));
        // The second page repeats the prospect's number and name as labels, so a change of page
        // repaints the form; without it they could still show what stood there before the first
        // page was edited.
        pages.onPageChange = [this](int) { refreshForm(); };
        // leases_ is bound before the constructor's body runs, although it is declared last, so
        // the handler can use it.
        report<land_xtra_cond>([this](const Cursor& rows, const land_xtra_cond& asked) {
            return leases_.getReport_FileMaint(rows, asked.dates());
        });
    }

private:
    void declareFilter()
    {
        filter().prefix<txt>("Prospect #", land::pnum).upper();
        filter().prefix<txt>("Lease #", land::lnum).upper();
        filter().prefix<txt>("Status #", land::status).upper();
        // The filter() calls that follow add to the column started here, so the order of these
        // statements is the layout.
        nextFilterColumn().prefix<cbostate>("State", land::state);
        filter().prefix<txt>("County", land::county);
        filter().prefix<txt>("Survey", land::survey);
        nextFilterColumn().prefix<txt>("Section", land::section);
        filter().prefix<txt>("Block", land::block);
        filter().prefix<txt>("Township", land::townsp);
        filter().prefix<txt>("Range", land::lrange);
    }

    /// Every column, under its own name.
    void declareList()
    {
        // These two come first and have orders of their own: by company and then prospect, or by
        // prospect and then company.
        list().column("Comp", land::comp).sortBy({land::comp, land::pnum});
        list().column("Pnum", land::pnum).thenBy({land::comp});
        // Held in a named variable because the loop may walk fields that the schema owns; a
        // temporary inside the range expression could be gone before the first pass.
        const Schema stored = land::table.schema();
        for (const Field& field : stored.fields()) {
            const QString name = field.qname();
            // The first two are already in the list, the comment is added last, and save_id is
            // left out altogether. A column added to the table turns up in the list without a
            // change here.
            if (QStringList{"comp", "pnum", "comment", "save_id"}.contains(name)) continue;
            // The heading is the name with its first letter raised, so ytdcost becomes Ytdcost;
            // rows with equal values follow by prospect.
            list().column(name.left(1).toUpper() + name.mid(1), name).thenBy({land::pnum});
        }
        list().column("Comment", land::comment).unsorted();
    }

    static void addDate(Panel& panel, const QString& label, const Column<QDate>& column)
    {
        panel.add<date_calendar>(label, column, DefaultDate::None).optional();
    }

    static void declareLease(Panel& page)
    {
        Panel& top = page.row();
        Panel& keys = top.column();
        // The three fields marked key() are the combination that the duplicate message names.
        keys.add<lookup::company>("*Company", land::comp).key();
        keys.add<txt>("*Prospect #", land::pnum).key();
        keys.beside().add<txt>("Prosp Name", land::pname);
        keys.add<txt>("*Lease #", land::lnum).key();
        keys.beside().add<txt>("Lease Name", land::lname);
        Panel& recording = top.column();
        recording.add<txt>("Status", land::status);
        recording.add<txt>("Volume", land::volume);
        recording.beside().add<txt>("Page", land::lpage);
        recording.add<txt>("Abstract", land::abstract);

        Panel& boxes = page.row();
        Panel& left = boxes.column();
        Panel& location = left.section("Location");
        location.add<cbostate>("State", land::state);
        location.beside().add<txt>("County", land::county);
        location.add<txt>("Section", land::section);
        location.beside().add<txt>("Block", land::block);
        location.beside().add<txt>("Township", land::townsp);
        location.beside().add<txt>("Range", land::lrange);
        location.add<txt>("Survey", land::survey);
        location.beside().add<txt>("Owner", land::lowner);
        location.add<txt>("Desc.", land::adddesc);

        Panel& term = left.section("Term");
        addDate(term, "Lease Date", land::ldate);
        addDate(term.beside(), "Effective", land::effdate);
        addDate(term.beside(), "Expiration", land::expdate);
        term.add<txt>("Term", land::lterm);
        term.add<txt>("Condition", land::termcom);

        Panel& rental = boxes.section("Rental");
        addDate(rental, "Rental Date", land::rentdate);
        rental.add<txtnumeric>("Rental Amount", land::rentamt, amountPicture);
        addDate(rental, "Shut-In Date", land::shutdate);
        rental.add<txtnumeric>("Shut-In Amount", land::shutamt, amountPicture);
        rental.add<txtnumeric>("Bonus Amount", land::bonusamt, amountPicture);
        rental.add<txtnumeric>("Ytd Total Cost", land::ytdcost, amountPicture);
        rental.add<txtnumeric>("Ltd Total Cost", land::ltdcost, amountPicture);
    }

    static void declareInterests(Panel& page)
    {
        Panel& top = page.row();
        top.add<txtlabel>("Prospect #", land::pnum);
        top.add<txtlabel>("Prosp Name", land::pname);

        Panel& boxes = page.row();
        Panel& interests = boxes.section("Interests");
        interests.add<txtnumeric>("Lease Net Revenue", land::lnetrev, acresPicture);
        interests.add<txtpercent>("Royalty Oil", land::royoil);
        interests.add<txtpercent>("Royalty Gas", land::roygas);
        interests.add<txtpercent>("ORRI Oil", land::oroil);
        interests.add<txtpercent>("ORRI Gas", land::orgas);
        interests.add<txtpercent>("W.I. Oil", land::wioil);
        interests.add<txtpercent>("W.I. Gas", land::wigas);

        Panel& acreage = boxes.section("Acreage").row();
        // A pointer and not a reference, because it is moved to a second column further down.
        Panel* column = &acreage.column();
        const auto acres = [&](const char* label, const Column<Decimal>& stored) {
            column->add<txtnumeric>(label, stored, acresPicture);
        };
        acres("Lease Gross", land::lgross);
        acres("Lease Net", land::lnet);
        acres("Company Gross", land::cogross);
        acres("Company Net", land::conet);
        acres("Acres Added", land::addacres);
        addDate(*column, "Date Added", land::adddate);
        acres("Undeveloped Net", land::unnet);
        // The lambda captured the pointer by reference, so from here acres() fills the second
        // column.
        column = &acreage.column();
        acres("Gross Producing", land::gropro);
        acres("Net Producing", land::netpro);
        acres("Producing Added", land::addpro);
        addDate(*column, "Date Added", land::prodate);
        acres("Company Undeveloped Net", land::counnet);
        acres("Company Gross Producing", land::cogropro);
        acres("Company Net Producing", land::conetpro);

        page.add<edt>("Comment", land::comment);
    }

    Land& leases_ = addBizObj<Land>();
};

// The menu opens the screen by this name, so the two strings must agree.
const FormClass<land_> form{"land_"};

}  // namespace
}  // namespace talvo
