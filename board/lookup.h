#pragma once

// The board store's lookups by composed name, inline where the solver asks:
// each composes the control's name, asks the window for it and stores what it
// found in the matching current control. Included by every file that uses them.

#include "board/board.h"
#include "window/puzzle.h"

#include <cassert>

namespace board::detail {

// Every name the program composes exists and names a control of the expected
// kind; a failure here is a fault of the program, not of the user's input.
template <class Control> Control *as(TComponent *component)
{
    assert(dynamic_cast<Control *>(component));
    return static_cast<Control *>(component);
}

} // namespace board::detail

inline void Thoofdblad::findCell(int n)
{
    currentCell = board::detail::as<TEdit>(FindComponent(board::cellName(n)));
}

inline void Thoofdblad::findDoneFlag(int n)
{
    currentDoneFlag = board::detail::as<TCheckBox>(FindComponent(board::doneFlagName(n)));
}

inline void Thoofdblad::findCandidate(int candidateRow, int candidateColumn)
{
    currentCandidate = board::detail::as<TCheckBox>(
        FindComponent(board::candidateName(candidateRow, candidateColumn)));
}

inline void Thoofdblad::findCandidateOf(int row, int column, int digit)
{
    currentCandidate =
        board::detail::as<TCheckBox>(FindComponent(board::candidateNameOf(row, column, digit)));
}
