// Heading Descriptions: the names of the accounts that head a statement's groups, in the company's and the units'
// charts.
#include "books/mods/m_afe.h"
#include "books/mods/m_gl.h"
#include "catalogue/gl.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Renames the accounts that head the statement groups, in two stages. Get Headings reads the
// current names for the chosen company and unlocks the fields; OK writes back the names that
// changed and locks them again. Each heading remembers the name as it was read, which is how a
// change is recognised. A changed name goes to the company's account first and then to the units'
// charts, within one transaction.
class jib_tools_headings : public frm_data {
public:
    jib_tools_headings() : frm_data({.caption = "JIB Tools - Heading Descriptions", .area = Area::JIB})
    {
        page_.beside().button("Get Headings", [this] { getHeadings(); });
        addHeading("REV", "30000");
        addHeading("TAX", "50000");
        for (const char* glnum : {"71000", "72000", "73000", "74000", "75000"}) addHeading("JIB", glnum);
        addCloseButton("Cancel");
        // Comes after the fields have been added, so that it locks them as well as OK until
        // headings have been read.
        setEditing(false);
    }

private:
    // `field` points to a control on the page. `asRead` is the trimmed name from the last reading,
    // and is empty before that.
    struct GroupHeading {
        QString glnum;
        txt* field;
        QString asRead;
    };

    void addHeading(const QString& kind, const QString& glnum)
    {
        txt& field = page_.add<txt>(QString("Heading for %1 %2 Group").arg(kind, glnum)).like(gl::gldesc);
        headings_.push_back({glnum, &field});
    }

    void setEditing(bool editing)
    {
        for (const GroupHeading& heading : headings_) heading.field->enableIt(editing);
        ok_.enableIt(editing);
    }

    void getHeadings()
    {
        if (!company_.formValid()) return company_.mySetFocus();
        for (GroupHeading& heading : headings_) {
            // An account that is not in the chart shows as a blank name.
            const QString name = accounts_.getField({cCompany, heading.glnum}, gl::gldesc).value_or("");
            heading.field->set_value(name);
            heading.asRead = name.trimmed();
        }
        get_controlsState();
        setEditing(true);
        // The list cannot be empty here: the constructor adds seven headings.
        headings_.front().field->mySetFocus();
    }

    void adjustHeadings()
    {
        if (!validateInput()) return;
        Transaction renaming{session()};
        for (const GroupHeading& heading : headings_) {
            const QString name = heading.field->get_value();
            // Blanks at either end do not count as a change: "Taxes" read and "Taxes " entered are
            // equal. Accounts that cannot be opened for editing are passed over, and none is
            // created.
            if (name.trimmed() == heading.asRead || !accounts_.editRecord({cCompany, heading.glnum})) continue;
            accounts_.oData().set(gl::gldesc, name);
            // The units' charts follow only when the company's own account was saved.
            if (accounts_.saveRecord()) unitCharts_.editDescription(cCompany, heading.glnum, name);
        }
        renaming.commit();
        company_.mySetFocus();
        // Locks the fields, so a further change starts with Get Headings and a fresh `asRead`.
        setEditing(false);
    }

    GL& accounts_ = addBizObj<GL>();
    AFE& unitCharts_ = addBizObj<AFE>();
    Panel& page_ = body().section("Change Heading for");
    lookup::company& company_ = page_.add<lookup::company>().remembered();
    cmd& ok_ = addButton("OK", [this] { adjustHeadings(); });
    std::vector<GroupHeading> headings_;
};

const FormClass<jib_tools_headings> form{"jib_tools_headings"};

}  // namespace
}  // namespace talvo
