/*
 * Runs the calculator as a small state machine fed one key at a time, with a popup around it.
 * Buttons and typed keys both end in press(), which hands the key to processKeys and shows the
 * complaint or else the display. The display text is itself the number being entered, and value()
 * parses it. first_, second_ and operation_ hold the calculation, while the flags tell whether the
 * next digit starts a new number and on which side of the point it goes.
 */
#include "ui/controls/calculator.h"

#include "ui/controls/popup.h"

namespace talvo {
namespace {

// Counts the point and the sign too: "123456789012345." is 16 long and takes no further digit.
constexpr int longestEntry = 16;
constexpr int longestResult = 13;
constexpr int quotientPlaces = 10;

class CalculatorPopup : public QDialog {
public:
    explicit CalculatorPopup(QWidget& field) : QDialog(&field, Qt::Popup)
    {
        setAccessibleName("Calculator");
        auto* keys = new QGridLayout(this);
        keys->setSpacing(3);
        keys->setContentsMargins(6, 6, 6, 6);
        display_.setReadOnly(true);
        display_.setAlignment(Qt::AlignRight);
        display_.setFocusPolicy(Qt::NoFocus);
        keys->addWidget(&display_, 0, 0, 1, 5);

        // Five keys to a row, so index 7, the 6, lands in row 2, column 2, below the display.
        const QString pad = "789/B456*C123-S0.=+R";
        const QHash<QChar, QString> tips{{'B', "Back"}, {'C', "Clear"}, {'R', "Return Value"}};
        for (int at = 0; at < pad.size(); ++at) {
            const QChar key = pad[at];
            auto* button = new QPushButton(key == 'S' ? QString("+/-") : key);
            button->setFixedSize(fontMetrics().height() * 5 / 2, fontMetrics().height() * 2);
            // Nothing in the popup takes the focus, so typed keys reach keyPressEvent.
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolTip(tips.value(key));
            button->setDefault(key == 'R');
            connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
            keys->addWidget(button, 1 + at / 5, at % 5);
        }
        display_.setText(engine.display());
        adjustSize();
        placePopup(*this, field);
    }

    ccalculator engine;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape: return reject();
        case Qt::Key_Return:
        case Qt::Key_Enter: return accept();
        case Qt::Key_Backspace: return press('B');
        default:
            // Capitals make the letters b, c, s and r work like their buttons.
            if (event->text().size() == 1) press(event->text().at(0).toUpper());
        }
    }

private:
    void press(QChar key)
    {
        if (key == 'R') return accept();
        engine.processKeys(key);
        display_.setText(engine.complaint().isEmpty() ? engine.display() : engine.complaint());
    }

    // A member although the layout makes it the popup's child: it is destroyed before the base
    // class deletes the children, so it is not deleted twice.
    QLineEdit display_;
};

}  // namespace

void ccalculator::processKeys(QChar key)
{
    complaint_.clear();
    if (key >= '0' && key <= '9') {
        digit(key);
    } else if (key == '.') {
        startNumber();
        afterPoint_ = true;
    } else if (QStringView(u"+-*/").contains(key)) {
        operate(key);
    } else if (key == '=') {
        equals();
    } else if (key == 'B') {
        back();
    } else if (key == 'C') {
        clear();
    } else if (key == 'S' && !value().isZero()) {
        display_ = display_.startsWith('-') ? display_.mid(1) : '-' + display_;
    }
    // Between keys the display always holds a point. digit() and back() count on that when they
    // chop it off, and may leave it out themselves.
    if (!display_.contains('.')) display_ += '.';
}

Decimal ccalculator::value() const
{
    return Decimal::parseTyped(display_.endsWith('.') ? display_.chopped(1) : display_).value_or(0);
}

void ccalculator::startNumber()
{
    // Only the first key after an operator or "=" begins a new number; for later ones the flag is
    // already down.
    if (!std::exchange(afterOperator_, false)) return;
    display_ = "0.";
    afterPoint_ = false;
}

void ccalculator::digit(QChar digit)
{
    startNumber();
    if (display_.size() >= longestEntry) return;
    // Before the point is typed, digits go in front of it: "12." and 3 become "12", then "123",
    // and processKeys adds the point again. Afterwards they are simply appended.
    if (!afterPoint_) display_.chop(1);
    if (display_ == "0") display_.clear();
    display_ += digit;
}

void ccalculator::back()
{
    if (afterOperator_) return;
    // A closing point goes together with the digit before it: "12." becomes "1", but "12.5"
    // becomes "12.".
    display_.chop(display_.endsWith('.') ? 2 : 1);
    if (display_.isEmpty() || display_ == "-") display_ = "0";
    afterPoint_ = display_.contains('.') && !display_.endsWith('.');
}

void ccalculator::operate(QChar operation)
{
    // Carries out a chain from left to right: in 2 + 3 * the 5 is worked out first. A second
    // operator in a row only replaces the first.
    if (waiting_ && !afterOperator_) equals();
    if (!complaint_.isEmpty()) return;
    first_ = value();
    operation_ = operation;
    waiting_ = repeat_ = afterOperator_ = true;
}

void ccalculator::equals()
{
    if (!afterOperator_) {
        second_ = value();
    } else if (std::exchange(repeat_, false)) {
        // With "=" right after an operator the first number serves as the second too: 5 * = gives
        // 25. The next "=" keeps that 5 and gives 125.
        second_ = first_;
    }
    afterOperator_ = true;
    waiting_ = afterPoint_ = false;
    if (operation_.isNull()) return;
    if (operation_ == '/' && second_.isZero()) {
        complaint_ = "Divide by Zero";
        first_ = 0;
        return;
    }

    const Decimal result = operation_ == '+'   ? first_ + second_
                           : operation_ == '-' ? first_ - second_
                           : operation_ == '*' ? first_ * second_
                                               : divide(first_, second_, quotientPlaces);
    const auto whole = static_cast<int>(result.toString(0).size());
    if (whole > longestResult) {
        complaint_ = "Numeric OverFlow";
        // clear() leaves the complaint standing, so it is still shown.
        return clear();
    }
    // The whole part, the point and the decimals share 13 characters: 100000 / 3 has 5 whole
    // digits and so keeps 7 places, 33333.3333333.
    first_ = result.round(std::max(0, longestResult - whole - 1)).trimmed();
    display_ = first_.toString();
}

void ccalculator::clear()
{
    display_ = "0.";
    operation_ = {};
    waiting_ = afterOperator_ = afterPoint_ = false;
}

std::optional<Decimal> askCalculator(QWidget& field)
{
    CalculatorPopup popup(field);
    if (popup.exec() != QDialog::Accepted) return std::nullopt;
    // The answer is the number on the display; a waiting operation is not carried out.
    return popup.engine.value();
}

}  // namespace talvo
