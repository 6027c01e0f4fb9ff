// How a form is laid out: say what is on it, in reading order, and the panel aligns, spaces and sizes it.
//
//     Panel& top = body().row();
//     Panel& invoice = top.section("Invoice");
//     auto& vendor = invoice.add<lookup::vendor>();
//     auto& number = invoice.add<invoice_number>("Invoice");
//     auto& exact = invoice.beside().add<chk>("Exact Match");
//     auto [from, to] = top.section("Dates").range<date_calendar>("Due Date");
//     Grid& lines = body().grid("Lines");
//     auto& total = body().totals().amount("Invoice Total");
//
// Tab goes through the fields in that order. An "&" before a letter of a label makes it the access key.
#pragma once

#include "ui/controls/cmd.h"
#include "ui/controls/control.h"

#include <QLabel>
#include <QTabWidget>

class QBoxLayout;
class QGridLayout;

namespace talvo {

class Grid;
class pgf;
class txtnumeric;

template <class T>
struct Range {
    T& from;
    T& to;
};

class Panel : public QWidget {
public:
    enum class Flow { Down, Across };
    explicit Panel(frm& form, Flow flow = Flow::Down);

    /// A labelled field. `arguments` go to the control's constructor.
    template <class T, class... Arguments>
    T& add(const QString& label, Arguments&&... arguments)
    {
        auto* control = new T(form_, std::forward<Arguments>(arguments)...);
        addControl(label, *control);
        return *control;
    }
    /// A field bound to `column` of the form's `oRecord`.
    template <class T, class Stored, class... Arguments>
    T& add(const QString& label, const Column<Stored>& column, Arguments&&... arguments)
    {
        T& control = add<T>(label, std::forward<Arguments>(arguments)...);
        control.bind(column);
        return control;
    }
    /// A lookup or selector under its usual label.
    template <class T>
    T& add()
    {
        return add<T>(T::prompt);
    }
    /// "Beginning `label`" and "Ending `label`". They may be left empty, and dates start wide open.
    template <class T>
    Range<T> range(const QString& label)
    {
        return range<T>("Beginning " + label, "Ending " + label);
    }
    template <class T>
    Range<T> range(const QString& fromLabel, const QString& toLabel)
    {
        const Range<T> ends{add<T>(fromLabel), add<T>(toLabel)};
        openUp(ends.from, ends.to);
        return ends;
    }
    /// An amount that is only shown.
    txtnumeric& amount(const QString& label, const QString& picture = "9999999999.99");
    /// Buttons that follow one another share a line.
    cmd& button(const QString& caption, std::function<void()> action = {});
    /// A hint or an explanation; a long one wraps.
    QLabel& note(const QString& text = {});
    QLabel& heading(const QString& text);
    /// Takes the room that the form has to spare. `name` is for screen readers.
    Grid& grid(const QString& name);
    /// Any other widget, across the whole width.
    void place(QWidget* widget, bool grows = false);

    /// Puts the next field, note or button on the line of the last one.
    Panel& beside();
    /// In a row: what follows goes to the far end.
    Panel& gap();

    /// A framed group.
    Panel& section(const QString& title);
    /// A panel whose fields, sections and columns stand side by side.
    Panel& row();
    /// An unframed group, as a rule one of a row.
    Panel& column();
    /// A row at the right edge, for the sums under a grid.
    Panel& totals();
    pgf& pages();

    /// The fields added from now on, also in its groups, are enabled only while the form adds or edits.
    Panel& editWatch(bool on = true);
    /// Likewise, they come back with the workstation's last choices.
    Panel& remembered(bool on = true);
    /// Tab reaches what it holds right after what `other` holds, as for settings that stand beside the fields by which
    /// a form is filled in.
    Panel& tabsAfter(const Panel& other);
    const Panel* tabbedAfter() const { return tabsAfter_; }
    /// Empties every field in it.
    void clear();

    frm& form() const { return form_; }
    /// Once all is declared: the sections stacked in it get one label column, and long fields the spare width.
    void finish();

private:
    friend class pgf;

    void addControl(const QString& label, Control& control);
    void openUp(Control& from, Control& to);
    Panel* newPanel(Flow flow);
    void startLine(QLabel* label, bool wholeWidth = false);
    void append(QWidget* widget);
    void grow(QWidget* child);

    frm& form_;
    Flow flow_;
    QBoxLayout* outer_;
    QGridLayout* grid_ = nullptr;
    QBoxLayout* line_ = nullptr;  // The line being filled; in a row, the only one.
    std::vector<QLabel*> labels_;
    std::vector<Panel*> stacked_;
    int rows_ = 0;
    bool beside_ = false;
    bool afterButton_ = false;
    bool editWatch_ = false;
    bool remembered_ = false;
    const Panel* tabsAfter_ = nullptr;
};

/// Pages under tabs, counted from 0.
class pgf : public QTabWidget {
public:
    explicit pgf(Panel& owner);

    Panel& page(const QString& title);
    /// Asks nothing.
    void setCurrentIndex(int page);

    /// Asked with the page that the user wants to leave; false keeps it.
    std::function<bool(int page)> beforePageChange;
    /// Another page is showing, by the user's choice or by `setCurrentIndex`.
    std::function<void(int page)> onPageChange;

private:
    void userChose(int page);

    Panel& owner_;
    int shown_ = 0;
    bool turning_ = false;
};

}  // namespace talvo
