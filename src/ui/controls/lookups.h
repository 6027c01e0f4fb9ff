// The lookups of the master files. Any column of the chosen row can be read: `vendorField[vendor::gl]`.
#pragma once

#include "ui/controls/combox.h"

namespace talvo::lookup {

/// Required unless made `optional`. Choosing a company makes it the form's, whose rows the other lookups list.
class company : public Chained<company, combox> {
public:
    static constexpr char prompt[] = "Company";
    explicit company(frm& form);

    /// Accepts "00", which stands for all companies.
    company& canUse00() { return bCanUse00_ = true, *this; }
    /// Leaves the form's company alone: for a second company on a form.
    company& apart() { return leads_ = false, *this; }

protected:
    Cursor genCursor(const QString& company) override;
    QString companyNumber() const override { return {}; }
    bool standsAlone(const QString& key) const override;
    bool fieldValid() override;
    void keyChanged() override;
    void accepted() override;

private:
    bool bCanUse00_ = false;
    bool leads_ = true;
};

/// The posting accounts. Required unless made `optional`.
class gl : public Chained<gl, combox> {
public:
    static constexpr char prompt[] = "G/L Number";
    explicit gl(frm& form);

    /// Offers only the accounts from `low` to `high`; all of them when `high` is empty.
    gl& between(const QString& low, const QString& high);
    /// Offers headings and totals too.
    gl& anyType();

protected:
    Cursor genCursor(const QString& company) override;
    bool fieldValid() override;

private:
    QString cFilterRangeLow_;
    QString cFilterRangeHigh_;
    bool bCanOnlyUseType2_ = true;
};

class vendor : public Chained<vendor, combox> {
public:
    static constexpr char prompt[] = "Vendor";
    explicit vendor(frm& form);

protected:
    Cursor genCursor(const QString& company) override;
};

class unit : public Chained<unit, combox> {
public:
    static constexpr char prompt[] = "Unit";
    explicit unit(frm& form);

    /// The chosen unit's default status level; 0 when there is none.
    int get_status() const;

protected:
    Cursor genCursor(const QString& company) override;
};

/// Owners and customers alike.
class owner : public Chained<owner, combox> {
public:
    static constexpr char prompt[] = "Owner";
    explicit owner(frm& form);

protected:
    Cursor genCursor(const QString& company) override;
};

class employee : public Chained<employee, combox> {
public:
    static constexpr char prompt[] = "Employee";
    explicit employee(frm& form);

protected:
    Cursor genCursor(const QString& company) override;
};

class masterunit : public Chained<masterunit, combox> {
public:
    static constexpr char prompt[] = "Unit";
    explicit masterunit(frm& form);

protected:
    /// Where any text is accepted, a new one begins a new group.
    bool standsAlone(const QString& /*key*/) const override { return !bNeedToValidate; }
    Cursor genCursor(const QString& company) override;
};

/// An owner ("O"), customer ("C"), vendor ("V"), employee ("E") or unit ("U"). Without a type it accepts anything.
class mastersource : public Chained<mastersource, combox> {
public:
    static constexpr char prompt[] = "Source Number";
    explicit mastersource(frm& form);

    void isNewSource(const QString& type);
    const QString& cSourceType() const { return cSourceType_; }
    /// Also forgets the type.
    void reset() override;

    /// Of the chosen row, whichever file it is in; blank where that file has no such thing.
    struct Party {
        QString name, add1, add2, add3, city, st, zip, acctnum, gl;
    };
    Party party() const;

protected:
    Cursor genCursor(const QString& company) override;

private:
    QString cSourceType_;
};

}  // namespace talvo::lookup
