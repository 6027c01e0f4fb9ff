// The Find dialog of a list.
#pragma once

namespace talvo {

class Grid;

/// Moves `grid` to the next or previous row whose chosen field begins with, or for a number equals, a typed value.
/// Returns when the user closes the dialog.
void findInTable(Grid& grid);

}  // namespace talvo
