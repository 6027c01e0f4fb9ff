// The name of an order that a table's index keeps, and the expression of its keys.
#pragma once

#include <QString>

namespace talvo {

/// An order that the table's index keeps. Equal keys are in record order.
struct Tag {
    QString name;
    QString expression;
    bool candidate = false;  ///< No two rows may have the same key.
};

}  // namespace talvo
