// A grid's rows and columns as Qt's views want them.
#pragma once

#include "ui/controls/grid.h"

#include <QAbstractTableModel>

namespace talvo {

// Presents the grid to Qt as a flat table, reading the rows and columns through a reference as the
// grid's friend. The grid is also its QObject parent and so deletes it.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid& grid) : QAbstractTableModel(&grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : grid_.rows_.size(); }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& cell, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    Value valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    bool isTicked(int row, int column) const;
    bool isNumeric(int column) const;
    // Call after the rows or columns were replaced; indexes taken before it are no longer valid.
    void reset();

private:
    const Field* fieldOf(int column) const;
    int alignmentOf(int column) const;

    Grid& grid_;
};

}  // namespace talvo
