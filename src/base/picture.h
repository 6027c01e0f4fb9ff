// Numbers written into a fixed number of print positions.
#pragma once

#include "base/decimal.h"

namespace talvo {

/// `number` in the shape of `picture`, right-aligned: "###,###.##" gives "  1,234.50".
///
/// "#" and "9" are digits, "*" is a digit whose place is starred when unused, and other leading characters such as
/// "$" stand as they are. The picture may open with "@Z " (zero is blank), "@( " (a negative number is bracketed) or
/// "@L " (leading zeros). A number too wide for its picture gives up its separators and then takes the room that it
/// needs: a printed amount is never stars and never lacks a digit.
QString transform(const Decimal& number, const QString& picture);

/// Right-aligned in `width` positions, without separators; wider when it does not fit.
QString str(const Decimal& number, int width = 10, int decimals = 0);

}  // namespace talvo
