#pragma once

#include "board/puzzletext.h"
#include "classlib/controls.h"

#include <vector>

class Thoofdblad;

// The board of a window as it is seen from outside the solver: its controls
// found by name, a puzzle put into its cells (read from text: puzzletext.h)
// and its state written out as text. The command line, the tools, the
// benchmarks and the tests use these; the solver itself never does, it works through the window's
// current controls.
namespace board {

// The edit of cell n, the done flag of cell n, and the candidate of digit
// `digit` (1..9) of cell (row, column).
TEdit *cell(const Thoofdblad &window, int n);
TCheckBox *doneFlag(const Thoofdblad &window, int n);
TCheckBox *candidate(const Thoofdblad &window, int row, int column, int digit);

// How many of the window's cells hold no digit 1..9 (empty, or pasted text).
int openCells(const Thoofdblad &window);

// Resets the window as "opnieuw" does and puts the 81 cell texts in.
void enterPuzzle(Thoofdblad &window, const std::vector<String> &cells);

// The 81 cell texts, "." for an empty cell.
String cellsText(const Thoofdblad &window);

// The 81 cell texts as they are, "" for an empty cell.
std::vector<String> cellTexts(const Thoofdblad &window);

// The 81 done flags as 0/1.
String doneFlagsText(const Thoofdblad &window);

// The 729 candidates as 0/1, candidate row 1 to 27, each from candidate
// column 1 to 27.
String candidatesText(const Thoofdblad &window);

// The whole board in one line: the cells, a space, the done flags, a space,
// the candidates, each as above.
String stateText(const Thoofdblad &window);

// Whether the three buttons and the 81 cells take input.
bool inputsEnabled(const Thoofdblad &window);

} // namespace board
