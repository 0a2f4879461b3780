/*
 * Turns a puzzle line into 81 cell texts and cell texts back into messages or a printable grid.
 * Cells are held row by row, an empty string for an empty cell, so the index alone gives row and
 * column. Parsing checks only the form of a line; digits that clash are accepted there and found
 * by a separate pass over the cells. The functions share no state.
 */
#include "board/puzzletext.h"

#include "board/group.h"
#include "classlib/characters.h"

namespace board {

std::optional<std::vector<String>> parsePuzzle(StringView line, bool paste, String *error)
{
    // Counts characters as seen, not code units: a digit with a combining accent is one character,
    // but isDigit refuses it because its size is 2.
    const std::vector<StringView> shown = characters(line);
    if (shown.size() != 81) {
        *error = u"has " + IntToStr(int(shown.size())) + u" characters, a puzzle has 81";
        return std::nullopt;
    }
    std::vector<String> cells;
    cells.reserve(81);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const StringView c = shown[i];
        const char32_t first = codePointAt(c, 0).value;
        const bool printable = isPrintable(first) && !isWhiteSpace(first);
        // With paste, ".", "0" and "-" are printable too, so they must be tested before the paste
        // branch or they would be kept as cell texts.
        if (isDigit(c)) {
            cells.emplace_back(c);
        } else if (c == u"." || c == u"0" || c == u"-") {
            cells.emplace_back();
        } else if (paste && printable) {
            cells.emplace_back(c);
        } else {
            *error = u"character " + IntToStr(int(i + 1)) + u": " + notACell(c, false);
            return std::nullopt;
        }
    }
    return cells;
}

String notACell(StringView character, bool inGrid)
{
    return u"'" + (character.empty() ? String(u"\\u0000") : shownInMessage(character)) +
           u"' is not a cell (1–9, or " + (inGrid ? u". 0 - _" : u". 0 -") + u" for an empty one)";
}

bool isDigit(StringView text)
{
    return text.size() == 1 && text[0] >= u'1' && text[0] <= u'9';
}

std::vector<String> contradictions(const std::vector<String> &cells)
{
    std::vector<String> found;
    // Gives Char() for an empty cell, a pasted text or an index past the end, so a short vector is
    // not overrun.
    const auto digitAt = [&cells](int i) {
        const std::size_t at = std::size_t(i);
        return at < cells.size() && isDigit(cells[at]) ? cells[at][0] : Char();
    };
    for (int i = 0; i < 81; ++i) {
        const Char d = digitAt(i);
        if (d == Char())
            continue;
        const auto [row, column] = cellAt(i + 1);
        // Starting after i reports each pair once: three equal digits in a row give three
        // sentences.
        for (int j = i + 1; j < 81; ++j) {
            if (digitAt(j) != d)
                continue;
            const auto [otherRow, otherColumn] = cellAt(j + 1);
            String groups;
            for (const Group group : board::groups) {
                const int number = groupOf(group, row, column);
                if (groupOf(group, otherRow, otherColumn) != number)
                    continue;
                if (!groups.empty())
                    groups += u" and ";
                groups += groupName(group, number);
            }
            if (groups.empty())
                continue;
            found.push_back(placeName(row, column) + u" and " + placeName(otherRow, otherColumn) +
                            u" both hold " + d + u" in " + groups);
        }
    }
    return found;
}

String gridText(const std::vector<String> &cells)
{
    String text;
    for (std::size_t row = 0; row < 9; ++row) {
        for (std::size_t column = 0; column < 9; ++column) {
            if (column > 0)
                text += column % 3 == 0 ? u" | " : u" ";
            const std::size_t i = row * 9 + column;
            // Cells missing from a short vector print as empty ones.
            const StringView cell = i < cells.size() ? StringView(cells[i]) : StringView();
            if (cell.empty())
                text += u'.';
            else
                text += cell;
        }
        text += u'\n';
    }
    return text;
}

} // namespace board
