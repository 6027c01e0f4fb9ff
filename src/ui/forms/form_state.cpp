/*
 * Turns a window's geometry and its controls' values into named items and keeps each as a table
 * row: a type letter and a text, found by workplace user, form and item name. Both store methods
 * end in `write` and both restore methods begin with `read`, and the two select rows by the same
 * condition. `restoreGeometry` has to run before `storeGeometry`, because it measures the least
 * size that the latter saves. With read-only access nothing is written, and a table that does not
 * exist reads as no items.
 */
#include "ui/forms/form_state.h"

#include "base/dates.h"
#include "catalogue/catalogue.h"
#include "catalogue/frmstate.h"
#include "data/session.h"
#include "ui/controls/control.h"

namespace talvo {
namespace {

// The numbers 0, 1 and 2 are what WINDOWSTATE holds in stored rows, so a new order would misread
// them.
enum WindowState { Normal, Minimized, Maximized };

/// Its type letter and its text.
std::pair<QString, QString> encoded(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Number: return {"N", value.number().toString()};
    case Value::Type::Logical: return {"L", value.logical() ? "T" : "F"};
    case Value::Type::Date: return {"D", dateText(value.date())};
    default: return {"C", trimRight(value.text().left(frmstate::value.width))};
    }
}

// Undoes `encoded` by the type letter. A number that does not parse becomes 0, a logical is true
// only for "T", and an unknown letter yields the text as it stands.
Value decoded(const Record& row)
{
    const QString type = row[frmstate::type];
    const QString text = row[frmstate::value];
    if (type == "N") return Decimal::parseTyped(text).value_or(0);
    if (type == "L") return text.trimmed() == "T";
    if (type == "D") return parseDate(text.trimmed());
    return text;
}

Condition rowsOf(const DataSession& session, const QString& form)
{
    // Cut to the column's width, since a longer name could not equal what the column holds.
    return frmstate::computer == session.workplace().cUser.left(frmstate::computer.width) && frmstate::form == form;
}

}  // namespace

FormState::FormState(DataSession& session, QString form)
    : session_(session), form_(form.left(frmstate::form.width)), readOnly_(session.dataDirectory().mayOnlyRead())
{
    const Directory& books = session.dataDirectory();
    if (!readOnly_ && !books.exists(frmstate::table.fileName())) createTable(books, frmstate::table);
}

void FormState::storeGeometry(const QWidget& frame)
{
    write({{"TOP", frame.y()},
           {"LEFT", frame.x()},
           {"HEIGHT", frame.height()},
           {"WIDTH", frame.width()},
           {"MINHEIGHT", designed_.height()},
           {"MINWIDTH", designed_.width()},
           {"WINDOWSTATE", frame.isMinimized()   ? Minimized
                           : frame.isMaximized() ? Maximized
                                                 : Normal}});
}

void FormState::restoreGeometry(QWidget& frame)
{
    // Measured ahead of the early return below, so that `storeGeometry` has it in every case.
    designed_ = frame.minimumSizeHint();
    Items items = read();
    const auto at = [&](const char* item) { return items[item].integer(); };
    if (at("WINDOWSTATE") == Maximized) frame.setWindowState(Qt::WindowMaximized);
    // Sizes saved under another least size no longer fit the layout: with MINWIDTH 400 stored and
    // 420 measured now, the window stays as it opened. One closed minimized or maximized gets no
    // stored size or place either.
    if (at("WINDOWSTATE") != Normal || QSize(at("MINWIDTH"), at("MINHEIGHT")) != designed_) return;
    frame.resize(at("WIDTH"), at("HEIGHT"));
    frame.move(at("LEFT"), at("TOP"));
}

void FormState::storeControls(const std::vector<Control*>& controls)
{
    Items items;
    for (const auto& [name, control] : named(controls)) items[name] = control->value();
    write(items);
}

void FormState::restoreControls(const std::vector<Control*>& controls) const
{
    const Items items = read();
    for (const auto& [name, control] : named(controls)) {
        // A control without a stored row keeps the value it has.
        if (items.contains(name)) control->set_value(items.at(name));
    }
}

/// A field goes by its label, with a number from the second of that label on.
std::vector<std::pair<QString, Control*>> FormState::named(const std::vector<Control*>& controls) const
{
    std::vector<std::pair<QString, Control*>> names;
    QHash<QString, int> seen;
    for (Control* control : controls) {
        if (!control->bSaveState) continue;
        const QString name = form_ + '.' + control->objectName().left(90);
        // Two fields "Notes" on form "Jobs" become "Jobs.Notes" and "Jobs.Notes2". The number
        // follows the order of `controls`, so storing and restoring must pass them in the same
        // order.
        const int count = ++seen[name];
        names.emplace_back(count > 1 ? name + QString::number(count) : name, control);
    }
    return names;
}

FormState::Items FormState::read() const
{
    Items items;
    if (readOnly_ && !session_.dataDirectory().exists(frmstate::table.fileName())) return items;
    // If two rows carry the same item name, `emplace` keeps the first one scanned.
    session_.scan(frmstate::table, rowsOf(session_, form_),
                  [&](const Record& row) { items.emplace(row[frmstate::save], decoded(row)); });
    return items;
}

void FormState::write(const Items& items)
{
    if (readOnly_) return;
    // Only this workstation writes these rows, so they can be read before the books are locked.
    Table table = session_.table(frmstate::table);
    const Cursor stored = session_.select(frmstate::table, rowsOf(session_, form_));
    std::vector<Record> changed;
    for (const auto& [name, value] : items) {
        const auto [type, text] = encoded(value);
        const Record* found = stored.find(frmstate::save == name);
        // Unchanged items are dropped here, so when nothing differs no transaction is begun.
        if (found && (*found)[frmstate::type] == type && (*found)[frmstate::value] == text) continue;
        // A copy of the found row brings its record number along, which later tells an update from
        // an append.
        Record& row = changed.emplace_back(found ? *found : table.blank());
        row.set(frmstate::computer, session_.workplace().cUser).set(frmstate::form, form_).set(frmstate::save, name);
        row.set(frmstate::type, type).set(frmstate::value, text);
    }
    if (changed.empty()) return;

    Transaction storing{session_};
    for (Record& row : changed) {
        if (row.recno() > 0) {
            table.update(row, Conflict::Never);
        } else {
            table.append(row);
        }
    }
    storing.commit();
}

}  // namespace talvo
