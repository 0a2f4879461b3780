#pragma once

// Helpers for setting up and reading a window's board in tests.

#include "board/board.h"
#include "board/boardio.h"
#include "platform/qt/peers.h"
#include "platform/qt/qtypes.h"
#include "window/puzzle.h"

#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>

#include <optional>

namespace testboard {

using board::inputsEnabled;

// The window's controls and state as the Qt platform shows them.
inline QtEdit *cell(const Thoofdblad &window, int n)
{
    return qtOf(board::cell(window, n));
}
inline QtCheckBox *doneFlag(const Thoofdblad &window, int n)
{
    return qtOf(board::doneFlag(window, n));
}
inline QtCheckBox *candidate(const Thoofdblad &window, int row, int column, int digit)
{
    return qtOf(board::candidate(window, row, column, digit));
}
inline QString cellsText(const Thoofdblad &window)
{
    return qString(board::cellsText(window));
}
inline QString doneFlagsText(const Thoofdblad &window)
{
    return qString(board::doneFlagsText(window));
}
inline QString candidatesText(const Thoofdblad &window)
{
    return qString(board::candidatesText(window));
}

// The 81 cell texts of a board fixture: 81 characters, "1".."9" a digit and
// "." an empty cell. A mistyped fixture fails the running test, saying what is
// wrong with it, and gives nothing.
inline std::optional<QStringList> fixtureCells(const QString &fixture)
{
    String error;
    const auto cells = board::parsePuzzle(stringView(fixture), false, &error);
    if (!cells) {
        QTest::qFail(
            qPrintable(QStringLiteral("mistyped fixture \"%1\": %2").arg(fixture, qString(error))),
            __FILE__, __LINE__);
        return std::nullopt;
    }
    return qStringList(*cells);
}

// A puzzle of tests/data/qqwing.csv (made by qqwing --csv): its difficulty,
// givens and solution, each a fixture.
struct QqwingPuzzle
{
    QString difficulty;
    QString givens;
    QString solution;
};

// The puzzles of qqwing.csv. A line whose puzzle or solution is mistyped fails
// the running test and is left out.
inline QList<QqwingPuzzle> loadQqwingPuzzles()
{
    QFile file(QStringLiteral(VAKKENWERK_TEST_DATA "/qqwing.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<QqwingPuzzle> puzzles;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromLatin1(file.readLine()).trimmed().split(u',');
        if (fields.size() >= 3 && fixtureCells(fields[1]) && fixtureCells(fields[2]))
            puzzles.append({fields[0], fields[1], fields[2]});
    }
    return puzzles;
}

// Resets the board and puts a puzzle fixture into the cells. Returns false,
// with the running test failed, for a mistyped fixture.
[[nodiscard]] inline bool enter(Thoofdblad &window, const QString &puzzle)
{
    const auto cells = fixtureCells(puzzle);
    if (cells)
        board::enterPuzzle(window, fromQStringList(*cells));
    return cells.has_value();
}

// The whole board in one text: cells, done flags and candidates.
inline QString snapshot(const Thoofdblad &window)
{
    return qString(board::stateText(window));
}

inline int filledCount(const Thoofdblad &window)
{
    return 81 - cellsText(window).count(u'.');
}

// Position of digit `digit` of cell (row, column) in candidatesText().
inline int candidateIndex(int row, int column, int digit)
{
    const int number = board::candidateNumberOf(row, column, digit);
    return (number / 100 - 1) * 27 + number % 100 - 1;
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
