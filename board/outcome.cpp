#include "board/outcome.h"

#include "board/board.h"
#include "board/boardio.h"
#include "platform/qt/checkbox.h"
#include "window/puzzle.h"

#include <QLineEdit>

namespace board {

namespace {

// The digit 1..9 of a cell text, 0 for any other text.
int digitOf(const QString &text)
{
    return isDigit(text) ? text[0].unicode() - u'0' : 0;
}

// The digit 1..9 of cell (row, column) of the cell texts, 0 for any other text.
int digitAt(const QStringList &cells, int row, int column)
{
    return digitOf(cells.value(cellNumber(row, column) - 1));
}

// The candidates ticked in the window.
CandidateSet candidatesOf(const Thoofdblad &window)
{
    return [&window](int row, int column, int digit) {
        return candidate(window, row, column, digit)->isChecked();
    };
}

} // namespace

std::optional<DeadEnd> firstDeadEnd(const QStringList &cells, const CandidateSet &candidate)
{
    const auto open = [&cells](int row, int column) { return digitAt(cells, row, column) == 0; };
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 9; ++column) {
            if (!open(row, column))
                continue;
            bool any = false;
            for (int digit = 1; digit <= 9 && !any; ++digit)
                any = candidate(row, column, digit);
            if (!any)
                return DeadEnd{std::nullopt, row, column, 0, 0};
        }
    }
    for (const Group group : groups) {
        for (int number = 1; number <= 9; ++number) {
            for (int digit = 1; digit <= 9; ++digit) {
                bool placed = false;
                bool place = false;
                for (int i = 1; i <= 9 && !placed && !place; ++i) {
                    const auto [row, column] = cellOf(group, number, i);
                    placed = digitAt(cells, row, column) == digit;
                    place = open(row, column) && candidate(row, column, digit);
                }
                if (!placed && !place)
                    return DeadEnd{group, 0, 0, digit, number};
            }
        }
    }
    return std::nullopt;
}

std::optional<DeadEnd> firstDeadEnd(const Thoofdblad &window)
{
    return firstDeadEnd(cellTexts(window), candidatesOf(window));
}

QString deadEndText(const DeadEnd &deadEnd)
{
    if (!deadEnd.group)
        return QStringLiteral("r%1c%2 can hold no digit").arg(deadEnd.row).arg(deadEnd.column);
    return QStringLiteral("%1 has no place left in %2")
        .arg(deadEnd.digit)
        .arg(groupName(*deadEnd.group, deadEnd.number));
}

QString deadEndSpoken(const DeadEnd &deadEnd)
{
    if (!deadEnd.group) {
        return QStringLiteral("rij %1, kolom %2 kan geen cijfer meer bevatten")
            .arg(deadEnd.row)
            .arg(deadEnd.column);
    }
    return QStringLiteral("geen plaats meer voor %1 in %2")
        .arg(deadEnd.digit)
        .arg(groupSpoken(*deadEnd.group, deadEnd.number));
}

std::optional<Repeat> firstRepeat(const QStringList &cells)
{
    for (const Group group : groups) {
        for (int number = 1; number <= 9; ++number) {
            int seen[10] = {};
            for (int i = 1; i <= 9; ++i) {
                const auto [row, column] = cellOf(group, number, i);
                ++seen[digitAt(cells, row, column)];
            }
            for (int digit = 1; digit <= 9; ++digit) {
                if (seen[digit] > 1)
                    return Repeat{group, number, digit, seen[digit]};
            }
        }
    }
    return std::nullopt;
}

QString repeatText(const Repeat &repeat)
{
    return QStringLiteral("%1 stands %2 in %3")
        .arg(repeat.digit)
        .arg(repeat.times == 2 ? QStringLiteral("twice")
                               : QStringLiteral("%1 times").arg(repeat.times))
        .arg(groupName(repeat.group, repeat.number));
}

QString repeatSpoken(const Repeat &repeat)
{
    return QStringLiteral("%1 staat %2 keer in %3")
        .arg(repeat.digit)
        .arg(repeat.times == 2 ? QStringLiteral("twee") : QString::number(repeat.times))
        .arg(groupSpoken(repeat.group, repeat.number));
}

QString Verdict::text() const
{
    QString text = QStringLiteral("%1 filled, ").arg(filled);
    if (repeat)
        return text + QStringLiteral("no solution: ") + repeatText(*repeat);
    if (deadEnd)
        return text + QStringLiteral("no solution: ") + deadEndText(*deadEnd);
    return text + (open == 0 ? QStringLiteral("solved") : QStringLiteral("%1 open").arg(open));
}

QString Verdict::spoken() const
{
    QString text = QString::number(filled) + (filled == 1 ? QStringLiteral(" vak ingevuld, ")
                                                          : QStringLiteral(" vakken ingevuld, "));
    if (repeat)
        return text + QStringLiteral("geen oplossing: ") + repeatSpoken(*repeat);
    if (deadEnd)
        return text + QStringLiteral("geen oplossing: ") + deadEndSpoken(*deadEnd);
    return text +
           (open == 0 ? QStringLiteral("puzzel opgelost") : QStringLiteral("%1 open").arg(open));
}

Verdict verdict(const Thoofdblad &window, int filledBefore, bool runReported)
{
    const QStringList cells = cellTexts(window);
    Verdict verdict;
    verdict.open = openCells(window);
    verdict.filled = 81 - verdict.open - filledBefore;
    verdict.repeat = firstRepeat(cells);
    if (!verdict.repeat && !runReported)
        verdict.deadEnd = firstDeadEnd(cells, candidatesOf(window));
    return verdict;
}

} // namespace board
