#pragma once

// Helpers for reading and setting a window's board in tests.

#include "board/board.h"
#include "tools/batchrun.h"
#include "window/puzzle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QString>

namespace testboard {

inline QLineEdit *cell(const Thoofdblad &window, int n)
{
    return qobject_cast<QLineEdit *>(window.FindComponent(board::cellName(n)));
}

inline QCheckBox *doneFlag(const Thoofdblad &window, int n)
{
    return qobject_cast<QCheckBox *>(window.FindComponent(board::doneFlagName(n)));
}

inline QCheckBox *candidate(const Thoofdblad &window, int row, int column, int digit)
{
    return qobject_cast<QCheckBox *>(window.FindComponent(board::candidateName(
        board::candidateRow(row, digit), board::candidateColumn(column, digit))));
}

// Puts an 81-character puzzle into the cells ("1".."9" a digit, "." empty),
// after resetting the board.
inline void enter(Thoofdblad &window, const QString &puzzle)
{
    QString error;
    batch::enterPuzzle(window, *batch::parsePuzzle(puzzle, true, &error));
}

// The 81 cell texts, "." for an empty cell.
inline QString cells(const Thoofdblad &window)
{
    return batch::describe(window).left(81);
}

inline QString doneFlags(const Thoofdblad &window)
{
    return batch::describe(window).mid(82, 81);
}

// The 729 candidates as 0/1, candidate row by candidate row.
inline QString candidates(const Thoofdblad &window)
{
    return batch::describe(window).mid(164);
}

inline int filledCount(const Thoofdblad &window)
{
    return 81 - cells(window).count(u'.');
}

// Position of digit `digit` of cell (row, column) in candidates().
inline int candidateIndex(int row, int column, int digit)
{
    return (board::candidateRow(row, digit) - 1) * 27 + board::candidateColumn(column, digit) - 1;
}

// Runs one pass of the solve run's loop.
inline void onePass(Thoofdblad &window)
{
    window.ingevuldcontrole();
    window.controleuniekpervierkant();
    window.controleuniekperrij();
    window.controleuniekperkolom();
}

} // namespace testboard
