#pragma once

#include "classlib/controls.h"

// Places and sizes of the window and its controls, in pixels within the
// window's scrollable area.
namespace layout {

constexpr int windowLeft = 189;
constexpr int windowTop = 113;
constexpr int clientWidth = 294; // the area inside the scroll bars
constexpr int clientHeight = 351;

constexpr TBounds emailadres{48, 8, 173, 13};
constexpr TBounds startknop{16, 320, 75, 25};
constexpr TBounds stopknop{112, 320, 75, 25};
constexpr TBounds opnieuwknop{208, 320, 75, 25};

// Cell (R, C): a plain grid at a pitch of 32 pixels.
constexpr TBounds cell(int row, int column)
{
    return {8 + 32 * (column - 1), 24 + 32 * (row - 1), 25, 28};
}

// Done flag of cell (R, C), below the buttons, with a gap after every third
// row and column.
constexpr TBounds doneFlag(int row, int column)
{
    return {72 + 16 * (column - 1) + 8 * ((column - 1) / 3),
            360 + 16 * (row - 1) + 8 * ((row - 1) / 3), 17, 17};
}

// Candidate (P, Q), right of the cells, with a gap after every cell's block.
constexpr TBounds candidate(int candidateRow, int candidateColumn)
{
    return {304 + 16 * (candidateColumn - 1) + 8 * ((candidateColumn - 1) / 3),
            24 + 16 * (candidateRow - 1) + 8 * ((candidateRow - 1) / 3), 17, 17};
}

// The chequer: boxes (1, 1), (1, 3), (2, 2), (3, 1) and (3, 3) are green.
constexpr bool inGreenBox(int row, int column)
{
    return ((row - 1) / 3 + (column - 1) / 3) % 2 == 0;
}
// The other cells: white, the window colour of the default desktop colours,
// whatever the theme. With the green they make the chequer, which keeps the
// dark text of a light theme in a window that otherwise follows a dark one.
constexpr TColor cellColor(int row, int column)
{
    return inGreenBox(row, column) ? clMoneyGreen : clWhite;
}

// The fonts: the window's (the label's and the buttons') and the cells'.
inline TFont windowFont()
{
    return {u"MS Sans Serif", -11};
}
inline TFont cellFont()
{
    return {u"MS Sans Serif", -16};
}

} // namespace layout
