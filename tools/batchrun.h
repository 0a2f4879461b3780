#pragma once

#include "tools/boardio.h"

#include <QString>

class Thoofdblad;

// The batch companion's view of the window, beside the board's own reading
// and writing (tools/boardio.h).
namespace batch {

// The window's state in one line: the 81 cell texts ("." for an empty cell),
// a space, the 81 done flags as 0/1, a space, the 729 candidates as 0/1,
// candidate row 1 to 27, each from candidate column 1 to 27.
QString describe(const Thoofdblad &window);

// Whether all 81 cells hold a digit 1..9.
bool filledCompletely(const Thoofdblad &window);

} // namespace batch
