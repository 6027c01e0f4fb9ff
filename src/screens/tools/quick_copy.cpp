// The quick copies: a company's vendors, owners, units or chart to another company, and a unit's owners, fractions
// or chart to another unit. Each asks first, refuses a target that has rows already, and then copies.
#include "books/mods/m_customers.h"
#include "books/mods/m_units.h"
#include "books/mods/m_vendors.h"
#include "screens/tools/quick_form.h"

namespace talvo {
namespace {

/// The rows of one master file, from one company to another that has none yet.
struct CompanyCopy {
    const char* caption;
    const char* question;  ///< Before the two companies' names.
    // Needs a %1, which is replaced by the target company's name.
    const char* refusal;
    // True when the target company has no rows of this kind yet; isWanted lets the copy go on only
    // then.
    std::function<bool(DataSession&, const QString& toComp)> isFree;
    std::function<void(DataSession&, const QString& fromComp, const QString& toComp)> copy;
};

// The shared form of the company copies. It asks, tests and copies through the texts and functions
// of kind_, so a further copy needs just a CompanyCopy and a small class that passes it on.
class company_copy : public quick_form {
public:
    explicit company_copy(const CompanyCopy& kind) : quick_form(kind.caption), kind_(kind) {}

private:
    bool isWanted() override
    {
        // The question text ends in a space because the name follows directly: for companies A and
        // B the vendors' text reads "Copy Vendors from Company A to B?". A no returns before the
        // tables are looked at.
        if (!dialogs().ask(kind_.question + nameOf(from_) + " to " + nameOf(to_) + "?")) return false;
        if (kind_.isFree(session(), to_.get_validvalue())) return true;
        dialogs().warn(QString(kind_.refusal).arg(nameOf(to_)));
        return false;
    }

    void carryOut() override { kind_.copy(session(), from_.get_validvalue(), to_.get_validvalue()); }

    // A reference, so the CompanyCopy must outlive the form. The constants below do; a temporary
    // would not.
    const CompanyCopy& kind_;
    // The fields are added to the form in the order they are declared here, since that is the
    // order of initialisation.
    lookup::company& from_ =
        body().add<lookup::company>("Company Number to COPY FROM").displayName("Company From").remembered();
    lookup::company& to_ = body().add<lookup::company>("Company Number to COPY TO").displayName("Company To").apart();
};

// The values follow the order of the struct: caption, question, refusal, test, copy. Both
// functions make their own Vendors object from the session they are handed, so nothing is held
// between the test and the copy.
const CompanyCopy vendorCopy{
    "Copy Vendors from Company to Company", "Copy Vendors from Company ",
    "Vendor Accounts for Company %1 already exist in Vendor File!  Cannot continue with copy.",
    [](DataSession& books, const QString& to) { return Vendors(books).copyVendorsToCompanyCheck(to); },
    [](DataSession& books, const QString& from, const QString& to) { Vendors(books).copyVendorsToCompany(from, to); }};

const CompanyCopy ownerCopy{
    "Copy Owners from Company to Company", "Copy Owner/Cust from Company ",
    "Owner/Cust Accounts for Company %1 already exist in Customer File!  Cannot continue with copy.",
    [](DataSession& books, const QString& to) { return Customers(books).copyCustToCompanyCheck(to); },
    [](DataSession& books, const QString& from, const QString& to) { Customers(books).copyCustToCompany(from, to); }};

const CompanyCopy unitCopy{
    "Copy Units from Company to Company", "Copy Units from Company ",
    "Units for Company %1 already exist in Unit File!  Cannot continue with copy.",
    [](DataSession& books, const QString& to) { return Units(books).copyUnitsToCompanyCheck(to); },
    [](DataSession& books, const QString& from, const QString& to) { Units(books).copyUnitsToCompany(from, to); }};

// doesCompHaveGLs answers the opposite of isFree, hence the negation; without it the copy would go
// ahead just when the target has a chart.
const CompanyCopy chartCopy{
    "Copy G/L Accounts from Company to Company", "Copy G/L Accounts from Company ",
    "GL Accounts for Company %1 already exist.  Cannot continue with copy.",
    [](DataSession& books, const QString& to) { return !GL(books).doesCompHaveGLs(to); },
    [](DataSession& books, const QString& from, const QString& to) { GL(books).copySetOfGL(from, to); }};

// This and the three classes after it give each copy a type of its own that can be built without
// arguments, as FormClass registers a type under a name.
class qk_copy_vendor_co : public company_copy {
public:
    qk_copy_vendor_co() : company_copy(vendorCopy) {}
};
class qk_copy_cust_co : public company_copy {
public:
    qk_copy_cust_co() : company_copy(ownerCopy) {}
};
class qk_copy_unit_co : public company_copy {
public:
    qk_copy_unit_co() : company_copy(unitCopy) {}
};
class qk_copy_gl_co : public company_copy {
public:
    qk_copy_gl_co() : company_copy(chartCopy) {}
};

class qk_copy_doi_unit : public quick_form {
public:
    qk_copy_doi_unit() : quick_form("Copy DOI Owners from Unit to Unit") {}

private:
    // Read from the boxes at each call. The check and the copy both use it, so they work on the
    // same owner types as long as the boxes are not changed between them.
    OwnerTypes types() const
    {
        return {.royalty = royalty_.get_value(), .overriding = override_.get_value(), .working = working_.get_value()};
    }

    bool isWanted() override
    {
        if (!dialogs().ask("Copy DOI Owners from Unit " + nameOf(from_.unit) + " to " + nameOf(to_.unit) + "?"))
            return false;
        const OwnerTypes chosen = types();
        if (!chosen.royalty && !chosen.overriding && !chosen.working) {
            dialogs().warn("Nothing has been selected for copy.");
            return false;
        }
        // Clear is the one answer that lets the copy run; the others warn, leave the switch and
        // reach the return false below. A new CopyCheck value without a case here would also
        // refuse, but silently.
        switch (DOI(session()).copyOwnersToUnitCheck(to_.key(), chosen)) {
        case CopyCheck::Clear: return true;
        case CopyCheck::HasRoyalty:
            dialogs().warn("Royalty Owners already exist for that Unit in DOI file.  Cannot continue with copy.");
            break;
        case CopyCheck::HasWorking:
            dialogs().warn(
                "Working Interest Owners already exist for that Unit in DOI file.  Cannot continue with copy.");
            break;
        case CopyCheck::HasOverride:
            dialogs().warn("OverRide Owners already exist for that Unit in DOI file.  Cannot continue with copy.");
            break;
        }
        return false;
    }

    QString notice() const override { return "Copying DOI Owners of Unit " + nameOf(from_.unit); }
    void carryOut() override { DOI(session()).copyOwnersToUnit(from_.key(), to_.key(), types()); }

    UnitFields from_{body(), "Company Number to COPY FROM", "From"};
    UnitFields to_{body(), "Company Number to COPY TO", "To"};
    chk& working_ = body().add<chk>("Copy WORKING INTEREST Owners");
    chk& royalty_ = body().add<chk>("Copy ROYALTY Owners");
    chk& override_ = body().add<chk>("Copy OVER'RIDE Owners");
};

class qk_copy_doistatus_unit : public quick_form {
public:
    qk_copy_doistatus_unit() : quick_form("Copy DOI Status Level % Within a Unit") {}

private:
    QString levels() const
    {
        return QString::number(statusFrom_.get_value()) + " to " + QString::number(statusTo_.get_value());
    }

    bool isWanted() override
    {
        // Tested before the question, since its text names both levels. A level of 0 counts as not
        // entered.
        if (statusFrom_.get_value() == 0 || statusTo_.get_value() == 0) {
            dialogs().warn("Please enter a valid status.");
            return false;
        }
        if (!dialogs().ask("Copy DOI Status from " + levels() + "?")) return false;
        // At least one owner type and one status type must be ticked; with either group empty
        // there is nothing to copy.
        if (!royalty_.get_value() && !override_.get_value() && !working_.get_value()) {
            dialogs().warn("An Owner Type has not been selected.");
            return false;
        }
        if (!revenue_.get_value() && !tax_.get_value() && !expense_.get_value()) {
            dialogs().warn("A Status Type has not been selected.");
            return false;
        }
        return true;
    }

    QString notice() const override
    {
        return "Copying Status Level from Status " + QString::number(statusFrom_.get_value()) + " to Status " +
               QString::number(statusTo_.get_value());
    }

    void carryOut() override
    {
        // Designated initialisers tie each box to its flag by name, as two groups of three yes or
        // no values would otherwise be easy to mix up. They must stay in the order in which the
        // structs declare their members.
        DOI(session()).copyStatusToStatus(
            unit_.key(), statusFrom_.get_value(), statusTo_.get_value(),
            {.royalty = royalty_.get_value(), .overriding = override_.get_value(), .working = working_.get_value()},
            {.rev = revenue_.get_value(), .tax = tax_.get_value(), .exp = expense_.get_value()});
    }

    UnitFields unit_{body(), "Company", ""};
    // The row holds the two sections and these hold the boxes, so each container must be declared
    // before what is added to it.
    Panel& choices_ = body().row();
    Panel& owners_ = choices_.section(" Owner Type ");
    chk& royalty_ = owners_.add<chk>("Royalty");
    chk& override_ = owners_.add<chk>("Override");
    chk& working_ = owners_.add<chk>("Working Interest");
    Panel& kinds_ = choices_.section(" Status Type ");
    chk& revenue_ = kinds_.add<chk>("Revenue");
    chk& tax_ = kinds_.add<chk>("Tax");
    chk& expense_ = kinds_.add<chk>("Expense");
    status& statusFrom_ = body().add<status>("Status Level to COPY FROM");
    status& statusTo_ = body().add<status>("Status Level to COPY TO");
};

class qk_copy_gl_unit : public quick_form {
public:
    qk_copy_gl_unit() : quick_form("Copy G/L Accounts from Unit to Unit") {}

private:
    bool isWanted() override
    {
        // One key supplies the unit number to the question, the test and the refusal, so they
        // speak of the same unit.
        const UnitKey to = to_.key();
        if (!dialogs().ask("Copy G/L Accounts from Unit " + from_.key().number + " to " + to.number + "?"))
            return false;
        // A unit's G/L accounts are reached through AFE, not through GL, which serves the copy
        // between companies.
        if (!AFE(session()).unitHasAFE(to.comp, to.number)) return true;
        dialogs().warn("GL Accounts for Unit " + to.number + " of Company " + nameOf(to_.company) +
                       " already exist.  Cannot continue with copy.");
        return false;
    }

    void carryOut() override
    {
        const UnitKey from = from_.key();
        const UnitKey to = to_.key();
        // Mind the order of the arguments: the source goes in as company, then number, but the
        // target as number, then company. Writing the second pair like the first would exchange
        // the two.
        AFE(session()).copySetOfAFEFromUnit(from.comp, from.number, to.number, to.comp);
    }

    UnitFields from_{body(), "Company Number to COPY FROM", "From"};
    UnitFields to_{body(), "Company Number to COPY TO", "To"};
};

class qk_copy_gl_co_unit : public quick_form {
public:
    qk_copy_gl_co_unit() : quick_form("Copy G/L Accounts from Company to Unit") {}

private:
    // Shared by isWanted and carryOut, so the user reads the same text whether the accounts were
    // there at the question or turned up later.
    QString refusal() const
    {
        return "GL Accounts for Unit " + unit_.get_validvalue() + " of Company " + nameOf(to_) +
               " already exist.  Cannot continue with copy.";
    }

    bool isWanted() override
    {
        if (!dialogs().ask("Copy G/L Accounts from Company " + nameOf(from_) + " to Company " + nameOf(to_) + " Unit " +
                           unit_.get_validvalue() + "?"))
            return false;
        if (!AFE(session()).unitHasAFE(to_.get_validvalue(), unit_.get_validvalue())) return true;
        dialogs().warn(refusal());
        return false;
    }

    // There is no result to return from here, so a copy that answers false is reported by
    // throwing.
    void carryOut() override
    {
        // Another workstation may have filled the chart since the question.
        if (!AFE(session()).copyGLFromCompanyToUnit(from_.get_validvalue(), to_.get_validvalue(),
                                                    unit_.get_validvalue()))
            throw Error(refusal());
    }

    lookup::company& from_ =
        body().add<lookup::company>("Company Number to COPY FROM").displayName("Company From").remembered();
    lookup::company& to_ = body().add<lookup::company>("Company Number to COPY TO").displayName("Company To");
    lookup::unit& unit_ = body().add<lookup::unit>().displayName("Unit");
};

// The strings are the names by which the Tools menu opens these forms; a name changed here must
// change there as well.
const FormClass<qk_copy_vendor_co> vendors{"qk_copy_vendor_co"};
const FormClass<qk_copy_cust_co> owners{"qk_copy_cust_co"};
const FormClass<qk_copy_unit_co> units{"qk_copy_unit_co"};
const FormClass<qk_copy_gl_co> charts{"qk_copy_gl_co"};
const FormClass<qk_copy_doi_unit> interests{"qk_copy_doi_unit"};
const FormClass<qk_copy_doistatus_unit> levels{"qk_copy_doistatus_unit"};
const FormClass<qk_copy_gl_unit> unitCharts{"qk_copy_gl_unit"};
const FormClass<qk_copy_gl_co_unit> companyToUnit{"qk_copy_gl_co_unit"};

}  // namespace
}  // namespace talvo
