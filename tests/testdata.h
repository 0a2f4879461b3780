#pragma once

// Boards shared by the tests.

#include <QString>

// The worked example (tests/data/worked-example.txt): a puzzle that the
// singles solve within three passes.
namespace workedexample {

inline const QString puzzle = QStringLiteral(VAKKENWERK_EXAMPLE_PUZZLE);

// The cells after the first pass.
inline const QString afterPass1 = QStringLiteral(VAKKENWERK_EXAMPLE_AFTER_PASS_1);

inline const QString solution = QStringLiteral(VAKKENWERK_EXAMPLE_SOLUTION);

} // namespace workedexample

// A puzzle line written in the other forms people have puzzles in.
namespace forms {

// qqwing's readable grid: " . . 3 | . . . | 7 8 ." and "-------|-------|-------".
inline QString readableGrid(const QString &line)
{
    QString text;
    for (int row = 0; row < 9; ++row) {
        if (row == 3 || row == 6)
            text += QStringLiteral("-------|-------|-------\n");
        for (int column = 0; column < 9; ++column) {
            if (column == 3 || column == 6)
                text += QStringLiteral(" |");
            text += u' ';
            text += line[row * 9 + column];
        }
        text += u'\n';
    }
    return text;
}

// Nine lines of nine cells (qqwing's compact form), empty cells `empty`, with
// `between` between the cells.
inline QString plainGrid(const QString &line, QChar empty = u'.', const QString &between = {})
{
    QString text;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            if (column > 0)
                text += between;
            const QChar c = line[row * 9 + column];
            text += c == u'.' ? empty : c;
        }
        text += u'\n';
    }
    return text;
}

// Nine rows of nine fields between `separator`s, as a spreadsheet saves a
// grid: an empty cell an empty field, each field in `quote`s if one is given.
inline QString separatedGrid(const QString &line, QChar separator, const QString &quote = {})
{
    QString text;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            if (column > 0)
                text += separator;
            const QChar c = line[row * 9 + column];
            text += quote + (c == u'.' ? QString() : QString(c)) + quote;
        }
        text += u'\n';
    }
    return text;
}

} // namespace forms
