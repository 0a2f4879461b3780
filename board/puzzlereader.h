#pragma once

#include "classlib/sysutils.h"

#include <optional>
#include <vector>

// Reads puzzles from text, line by line, in the forms people have them:
//
//   - a puzzle line: 81 characters, "1".."9" a given and ".", "0" or "-" an
//     empty cell (see board::parsePuzzle, board/puzzletext.h), also with spaces between them;
//   - a grid of 9 rows of 9 cells, with or without spaces between the cells,
//     "|" between boxes and separator lines of "-" and "|" or "+" (as qqwing
//     prints its readable grid, or its compact one without them); in a grid,
//     ".", "0", "-" and "_" are empty cells;
//   - such a grid as a spreadsheet saves it: rows of fields between tabs,
//     semicolons or commas, a field a cell and an empty field an empty one
//     ("5,3,,,7,,,,"; a row of 81 fields is a puzzle line);
//   - qqwing's --csv form: a header "Puzzle," or "Puzzle,Solution," (or with
//     the other columns its options add), then "PUZZLE,SOLUTION," or
//     "PUZZLE," a line, the fields after the puzzle passed over;
//   - lines that begin with "#" are comments (the batch companion writes its
//     explanations and verdicts so, and its output reads back); blank lines
//     stand between puzzles.
//
// Each line is fed in turn; a puzzle is handed back once its last line is in,
// numbered by the line where it starts. Text that is none of these forms is
// handed back as a refusal with one sentence's worth of reason, once for each
// puzzle that it spoils: a grid with a bad row (a cell that is none, a cell too
// few or too many) is refused at that row, and the rest of its rows are passed
// over; a line of words is refused as text, with the reminder that comment
// lines start with "#". Text quoted in a reason is as shownInMessage gives it
// (classlib/characters.h): no control character of the input reaches a
// message.
class PuzzleReader
{
public:
    struct Item
    {
        int line = 0;                             // where the puzzle (or what is refused) starts
        std::optional<std::vector<String>> cells; // the 81 cell texts; nothing if refused
        String reason;                            // why it is not a puzzle
    };

    // With `paste`, a puzzle line may hold any other printable character but a
    // space as a cell text put in by pasting (see board::parsePuzzle).
    explicit PuzzleReader(bool paste = false) : m_paste(paste) {}

    // The next line, without its '\n' (a '\r' before it, and a byte order mark
    // before the first line, are taken off here).
    // Returns the puzzles and refusals that it completes, in input order.
    std::vector<Item> feed(StringView line);

    // The next line, refused for `reason` without being read (one too long to
    // be kept, say).
    std::vector<Item> refuse(StringView reason);

    // The end of the input: a grid still open is refused.
    std::vector<Item> finish();

private:
    // Refuses the grid that is open, if one is, into *items.
    void closeGrid(std::vector<Item> *items);

    bool m_paste;
    int m_line = 0;
    int m_gridStart = 0;             // the line where the open grid starts, 0 when none is open
    std::vector<String> m_gridCells; // its cells so far, row by row
    bool m_afterGrid = false;        // the last line completed a grid (a bottom border may follow)
    int m_skippedRows = 0;           // rows so far of a grid refused at one of them, 0 when none
    bool m_afterRefusedRow = false;  // the last line was refused as a row a cell off
    bool m_quietGrid = false;        // the open grid follows such a row: 8 rows are the rest of it
};
