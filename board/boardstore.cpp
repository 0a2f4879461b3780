// The board store: the narrowing of a cell's block to one digit, and the reset.
// The lookups by composed name are inline, in board/lookup.h.

#include "board/board.h"
#include "board/lookup.h"
#include "window/puzzle.h"

int Thoofdblad::currentDigit() const
{
    return StrToInt(currentCell->Text());
}

void Thoofdblad::initialiseren()
{
    for (int i = 1; i <= 27; ++i) {
        for (int j = 1; j <= 27; ++j) {
            findCandidate(i, j);
            currentCandidate->SetChecked(true);
        }
    }
    for (int i = 1; i <= 9; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const int n = board::cellNumber(i, j);
            findDoneFlag(n);
            currentDoneFlag->SetChecked(false);
            findCell(n);
            currentCell->SetText(String());
            currentCell->SetEnabled(true);
        }
    }
    startknop->SetEnabled(true);
}

// Walks the block of cell (R, C) by block positions v = 1..9 and clears every
// candidate but that of digit d, which is left as it is: it is not set again if
// it was already clear. A digit outside 1..9 clears all nine.
void Thoofdblad::narrowBlock(int R, int C, int d)
{
    for (int v = 1; v <= 9; ++v) {
        if (v != d) {
            findCandidateOf(R, C, v);
            currentCandidate->SetChecked(false);
        }
    }
}
