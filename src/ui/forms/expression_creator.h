// The filter of a list or report: fields that each test a column, and the condition that they make together.
//
//     filter.exact<lookup::company>(tran::comp);
//     filter.range<date_calendar>("Transaction Date", tran::trandt);
//     filter.matching<invoice_number>("Invoice", tran::docnum);
//
// An empty field tests nothing. Fields are remembered, and all but the company may be left empty.
#pragma once

#include "data/condition.h"
#include "ui/controls/choices.h"
#include "ui/forms/panel.h"

namespace talvo {

class expression_creator {
public:
    explicit expression_creator(Panel& panel) : panel_(&panel) {}

    /// Where the fields go: use it for those that test nothing.
    Panel& panel() const { return *panel_; }
    /// The fields that follow go into `panel`.
    expression_creator& in(Panel& panel) { return panel_ = &panel, *this; }
    expression_creator& beside() { return panel_->beside(), *this; }

    template <class T, class... Arguments>
    T& add(const QString& label, const AnyColumn& column, Comparison comparison, Arguments&&... arguments)
    {
        T& field = panel_->add<T>(label, std::forward<Arguments>(arguments)...);
        adopt(field.like(column), column, comparison);
        return field;
    }
    template <class T>
    T& exact(const AnyColumn& column)
    {
        return exact<T>(T::prompt, column);
    }
    template <class T, class... Arguments>
    T& exact(const QString& label, const AnyColumn& column, Arguments&&... arguments)
    {
        return add<T>(label, column, Comparison::Equal, std::forward<Arguments>(arguments)...);
    }
    /// The column begins with the entry.
    template <class T>
    T& prefix(const QString& label, const AnyColumn& column)
    {
        return add<T>(label, column, Comparison::StartsWith);
    }
    /// The same in capitals or small letters, unless `bMatchCase` is set.
    template <class T>
    T& anyCase(const QString& label, const AnyColumn& column)
    {
        T& field = prefix<T>(label, column);
        terms_.back().anyCase = true;
        return field;
    }
    /// `prefix`, with an "Exact Match" box beside it.
    template <class T>
    T& matching(const QString& label, const AnyColumn& column)
    {
        T& field = prefix<T>(label, column);
        terms_.back().exact = &panel_->beside().add<chk>("Exact Match").remembered();
        return field;
    }
    template <class T>
    T& atLeast(const QString& label, const AnyColumn& column)
    {
        return add<T>(label, column, Comparison::GreaterOrEqual);
    }
    template <class T>
    T& atMost(const QString& label, const AnyColumn& column)
    {
        return add<T>(label, column, Comparison::LessOrEqual);
    }
    /// "Beginning `label`" and "Ending `label`".
    template <class T>
    Range<T> range(const QString& label, const AnyColumn& column)
    {
        return range<T>("Beginning " + label, "Ending " + label, column);
    }
    template <class T>
    Range<T> range(const QString& fromLabel, const QString& toLabel, const AnyColumn& column)
    {
        const Range<T> ends = panel_->range<T>(fromLabel, toLabel);
        adopt(ends.from.like(column), column, Comparison::GreaterOrEqual);
        adopt(ends.to.like(column), column, Comparison::LessOrEqual);
        return ends;
    }
    /// Has a field that is on the form already test `column`.
    void test(Control& field, const AnyColumn& column, Comparison comparison = Comparison::Equal);
    /// A condition that no field carries, made anew each time.
    void addToFilterExpression(std::function<Condition()> condition) { more_.push_back(std::move(condition)); }

    Condition createExpr() const;
    /// "Beginning Vendor: 10001; Unit: WELL1", for a report's heading, which names the company itself.
    QString conditionsText() const;

    bool bMatchCase = false;

private:
    struct Term {
        Control* field;
        QString column;
        Comparison comparison;
        const chk* exact = nullptr;
        bool anyCase = false;
    };

    void adopt(Control& field, const AnyColumn& column, Comparison comparison);

    Panel* panel_;
    std::vector<Term> terms_;
    std::vector<std::function<Condition()>> more_;
};

}  // namespace talvo
