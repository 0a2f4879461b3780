#pragma once

#include "board/group.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Thoofdblad;

// What a solve run came to, read from the board it leaves: solved, cells left
// open, or no solution because the board has reached a dead end.
//
// A dead end is an open cell (one without a digit 1..9) with no candidate left,
// or a digit that is not placed in a row, column or box and has no candidate
// place left there (no open cell of the group still has it as a candidate).
// Either way no digits put into the open cells can complete the board.
namespace board {

struct DeadEnd
{
    // With a group: `digit` has no place left in group `group` of that kind.
    // Without: cell (row, column) can hold no digit.
    std::optional<Group> group;
    int row = 0;
    int column = 0;
    int digit = 0;
    int number = 0; // of the group

    bool operator==(const DeadEnd &other) const
    {
        return group == other.group && row == other.row && column == other.column &&
               digit == other.digit && number == other.number;
    }
};

// Whether candidate `digit` of cell (row, column) is set.
using CandidateSet = std::function<bool(int row, int column, int digit)>;

// The first dead end of a board given as its 81 cell texts and its candidates:
// cells before digits; the cells in reading order; the digits by group (rows 1
// to 9, then columns, then boxes) and within a group from 1 to 9.
std::optional<DeadEnd> firstDeadEnd(const QStringList &cells, const CandidateSet &candidate);

// The first dead end of the window's board.
std::optional<DeadEnd> firstDeadEnd(const Thoofdblad &window);

// "r2c7 can hold no digit", "7 has no place left in row 3" (column 3, box 3).
QString deadEndText(const DeadEnd &deadEnd);

// As a screen reader says it: "rij 2, kolom 7 kan geen cijfer meer bevatten",
// "geen plaats meer voor 7 in rij 3" (kolom 3, vierkant 3).
QString deadEndSpoken(const DeadEnd &deadEnd);

// The first digit that stands twice in a group of the cell texts, as a screen
// reader says it: "7 staat twee keer in rij 1" (kolom 1, vierkant 1); rows
// before columns before boxes, each from 1 to 9 and the digits from 1 to 9.
std::optional<QString> repeatSpoken(const QStringList &cells);

// The --grid verdict of a run of the batch companion on the window's board:
// "solved", "42 open", "no solution: r2c7 can hold no digit", or, for givens
// that contradict each other, "contradictory" with the open cells
// ("contradictory, 12 open"); and whether it found that the puzzle has no
// solution. After a run that ended in an error report the board is not judged
// beyond its open cells.
struct Verdict
{
    QString text;
    bool noSolution = false;
};
Verdict verdict(const Thoofdblad &window, bool givensContradict, bool runReported);

} // namespace board
