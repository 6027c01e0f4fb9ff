/*
 * Builds a condition and a heading from the same list of terms. Fields are read at each call, so
 * both follow what is entered at that moment.
 */
#include "ui/forms/expression_creator.h"

#include "ui/controls/date_calendar.h"
#include "ui/controls/lookups.h"

namespace talvo {
namespace {

bool isGiven(const Value& value)
{
    // Zero is a code like any other; -1 stands for "all".
    return value.type() == Value::Type::Number ? value.number() > -1 : !value.isEmpty();
}

}  // namespace

void expression_creator::test(Control& field, const AnyColumn& column, Comparison comparison)
{
    // The term keeps a pointer to the field, which must therefore live as long as this object is
    // used.
    terms_.push_back({&field, column.qname(), comparison});
}

Condition expression_creator::createExpr() const
{
    Condition all;
    for (const Term& term : terms_) {
        const Value value = term.field->value();
        if (!isGiven(value)) continue;
        Comparison comparison = term.comparison;
        // A ticked "Exact Match" replaces the term's own comparison, turning "begins with" into
        // "equals".
        if (term.exact && term.exact->get_value()) comparison = Comparison::Equal;
        if (term.anyCase && !bMatchCase) comparison = Comparison::StartsWithAnyCase;
        all &= Condition(term.column, comparison, value);
    }
    for (const auto& more : more_) all &= more();
    return all;
}

QString expression_creator::conditionsText() const
{
    QStringList parts;
    for (const Term& term : terms_) {
        const Control* field = term.field;
        const auto* date = dynamic_cast<const date_calendar*>(field);
        // Dates left wide open are omitted too, as they narrow nothing.
        if (!isGiven(field->value()) || dynamic_cast<const lookup::company*>(field) || (date && date->isWideOpen()))
            continue;
        parts << field->accessibleName() + ": " + field->shownText();
    }
    return parts.join("; ");
}

void expression_creator::adopt(Control& field, const AnyColumn& column, Comparison comparison)
{
    field.bSaveState = true;
    // Company and date fields keep their own rules on being empty. The flags are set before the
    // caller receives the field, so it can still change them.
    if (!dynamic_cast<lookup::company*>(&field) && !dynamic_cast<date_calendar*>(&field)) {
        field.bRequired = false;
        field.bAcceptEmpty = true;
    }
    test(field, column, comparison);
}

}  // namespace talvo
