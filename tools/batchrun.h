#pragma once

#include "tools/boardio.h"

#include <QString>

class Thoofdblad;

// The batch companion's view of the window, beside the board's own reading
// and writing (tools/boardio.h).
namespace batch {

// Whether all 81 cells hold a digit 1..9.
bool filledCompletely(const Thoofdblad &window);

} // namespace batch
