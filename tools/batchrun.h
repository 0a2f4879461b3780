#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Thoofdblad;

// Puzzles in and out of the real window, one line each.
namespace batch {

// The characters of a text as a person sees them (grapheme clusters): a letter
// with its accents, or an emoji, is one character, never part of one.
QStringList characters(const QString &text);

// A puzzle line: 81 characters (as a person sees them), "1".."9" a given and ".", "0" or "-" an
// empty cell. With `paste`, any other printable character is taken as a cell text put in by
// pasting, which the key filter would not have let through. Returns the 81 cell texts, or nothing
// with the reason in *error.
std::optional<QStringList> parsePuzzle(const QString &line, bool paste, QString *error);

// The window's state in one line: the 81 cell texts ("." for an empty cell),
// a space, the 81 done flags as 0/1, a space, the 729 candidates as 0/1,
// candidate row 1 to 27, each from candidate column 1 to 27.
QString describe(const Thoofdblad &window);

// Whether all 81 cells hold a text.
bool filledCompletely(const Thoofdblad &window);

// Whether the three buttons and the 81 cells take input.
bool inputsEnabled(const Thoofdblad &window);

// Resets the window as "opnieuw" does and puts the cell texts in.
void enterPuzzle(Thoofdblad &window, const QStringList &cells);

} // namespace batch
