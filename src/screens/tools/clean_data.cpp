// Clean Data Files: empties a company of its postings and history, and keeps its master files.
#include "books/upkeep/clean_data.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Asks first, naming the company, and only then gives cleanData the session and the value picked
// in the company lookup. The success message and the move to Cancel depend on cleanData returning
// true.
class clean_data : public frm_dialog {
public:
    clean_data() : frm_dialog({.caption = "Clean Data Files", .area = Area::Tools}) {}

private:
    bool onOk() override
    {
        const QString name = company_.get_description().trimmed();
        if (!dialogs().ask("Are you sure you want to clean data for Company " + name + "?", Answer::No)) return false;
        if (cleanData(session(), company_.get_validvalue())) {
            dialogs().inform("Company " + name + " has been cleaned.");
            cmdCancel.setFocus();
        }
        // False on every path, even after a clean, so OK never counts as accepted here and another
        // company can be picked.
        return false;
    }

    QLabel& explanation_ =
        body().note("All transactions are deleted from data files and all amounts are zeroed for File Maintenence "
                    "files for the specified Company.  Entries in File Maintenence files * ARE NOT DELETED *");
    lookup::company& company_ = body().add<lookup::company>();
};

const FormClass<clean_data> form{"clean_data"};

}  // namespace
}  // namespace talvo
