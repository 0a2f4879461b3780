#pragma once

#include "classlib/forms.h"

// The program's icon: 32 x 32, white, with a black 3 x 3 grid of one-pixel
// lines at x = 1, 11, 21, 31 and y = 0, 11, 21, 31.
TIcon vakkenwerkIcon();

// The icon at one of the desktop's sizes (16, 32, 48, 64, 128, 256), or an
// empty one for another. Every size keeps the grid crisp: one-pixel lines, scaled
// only by whole multiples and without smoothing. 32, 64, 128 and 256 are the
// window's icon at 1, 2, 4 and 8 times; 16 and 48 are the same grid drawn for
// 16 pixels (halving the 32 x 32 icon would drop every other line) at 1 and 3
// times.
TIcon desktopIcon(int size);
