/*
 * Answers the view from the grid's own cursor, column declarations and callbacks, and keeps no
 * copy of them. Cell text and ticks start from `valueAt`, which computes the value or reads it
 * from the record. `data` then hands it out by role, as text, tick box, alignment or colour. Since
 * nothing is cached, a change to the rows or columns needs `reset` before the view's indexes fit
 * again.
 */
#include "ui/controls/grid_model.h"

#include "base/dates.h"
#include "catalogue/codes.h"

namespace talvo {

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns_.size());
}

QVariant GridModel::data(const QModelIndex& cell, int role) const
{
    const int row = cell.row();
    const int column = cell.column();
    // An invalid index has row -1 and stops here, before any row or column is looked up.
    if (row < 0 || row >= rowCount() || column >= columnCount()) return {};
    const GridColumn& declared = grid_.columns_[column];
    switch (role) {
    case Qt::DisplayRole: return textAt(row, column);
    case Qt::TextAlignmentRole: return alignmentOf(column);
    case Qt::CheckStateRole:
        // Even `Unchecked` makes the view draw a box, so other columns must answer an empty
        // variant.
        return declared.checkable_ ? QVariant(isTicked(row, column) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole: {
        const QColor color = grid_.rowColor ? grid_.rowColor(grid_.rows_[row]) : QColor();
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::BackgroundRole:
        // A valid shade from `rowShade` wins over the tint for editable cells.
        if (const QColor shade = grid_.rowShade ? grid_.rowShade(grid_.rows_[row]) : QColor(); shade.isValid())
            return shade;
        // The cells that can be typed into are tinted.
        return declared.editor_ && grid_.mayEdit(cell) ? QVariant(QColor(255, 220, 80, 45)) : QVariant();
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return grid_.columns_[section].title_;
    return role == Qt::TextAlignmentRole ? QVariant(alignmentOf(section)) : QVariant();
}

Value GridModel::valueAt(int row, int column) const
{
    const Record& record = grid_.rows_[row];
    const GridColumn& declared = grid_.columns_[column];
    return declared.compute_ ? declared.compute_(record) : record.value(declared.field_);
}

QString GridModel::textAt(int row, int column) const
{
    const GridColumn& declared = grid_.columns_[column];
    if (declared.checkable_) return {};
    const Value value = valueAt(row, column);
    switch (value.type()) {
    case Value::Type::Number: {
        if (declared.blankZero_ && value.isEmpty()) return {};
        const Field* field = fieldOf(column);
        const int computed = value.number().scale() > 0 || (field && field->type == FieldType::Numeric) ? 2 : 0;
        // `places()` comes first, then the decimals of a field that is not free. Otherwise a value
        // with scale 1 shows 2 places, and a computed one with scale 0 shows none.
        const int places = declared.places_.value_or(field && !field->isFree() ? field->decimals : computed);
        return places > 0 ? value.number().grouped(places) : value.number().toString(0);
    }
    case Value::Type::Date: return dateText(value.date());
    case Value::Type::Logical: return value.logical() ? "Yes" : "";
    default: return value.text().replace('\n', ' ').remove('\r');
    }
}

bool GridModel::isTicked(int row, int column) const
{
    const Value value = valueAt(row, column);
    return value.type() == Value::Type::Text ? value.text() == flag::yes : !value.isEmpty();
}

bool GridModel::isNumeric(int column) const
{
    const GridColumn& declared = grid_.columns_[column];
    // A column of the cursor decides by its own type. Without one, a computed column goes by its
    // first row, so it counts as text while the grid is empty.
    if (const Field* field = fieldOf(column)) return field->isNumber();
    if (declared.places_ || declared.declaredNumeric_) return true;
    return declared.compute_ && rowCount() > 0 && valueAt(0, column).type() == Value::Type::Number;
}

void GridModel::reset()
{
    // Qt's views drop their current cell and selection on a reset, so a caller that wants the
    // position kept must restore it.
    beginResetModel();
    endResetModel();
}

const Field* GridModel::fieldOf(int column) const
{
    return grid_.rows_.schema().find(grid_.columns_[column].field_);
}

int GridModel::alignmentOf(int column) const
{
    if (grid_.columns_[column].centered_) return Qt::AlignCenter;
    return Qt::AlignVCenter | (isNumeric(column) ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace talvo
