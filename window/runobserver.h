#pragma once

#include "window/puzzle.h"

// Watches a solve run of the window from inside, for a listener that explains
// it: where each pass and each check begins, and each hidden single as it is
// narrowed, and each digit it writes. The run calls these only while an observer is set
// (Thoofdblad::setRunObserver); without one it pays a null test per pass,
// check, hidden single and digit.
class RunObserver
{
public:
    virtual ~RunObserver() = default;

    // Pass `pass` (1..81) begins: its fill-in propagation comes first.
    virtual void passStarted(int pass) = 0;

    // The pass's box, row or column check begins.
    virtual void checkStarted(board::Group kind) = 0;

    // The check of that kind found digit `digit` possible in one cell only of
    // its group `group` (1..9; boxes in reading order), the cell at (row,
    // column), and is about to narrow that cell's candidates to it.
    virtual void hiddenSingle(board::Group kind, int group, int row, int column, int digit) = 0;

    // The check of the kind last started has just written digit `digit` into
    // the cell at (row, column): the cell's last candidate.
    virtual void digitWritten(int row, int column, int digit) = 0;
};
