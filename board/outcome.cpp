#include "board/outcome.h"

#include "board/board.h"
#include "board/boardio.h"
#include "window/puzzle.h"

namespace board {

namespace {

// The digit 1..9 of a cell text, 0 for any other text.
int digitOf(StringView text)
{
    return isDigit(text) ? text[0] - u'0' : 0;
}

// The digit 1..9 of cell (row, column) of the cell texts, 0 for any other text.
int digitAt(const std::vector<String> &cells, int row, int column)
{
    const size_t i = size_t(cellNumber(row, column) - 1);
    return i < cells.size() ? digitOf(cells[i]) : 0;
}

// The candidates ticked in the window.
CandidateSet candidatesOf(const Thoofdblad &window)
{
    return [&window](int row, int column, int digit) {
        return candidate(window, row, column, digit)->Checked();
    };
}

} // namespace

std::optional<DeadEnd> firstDeadEnd(const std::vector<String> &cells, const CandidateSet &candidate)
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

String deadEndText(const DeadEnd &deadEnd)
{
    if (!deadEnd.group)
        return placeName(deadEnd.row, deadEnd.column) + u" can hold no digit";
    return IntToStr(deadEnd.digit) + u" has no place left in " +
           groupName(*deadEnd.group, deadEnd.number);
}

String deadEndSpoken(const DeadEnd &deadEnd)
{
    if (!deadEnd.group)
        return placeSpoken(deadEnd.row, deadEnd.column) + u" kan geen cijfer meer bevatten";
    return u"geen plaats meer voor " + IntToStr(deadEnd.digit) + u" in " +
           groupSpoken(*deadEnd.group, deadEnd.number);
}

std::optional<Repeat> firstRepeat(const std::vector<String> &cells)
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

String repeatText(const Repeat &repeat)
{
    return IntToStr(repeat.digit) + u" stands " +
           (repeat.times == 2 ? String(u"twice") : IntToStr(repeat.times) + u" times") + u" in " +
           groupName(repeat.group, repeat.number);
}

String repeatSpoken(const Repeat &repeat)
{
    return IntToStr(repeat.digit) + u" staat " +
           (repeat.times == 2 ? String(u"twee") : IntToStr(repeat.times)) + u" keer in " +
           groupSpoken(repeat.group, repeat.number);
}

String Verdict::text() const
{
    const String text = IntToStr(filled) + u" filled, ";
    if (repeat)
        return text + u"no solution: " + repeatText(*repeat);
    if (deadEnd)
        return text + u"no solution: " + deadEndText(*deadEnd);
    return text + (open == 0 ? String(u"solved") : IntToStr(open) + u" open");
}

String Verdict::spoken() const
{
    const String text =
        IntToStr(filled) + (filled == 1 ? u" vak ingevuld, " : u" vakken ingevuld, ");
    if (repeat)
        return text + u"geen oplossing: " + repeatSpoken(*repeat);
    if (deadEnd)
        return text + u"geen oplossing: " + deadEndSpoken(*deadEnd);
    return text + (open == 0 ? String(u"puzzel opgelost") : IntToStr(open) + u" open");
}

Verdict verdict(const Thoofdblad &window, int filledBefore, bool runReported)
{
    const std::vector<String> cells = cellTexts(window);
    Verdict verdict;
    verdict.open = openCells(window);
    verdict.filled = 81 - verdict.open - filledBefore;
    verdict.repeat = firstRepeat(cells);
    if (!verdict.repeat && !runReported)
        verdict.deadEnd = firstDeadEnd(cells, candidatesOf(window));
    return verdict;
}

} // namespace board
