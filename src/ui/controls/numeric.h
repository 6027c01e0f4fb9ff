// Fields for amounts and other exact numbers. A digit that would not fit cannot be typed.
#pragma once

#include "ui/controls/control.h"

class QLineEdit;

namespace talvo {

class txtnumeric : public Chained<txtnumeric> {
public:
    /// `picture` gives the digits before and after the point. Left out, they are the bound column's, or 8 and 2.
    explicit txtnumeric(frm& form, const QString& picture = {});

    Decimal get_value() const;
    int integer() const { return static_cast<int>(get_value().toInt()); }
    Value value() const override { return get_value(); }
    QString shownText() const override;

    txtnumeric& canBeNegative(bool allowed) { return bCanBeNegative_ = allowed, *this; }
    /// Refusing zero refuses negative numbers too.
    txtnumeric& canBeZero(bool allowed) { return bCanBeZero_ = allowed, *this; }

protected:
    void display(const Value& value) override;
    bool fieldValid() override;
    void fit(const Field& column) override;
    void entered() override;
    void accepted() override { display(get_value()); }

    void setDigits(int whole, int places);
    /// Puts `number` in as if it were typed; false when it does not fit.
    bool enter(const Decimal& number);

private:
    bool fits(const QString& typed) const;
    QString format(const Decimal& number) const;

    QLineEdit* box_;
    int whole_ = 0;
    int places_ = 0;
    bool hasPicture_;
    int columnWhole_ = 0;  // The bound column's positions before the point, which the sign shares.
    bool bCanBeNegative_ = true;
    bool bCanBeZero_ = true;
};

/// A decimal fraction, such as an interest or a rate. A change sets the form's `bDidPercentChange`.
class txtpercent : public txtnumeric {
public:
    explicit txtpercent(frm& form, const QString& picture = {});

protected:
    void entered() override;
    void accepted() override;

private:
    Decimal nSaveValue_;
};

/// An amount with a calculator, which its button or F4 opens. Negative amounts are refused unless allowed.
class cntcalculator : public txtnumeric {
public:
    explicit cntcalculator(frm& form, const QString& picture = {});

    bool formValid() override;

protected:
    bool takeKey(QKeyEvent& key) override;

private:
    void calculate();
};

}  // namespace talvo
