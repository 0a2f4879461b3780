#pragma once

#include "platform/componentname.h"

// Numbering and naming of the board store's controls.
//
// Cell (R, C), rows and columns 1..9, has the number n = (R - 1) * 9 + C and is
// the edit "Edit<n>"; its done flag is the check box "CheckBox<n>". The 729
// candidates form a 27 x 27 grid of check boxes "CheckBox<P * 100 + Q>". Cell
// (R, C) owns candidate rows 3R-2..3R and columns 3C-2..3C; walked row by row,
// block position k stands for digit k:   1 2 3 / 4 5 6 / 7 8 9.
namespace board {

constexpr int cellNumber(int row, int column)
{
    return (row - 1) * 9 + column;
}

constexpr int candidateNumber(int candidateRow, int candidateColumn)
{
    return candidateRow * 100 + candidateColumn;
}

// Candidate row and column of digit `digit` of cell (row, column).
constexpr int candidateRow(int row, int digit)
{
    return 3 * row - 2 + (digit - 1) / 3;
}
constexpr int candidateColumn(int column, int digit)
{
    return 3 * column - 2 + (digit - 1) % 3;
}

// Names as the program composes them: a lower-case prefix and a decimal number.
inline ComponentName cellName(int n)
{
    return ComponentName(u"edit", n);
}
inline ComponentName doneFlagName(int n)
{
    return ComponentName(u"checkbox", n);
}
inline ComponentName candidateName(int candidateRow, int candidateColumn)
{
    return ComponentName(u"checkbox", candidateNumber(candidateRow, candidateColumn));
}

} // namespace board
