#pragma once

#include <QImage>

// The program's icon: 32 x 32, white, with a black 3 x 3 grid of one-pixel
// lines at x = 1, 11, 21, 31 and y = 0, 11, 21, 31.
QImage vakkenwerkIcon();
