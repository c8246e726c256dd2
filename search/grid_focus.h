#pragma once
// The keyboard in the multi-choice grid: the grid selects whole rows, so the cell that has the
// focus gets a frame of its own, and Space ticks or unticks the current row from any of its
// cells, not only from the tick column.

#include <functional>

class QTableView;

namespace search {

// Frames the current cell while the grid has the focus, and runs `toggleCurrentRow` on Space
// (without Ctrl, Alt or Shift) in the grid; when it returns false (nothing to tick) the grid
// handles the key as usual.
void showFocusAndTickWithSpace(QTableView *grid, std::function<bool()> toggleCurrentRow);

} // namespace search
