// One cell of a table or cursor, for code that does not know its type: grids, layouts, SQL and expressions.
#pragma once

#include "base/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <variant>

namespace talvo {

class Value {
public:
    /// `None` is a number left blank, or a query's NULL. It reads as the blank of whichever type is asked for.
    enum class Type { None, Text, Number, Logical, Date, DateTime };

    Value() = default;
    Value(QString text) : held_(std::move(text)) {}
    Value(const char* text) : held_(QString::fromUtf8(text)) {}
    Value(Decimal number) : held_(number) {}
    template <std::integral Whole>
    Value(Whole whole) : held_(Decimal(whole))
    {
    }
    /// A stored code with a name, such as `DocType::Payment`.
    template <class Code, class = std::enable_if_t<std::is_enum_v<Code>>, class = void>
    Value(Code code) : held_(Decimal(static_cast<int>(code)))
    {
    }
    Value(bool logical) : held_(logical) {}
    Value(QDate date) : held_(date) {}
    Value(QDateTime moment) : held_(std::move(moment)) {}

    Type type() const { return static_cast<Type>(held_.index()); }
    bool isNone() const { return type() == Type::None; }
    /// Blank text, zero, false or the empty date.
    bool isEmpty() const;

    // Each of these converts where there is an obvious way, and otherwise gives its type's blank.
    QString text() const;
    Decimal number() const;
    int integer() const { return static_cast<int>(number().toInt()); }
    bool logical() const;
    QDate date() const;
    QDateTime dateTime() const;

    /// Texts compare as codes (see `compareCodes`); values of different types compare as the type of this one.
    int compare(const Value& other) const;
    friend bool operator==(const Value& a, const Value& b) { return a.compare(b) == 0; }
    friend std::weak_ordering operator<=>(const Value& a, const Value& b) { return a.compare(b) <=> 0; }

private:
    std::variant<std::monostate, QString, Decimal, bool, QDate, QDateTime> held_;
};

}  // namespace talvo
