// Fill-in propagation: carries every digit that stands in a cell and has not
// yet been dealt with into the candidate grid.

#include "board/board.h"
#include "board/lookup.h"
#include "window/puzzle.h"

// One pass over the 81 cells, box by box, the cells of a box in reading order.
// A visited cell that holds a digit d and is not yet done becomes done; its own
// block is narrowed to d, and d is ruled out in every cell of its column, row
// and box that is not yet done. Cells already done are never touched again.
//
// A cell text that is not a decimal integer raises EConvertError before the
// cell's done flag is set, so the cell is taken in once the text is corrected;
// the cells not yet visited keep their state.
void Thoofdblad::ingevuldcontrole()
{
    for (int I = 1; I <= 3; ++I) {
        for (int J = 1; J <= 3; ++J) {
            for (int R = 3 * I - 2; R <= 3 * I; ++R) {
                for (int C = 3 * J - 2; C <= 3 * J; ++C) {
                    const int n = board::cellNumber(R, C);
                    findCell(n);
                    findDoneFlag(n);
                    if (currentCell->Text().empty())
                        continue;
                    if (currentDoneFlag->Checked())
                        continue;
                    const int d = currentDigit();
                    currentDoneFlag->SetChecked(true);

                    // Own block: narrowed to d (a digit "0" clears all nine).
                    narrowBlock(R, C, d);

                    // Column, row and box: d is ruled out for every cell (S, T)
                    // not yet done; the cell itself is done by now.
                    const auto ruleOut = [this, d](int S, int T) {
                        findDoneFlag(board::cellNumber(S, T));
                        if (currentDoneFlag->Checked() || d < 1 || d > 9)
                            return;
                        findCandidateOf(S, T, d);
                        currentCandidate->SetChecked(false);
                    };
                    for (int m = 1; m <= 9; ++m) // column
                        ruleOut(m, C);
                    for (int m = 1; m <= 9; ++m) // row
                        ruleOut(R, m);
                    for (int S = 3 * I - 2; S <= 3 * I; ++S) // box
                        for (int T = 3 * J - 2; T <= 3 * J; ++T)
                            ruleOut(S, T);
                }
            }
        }
    }
}
