#pragma once

#include "classlib/controls.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Thoofdblad;

// The board of a window as it is seen from outside the solver: its controls
// found by name, a puzzle read from text and put into its cells, and its state
// written out as text. The command line, the tools, the benchmarks and the
// tests use these; the solver itself never does, it works through the window's
// current controls.
namespace board {

// The edit of cell n, the done flag of cell n, and the candidate of digit
// `digit` (1..9) of cell (row, column).
TEdit *cell(const Thoofdblad &window, int n);
TCheckBox *doneFlag(const Thoofdblad &window, int n);
TCheckBox *candidate(const Thoofdblad &window, int row, int column, int digit);

// A puzzle line: 81 characters (as a person sees them), "1".."9" a given and ".", "0" or "-" an
// empty cell. With `paste`, any other printable character is taken as a cell text put in by
// pasting, which the key filter would not have let through. Returns the 81 cell texts, or nothing
// with the reason in *error.
std::optional<QStringList> parsePuzzle(const QString &line, bool paste, QString *error);

// Why `character` is refused as a cell of a puzzle line, or of a grid row
// (`inGrid`, where "_" is an empty cell too): "'o' is not a cell (1–9, or . 0
// - _ for an empty one)"; a character that cannot be shown as it is is given
// as its code ("\u0009").
QString notACell(const QString &character, bool inGrid);

// Whether a cell text is a digit "1".."9".
bool isDigit(const QString &text);
bool isDigit(StringView text);

// How many of the window's cells hold no digit 1..9 (empty, or pasted text).
int openCells(const Thoofdblad &window);

// Every pair of cells whose digits contradict each other (the same digit
// twice in a row, column or box), one sentence each in reading order of the
// pairs: "r1c1 and r1c2 both hold 7 in row 1 and box 1".
QStringList contradictions(const QStringList &cells);

// The 81 cell texts as 9 lines for a person to read, "." an empty cell, a
// space between cells and "|" between boxes: "1 2 3 | 4 5 6 | 7 8 9".
QString gridText(const QStringList &cells);

// Resets the window as "opnieuw" does and puts the 81 cell texts in.
void enterPuzzle(Thoofdblad &window, const std::vector<String> &cells);
void enterPuzzle(Thoofdblad &window, const QStringList &cells);

// The 81 cell texts, "." for an empty cell.
String cellsText(const Thoofdblad &window);

// The 81 cell texts as they are, "" for an empty cell.
std::vector<String> cellStrings(const Thoofdblad &window);
QStringList cellTexts(const Thoofdblad &window);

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
