// The order of an index's keys, found at once for a whole table.
#pragma once

#include <QtGlobal>

#include <string_view>
#include <vector>

namespace talvo {

/// The record numbers, from 1, of the keys that `keys` holds one after the other, each `length` bytes long, in the
/// order of their bytes taken as unsigned; equal keys stay in record order.
std::vector<quint32> keyOrder(std::string_view keys, size_t length);

}  // namespace talvo
