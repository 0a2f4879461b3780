#pragma once

#include "classlib/componentname.h"

#include <cassert>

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

// Where digit k (1..9) lies in its cell's block, as the distance of its
// candidate number from that of the block's first candidate: 100 a candidate
// row down, 1 a candidate column to the right.
inline constexpr int placeInBlock[10] = {0, 0, 1, 2, 100, 101, 102, 200, 201, 202};

// Number of the candidate of digit `digit` (1..9) of cell (row, column): the
// one in candidate row 3 * row - 2 + (digit - 1) / 3 and candidate column
// 3 * column - 2 + (digit - 1) % 3.
constexpr int candidateNumberOf(int row, int column, int digit)
{
    assert(digit >= 1 && digit <= 9);
    return candidateNumber(3 * row - 2, 3 * column - 2) + placeInBlock[digit];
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
// The name of the candidate of digit `digit` (1..9) of cell (row, column).
inline ComponentName candidateNameOf(int row, int column, int digit)
{
    return ComponentName(u"checkbox", candidateNumberOf(row, column, digit));
}

} // namespace board
