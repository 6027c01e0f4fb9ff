// Offers to fill a new company's chart of accounts, vendors and owners from other companies.
#include "books/mods/m_customers.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_vendors.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Three copies run through the same code, because each Step carries its own test, copy function
// and messages. A fourth file would need one more addStep call and no change to copy or onOk.
class autoaddglvendor : public frm_dialog {
public:
    explicit autoaddglvendor(const QString& newComp) : frm_dialog({.caption = "Auto Add"})
    {
        body().note("To speed up the addition of a new company, you can Quick Copy the G/L and Vendor accounts from "
                    "another company to this one.");
        const QString tryAgain = ".  Please try again or click Cancel";
        addStep("Copy G/L Accounts From Another Company", "Company Number for G/L Accounts is Required",
                {.isFilled = [=, this] { return accounts_.doesCompHaveGLs(newComp); },
                 .copyFrom = [=, this](const QString& from) { return accounts_.copySetOfGL(from, newComp); },
                 .filled = "Chart of Accounts exist in GL file for company " + newComp,
                 .copied = "G/L chart of accts successfully added!!!",
                 .noneIn = "No G/L accounts were found to copy from company %1"});
        addStep("Copy Vendor Files From Another Company", "Company Number for Vendors is Required",
                {.isFilled = [=, this] { return vendors_.doesCompHaveVendors(newComp); },
                 .copyFrom = [=, this](const QString& from) { return vendors_.copySetOfVendor(from, newComp); },
                 .filled = "Vendor File exists in Vendor file for company " + newComp,
                 .copied = "Vendor File successfully added for " + newComp,
                 .noneIn = "No vendors were found to copy from company %1" + tryAgain});
        addStep("Copy Owner/Customer Files From Another Company", "Company Number for Owner/Customer is Required",
                {.isFilled = [=, this] { return owners_.doesCompHaveOwners(newComp); },
                 .copyFrom = [=, this](const QString& from) { return owners_.copySetOfOwners(from, newComp); },
                 .filled = "Owner/Customer exists in Owner/Customer file for company " + newComp,
                 .copied = "Owner/Customer File successfully added for " + newComp,
                 .noneIn = "No Owner/Customer were found to copy from company %1" + tryAgain});
    }

private:
    /// One file's copy. Its box is disabled once it is done.
    struct Step {
        std::function<bool()> isFilled;
        std::function<bool(const QString& from)> copyFrom;
        QString filled;
        QString copied;
        QString noneIn;
        // Both pointers are null until addStep creates the fields.
        chk* wanted = nullptr;
        lookup::company* source = nullptr;
    };

    void addStep(const QString& label, const QString& required, Step step)
    {
        step.wanted = &body().row().add<chk>(label);
        // Starts closed because its box starts unticked. The text in required becomes the field's
        // display name.
        step.source = &body().add<lookup::company>().apart().displayName(required).readOnly();
        // The lambda takes a copy of step, so both pointers must be set before this line, and the
        // move into steps_ has to come after it.
        step.wanted->onChange([step] { step.source->enableIt(step.wanted->get_value()); });
        steps_.push_back(std::move(step));
    }

    // Returns true just when copyFrom reports success. Any other outcome tells the user why and
    // leaves the step open.
    bool copy(const Step& step)
    {
        // Asked at each OK and not once at the start, so that it reflects the file as it is now.
        if (step.isFilled()) {
            dialogs().warn(step.filled + ".  Cannot Add again.");
            return false;
        }
        const QString from = step.source->get_validvalue();
        const bool copied = step.copyFrom(from);
        // %1 in noneIn stands for the source company: a failed copy from 12 reads "...to copy from
        // company 12".
        dialogs().inform(copied ? step.copied : step.noneIn.arg(from));
        return copied;
    }

    // Runs the open steps in order and goes on after a failure. If the G/L copy succeeds, the
    // vendor copy fails and the owners are unticked, the first and third are closed and the form
    // stays open for the vendors alone.
    bool onOk() override
    {
        bool allDone = true;
        for (const Step& step : steps_) {
            // A disabled box is the sole record that a step is finished, and it keeps a second OK
            // from copying again.
            if (!step.wanted->isEnabled()) continue;
            // An unticked step skips the copy and falls through to be closed, just like one that
            // succeeded.
            if (step.wanted->get_value() && !copy(step)) {
                allDone = false;
                continue;
            }
            step.wanted->enableIt(false);
            step.source->enableIt(false);
        }
        // With a step still open, Cancel gets the focus, as leaving is a likely next move after a
        // failed copy.
        if (!allDone) cmdCancel.setFocus();
        return allDone;
    }

    GL accounts_{session()};
    Vendors vendors_{session()};
    Customers owners_{session()};
    std::vector<Step> steps_;
};

const FormClass<autoaddglvendor, QString> form{"autoaddglvendor"};

}  // namespace
}  // namespace talvo
