#include "board/outcome.h"

#include "board/board.h"
#include "board/boardio.h"
#include "platform/checkbox.h"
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
    return firstDeadEnd(cellTexts(window), [&window](int row, int column, int digit) {
        return candidate(window, row, column, digit)->isChecked();
    });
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

std::optional<QString> repeatSpoken(const QStringList &cells)
{
    for (const Group group : groups) {
        for (int number = 1; number <= 9; ++number) {
            int seen[10] = {};
            for (int i = 1; i <= 9; ++i) {
                const auto [row, column] = cellOf(group, number, i);
                ++seen[digitAt(cells, row, column)];
            }
            for (int digit = 1; digit <= 9; ++digit) {
                if (seen[digit] > 1) {
                    return QStringLiteral("%1 staat %2 keer in %3")
                        .arg(digit)
                        .arg(seen[digit] == 2 ? QStringLiteral("twee")
                                              : QString::number(seen[digit]))
                        .arg(groupSpoken(group, number));
                }
            }
        }
    }
    return std::nullopt;
}

Verdict verdict(const Thoofdblad &window, bool givensContradict, bool runReported)
{
    const int open = openCells(window);
    QStringList parts;
    if (givensContradict) {
        parts << QStringLiteral("contradictory");
    } else if (!runReported) {
        if (const auto deadEnd = firstDeadEnd(window))
            return {QStringLiteral("no solution: ") + deadEndText(*deadEnd), true};
    }
    if (open > 0)
        parts << QStringLiteral("%1 open").arg(open);
    if (parts.isEmpty())
        parts << QStringLiteral("solved");
    return {parts.join(QStringLiteral(", ")), false};
}

} // namespace board
