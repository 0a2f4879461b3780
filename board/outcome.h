#pragma once

#include "board/group.h"

#include "classlib/sysutils.h"

#include <functional>
#include <optional>
#include <vector>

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
std::optional<DeadEnd> firstDeadEnd(const std::vector<String> &cells,
                                    const CandidateSet &candidate);

// The first dead end of the window's board.
std::optional<DeadEnd> firstDeadEnd(const Thoofdblad &window);

// "r2c7 can hold no digit", "7 has no place left in row 3" (column 3, box 3).
String deadEndText(const DeadEnd &deadEnd);

// As a screen reader says it: "rij 2, kolom 7 kan geen cijfer meer bevatten",
// "geen plaats meer voor 7 in rij 3" (kolom 3, vierkant 3).
String deadEndSpoken(const DeadEnd &deadEnd);

// A digit that stands more than once in a group: no digits put into the open
// cells can make a solution of such a board.
struct Repeat
{
    Group group = Group::Row;
    int number = 0; // of the group
    int digit = 0;
    int times = 0;

    bool operator==(const Repeat &other) const
    {
        return group == other.group && number == other.number && digit == other.digit &&
               times == other.times;
    }
};

// The first digit that stands twice in a group of the cell texts: rows before
// columns before boxes, each from 1 to 9 and the digits from 1 to 9.
std::optional<Repeat> firstRepeat(const std::vector<String> &cells);

// "7 stands twice in row 1", "7 stands 3 times in box 1".
String repeatText(const Repeat &repeat);

// As a screen reader says it: "7 staat twee keer in rij 1" (kolom 1, vierkant 1).
String repeatSpoken(const Repeat &repeat);

// What a solve run came to, in the one set of words that every output uses
// (the batch companion's explanation, grid and verdict lines, and the window's
// announcement to a screen reader): the cells the run filled, then "solved",
// the cells left open, or "no solution" with its reason. A digit that stands
// twice in a group is no solution, before anything else (a full grid with one
// is not solved); else the first dead end (see firstDeadEnd).
struct Verdict
{
    int filled = 0; // cells the run filled
    int open = 0;   // cells left without a digit
    std::optional<Repeat> repeat;
    std::optional<DeadEnd> deadEnd;

    bool noSolution() const { return repeat || deadEnd; }
    bool solved() const { return !noSolution() && open == 0; }
    // "23 filled, 12 open", "50 filled, solved", "0 filled, no solution: 6
    // stands twice in row 5", "43 filled, no solution: r2c7 can hold no digit".
    String text() const;
    // "23 vakken ingevuld, 12 open", "1 vak ingevuld, puzzel opgelost", "0
    // vakken ingevuld, geen oplossing: 6 staat twee keer in rij 5".
    String spoken() const;
};

// The verdict on the window's board after a run, which found it with
// `filledBefore` cells holding a digit. After a run that ended in an error
// report (`runReported`) the candidates are not judged, as the run did not
// finish with them: only a digit twice, or the open cells.
Verdict verdict(const Thoofdblad &window, int filledBefore, bool runReported = false);

} // namespace board
