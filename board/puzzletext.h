#pragma once

#include "classlib/sysutils.h"

#include <optional>
#include <vector>

// Puzzles as text: a puzzle line read into its cells, a refused cell named,
// contradicting givens found, and the cells written out for a person to read. Plain text functions,
// for the readers and both command lines.
namespace board {

// A puzzle line: 81 characters (as a person sees them), "1".."9" a given and ".", "0" or "-" an
// empty cell. With `paste`, any other printable character is taken as a cell text put in by
// pasting, which the key filter would not have let through. Returns the 81 cell texts, or nothing
// with the reason in *error.
std::optional<std::vector<String>> parsePuzzle(StringView line, bool paste, String *error);

// Why `character` is refused as a cell of a puzzle line, or of a grid row
// (`inGrid`, where "_" is an empty cell too): "'o' is not a cell (1–9, or . 0
// - _ for an empty one)"; a character that cannot be shown as it is is given
// as its code ("\u0009").
String notACell(StringView character, bool inGrid);

// Whether a cell text is a digit "1".."9".
bool isDigit(StringView text);

// Every pair of cells whose digits contradict each other (the same digit
// twice in a row, column or box), one sentence each in reading order of the
// pairs: "r1c1 and r1c2 both hold 7 in row 1 and box 1".
std::vector<String> contradictions(const std::vector<String> &cells);

// The 81 cell texts as 9 lines for a person to read, "." an empty cell, a
// space between cells and "|" between boxes: "1 2 3 | 4 5 6 | 7 8 9".
String gridText(const std::vector<String> &cells);

} // namespace board
