// The four-function calculator of the amount fields.
#pragma once

#include "base/decimal.h"

class QWidget;

namespace talvo {

class ccalculator {
public:
    /// A digit or one of . + - * / =, B (back), C (clear) and S (change the sign).
    void processKeys(QChar key);

    /// Always with a point: "12.".
    const QString& display() const { return display_; }
    Decimal value() const;
    /// What went wrong with the last key; empty when nothing did.
    const QString& complaint() const { return complaint_; }

private:
    void startNumber();
    void digit(QChar digit);
    void back();
    void operate(QChar operation);
    void equals();
    void clear();

    QString display_ = "0.";
    QString complaint_;
    Decimal first_;
    Decimal second_;
    QChar operation_;
    bool waiting_ = false;  // An operation has been chosen and not carried out.
    bool repeat_ = true;
    bool afterOperator_ = false;
    bool afterPoint_ = false;
};

/// Pops the calculator up at `field`. Nothing when it is closed without returning its value.
std::optional<Decimal> askCalculator(QWidget& field);

}  // namespace talvo
