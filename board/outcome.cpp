#include "board/outcome.h"

#include "board/board.h"
#include "board/boardio.h"
#include "platform/checkbox.h"
#include "window/puzzle.h"

#include <QLineEdit>

namespace board {

namespace {

constexpr Group groups[] = {Group::Row, Group::Column, Group::Box};

// Cell k (0..8) of group `number` of kind `group`, as (row, column).
std::pair<int, int> cellOf(Group group, int number, int k)
{
    switch (group) {
    case Group::Row:
        return {number, k + 1};
    case Group::Column:
        return {k + 1, number};
    case Group::Box:
        break;
    }
    return {(number - 1) / 3 * 3 + k / 3 + 1, (number - 1) % 3 * 3 + k % 3 + 1};
}

// "row 3", or as a screen reader says it, "rij 3".
QString groupName(Group group, int number, bool spoken = false)
{
    static const char *const names[2][3] = {{"row", "column", "box"}, {"rij", "kolom", "vierkant"}};
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(names[spoken ? 1 : 0][static_cast<int>(group)]))
        .arg(number);
}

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
                for (int k = 0; k < 9 && !placed && !place; ++k) {
                    const auto [row, column] = cellOf(group, number, k);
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
        .arg(groupName(*deadEnd.group, deadEnd.number, true));
}

std::optional<Repeat> firstRepeat(const QStringList &cells)
{
    for (const Group group : groups) {
        for (int number = 1; number <= 9; ++number) {
            int seen[10] = {};
            for (int k = 0; k < 9; ++k) {
                const auto [row, column] = cellOf(group, number, k);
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
        .arg(groupName(repeat.group, repeat.number, true));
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
    if (!verdict.repeat && !runReported) {
        verdict.deadEnd = firstDeadEnd(cells, [&window](int row, int column, int digit) {
            return candidate(window, row, column, digit)->isChecked();
        });
    }
    return verdict;
}

} // namespace board
