// Unique-candidate checks: naked singles (a cell with one candidate left) and
// hidden singles (a digit possible in one cell of a group only).

#include "board/board.h"
#include "board/group.h"
#include "board/lookup.h"
#include "window/puzzle.h"
#include "window/runobserver.h"

void Thoofdblad::controleuniekpervierkant()
{
    checkUnique(board::Group::Box);
}

void Thoofdblad::controleuniekperrij()
{
    checkUnique(board::Group::Row);
}

void Thoofdblad::controleuniekperkolom()
{
    checkUnique(board::Group::Column);
}

// For each group: counts, per digit, the not-done cells that may still take it
// and fills in every cell left with one candidate as it is met (propagating it
// at once); then narrows the one cell of every digit counted once to that
// digit. rowOf and colOf are kept across the groups of one call and read only
// for a digit counted once in the current group.
void Thoofdblad::checkUnique(board::Group kind)
{
    // Member i (1..9) of group g (1..9), in the order the check walks them
    // (board::cellOf): a box's cells in reading order, a row's from left to
    // right, a column's from top to bottom.
    const auto memberOf = [kind](int g, int i) { return board::cellOf(kind, g, i); };
    if (m_runObserver)
        m_runObserver->checkStarted(kind);
    int rowOf[10] = {};
    int colOf[10] = {};
    for (int g = 1; g <= 9; ++g) {
        int count[10] = {};
        for (int i = 1; i <= 9; ++i) {
            const auto [R, C] = memberOf(g, i);
            const int n = board::cellNumber(R, C);
            findDoneFlag(n);
            if (currentDoneFlag->Checked())
                continue;

            // The cell's candidates, digit by digit.
            int tally = 0;
            int last = 0;
            for (int v = 1; v <= 9; ++v) {
                findCandidateOf(R, C, v);
                if (currentCandidate->Checked()) {
                    ++count[v];
                    rowOf[v] = R;
                    colOf[v] = C;
                    ++tally;
                    last = v;
                }
            }
            if (tally == 1) { // naked single
                findCell(n);
                currentCell->SetText(IntToStr(last));
                if (m_runObserver)
                    m_runObserver->digitWritten(R, C, last);
                ingevuldcontrole();
            }
        }

        for (int v = 1; v <= 9; ++v)
            if (count[v] == 1) { // hidden single
                if (m_runObserver)
                    m_runObserver->hiddenSingle(kind, g, rowOf[v], colOf[v], v);
                narrowBlock(rowOf[v], colOf[v], v);
            }
    }
}
