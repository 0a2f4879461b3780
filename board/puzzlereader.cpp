#include "board/puzzlereader.h"

#include "board/puzzletext.h"
#include "classlib/characters.h"

#include <algorithm>
#include <utility>

namespace {

using Marks = std::vector<StringView>;

// Whether `c` stands for an empty cell in a grid.
bool emptyInGrid(StringView c)
{
    return c == u"." || c == u"0" || c == u"-" || c == u"_";
}

// The characters of a line that can be cells or separators: the line without
// its spaces, tabs and box bars "|", appended to *kept (views into `line`).
void addMarks(StringView line, Marks *kept)
{
    for (std::size_t start = 0, end; start < line.size(); start = end) {
        end = characterEnd(line, start);
        const StringView c = line.substr(start, end - start);
        if (c != u" " && c != u"\t" && c != u"|")
            kept->push_back(c);
    }
}

Marks marks(StringView line)
{
    Marks kept;
    addMarks(line, &kept);
    return kept;
}

// A separator line of a grid: only "-", "+", "=" besides spaces and bars, and
// not a row of nine "-" (nine empty cells): "-------|-------|-------",
// "------+-------+------", "+-------+-------+-------+".
bool separatorLine(const Marks &kept)
{
    bool cross = false;
    for (const StringView c : kept) {
        if (c == u"+" || c == u"=")
            cross = true;
        else if (c != u"-")
            return false;
    }
    return cross || kept.size() != 9;
}

// How many of `kept` can be cells of a grid row.
std::size_t cellCount(const Marks &kept)
{
    return std::size_t(std::count_if(kept.cbegin(), kept.cend(), [](StringView c) {
        return board::isDigit(c) || emptyInGrid(c);
    }));
}

// Whether a line that is no puzzle was meant as cells rather than as words: more
// than half of its marks can be cells.
bool meantAsCells(const Marks &kept)
{
    return cellCount(kept) * 2 > kept.size();
}

// A line meant as cells that is no longer than this is taken for a grid row
// (one with a cell too few or too many), a longer one for a puzzle line.
constexpr std::size_t longestRow = 18;

// The parts of `text` between the `separator`s, each a view into it.
std::vector<StringView> split(StringView text, Char separator)
{
    std::vector<StringView> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(
            text.substr(start, end == StringView::npos ? StringView::npos : end - start));
        if (end == StringView::npos)
            return fields;
        start = end + 1;
    }
}

// Whether `text` is `name` (ASCII) without regard to case.
bool sameName(StringView text, std::u16string_view name)
{
    const auto lower = [](Char c) { return c >= u'A' && c <= u'Z' ? Char(c - u'A' + u'a') : c; };
    return text.size() == name.size() &&
           std::equal(text.begin(), text.end(), name.begin(),
                      [&lower](Char a, Char b) { return lower(a) == lower(b); });
}

// The columns qqwing's --csv output may have after "Puzzle", as its options
// ask for them (--solution, --instructions, --count-solutions, --stats, --timer).
constexpr const char16_t *qqwingColumns[] = {
    u"Solution",
    u"Solve Instructions",
    u"Solution Count",
    u"Time (milliseconds)",
    u"Givens",
    u"Singles",
    u"Hidden Singles",
    u"Naked Pairs",
    u"Hidden Pairs",
    u"Pointing Pairs/Triples",
    u"Box/Line Intersections",
    u"Guesses",
    u"Backtracks",
    u"Difficulty",
};

// The header of qqwing's --csv output: "Puzzle," or "Puzzle,Solution,", and
// whichever of its other columns it was asked for.
bool csvHeader(StringView line)
{
    const std::vector<StringView> fields = split(trimmed(line), u',');
    if (fields.size() < 2 || !sameName(trimmed(fields[0]), u"puzzle"))
        return false;
    return std::all_of(fields.cbegin() + 1, fields.cend(), [](StringView field) {
        const StringView name = trimmed(field);
        return name.empty() ||
               std::any_of(std::cbegin(qqwingColumns), std::cend(qqwingColumns),
                           [&name](const char16_t *column) { return sameName(name, column); });
    });
}

// The marks of a row whose cells stand between tabs, semicolons or commas, as
// a spreadsheet exports a grid ("5,3,,,7,,,,", "5\t3\t\t\t7..."): a field
// holds one cell, an empty field an empty cell ("."), and a field in double
// quotes is taken without them. Nothing where the line is no such row: most
// of its fields that are not empty, split at the separator, hold one
// character (so that qqwing's "PUZZLE,SOLUTION," and a grid row with tabs
// between its boxes are not).
std::optional<Marks> separatedMarks(StringView line)
{
    for (const Char separator : {u'\t', u';', u','}) {
        if (line.find(separator) == StringView::npos)
            continue;
        const std::vector<StringView> fields = split(line, separator);
        Marks kept;
        std::size_t filled = 0;
        std::size_t single = 0;
        for (const StringView field : fields) {
            StringView text = trimmed(field);
            if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
                text = trimmed(text.substr(1, text.size() - 2));
            const std::size_t before = kept.size();
            addMarks(text, &kept);
            const std::size_t shown = kept.size() - before;
            filled += shown != 0;
            single += shown == 1;
            if (shown == 0)
                kept.push_back(u".");
        }
        // A row of empty fields is a row of empty cells (a row of tabs too,
        // although it looks blank) where it has about a row's number of them,
        // one too few or too many among them; a blank line with a stray tab
        // or comma stays blank.
        if (filled == 0 ? fields.size() >= 8 : single * 2 > filled)
            return kept;
    }
    return std::nullopt;
}

// Text shown in a message, cut short where it is long.
String quoted(StringView text)
{
    constexpr std::size_t longest = 40;
    std::size_t end = 0;
    std::size_t count = 0;
    for (; end < text.size() && count < longest - 1; ++count)
        end = characterEnd(text, end);
    if (end == text.size() || characterEnd(text, end) == text.size())
        return u'\'' + shownInMessage(text) + u'\'';
    return u'\'' + shownInMessage(text.substr(0, end)) + u"…'";
}

// The marks joined into one text.
String joined(const Marks &kept)
{
    String text;
    for (const StringView c : kept)
        text += c;
    return text;
}

} // namespace

std::vector<PuzzleReader::Item> PuzzleReader::feed(StringView line)
{
    ++m_line;
    if (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    if (m_line == 1 && !line.empty() && line.front() == u'\uFEFF')
        line.remove_prefix(1); // the byte order mark some editors write first
    std::vector<Item> items;
    const bool afterGrid = std::exchange(m_afterGrid, false);
    const bool afterRefusedRow = std::exchange(m_afterRefusedRow, false);

    const StringView trimmedLine = trimmed(line);
    const std::optional<Marks> separated = separatedMarks(line);
    if (trimmedLine.empty() && !separated) {
        m_skippedRows = 0;
        closeGrid(&items);
        return items;
    }
    String reason;
    const bool inGrid = m_gridStart != 0 || m_skippedRows != 0;
    if (!inGrid) {
        if (auto cells = board::parsePuzzle(line, m_paste, &reason)) {
            items.push_back(Item{m_line, std::move(cells), String()});
            return items;
        }
    }
    if (!trimmedLine.empty() && trimmedLine.front() == u'#') {
        m_afterGrid = afterGrid;
        return items;
    }
    if (!inGrid && line.find(u',') != StringView::npos) {
        // qqwing's --csv form: a header, then "PUZZLE,SOLUTION," or "PUZZLE,"
        // (its --stats columns after the puzzle are short fields, as a
        // spreadsheet's cells are).
        if (csvHeader(line))
            return items;
        const StringView field = trimmed(line.substr(0, line.find(u',')));
        String why;
        if (auto cells = board::parsePuzzle(field, m_paste, &why)) {
            items.push_back(Item{m_line, std::move(cells), String()});
            return items;
        }
        if (!separated && !field.empty() && meantAsCells(marks(field))) {
            closeGrid(&items);
            items.push_back(Item{m_line, std::nullopt, u"first csv field: " + why});
            return items;
        }
    }

    const Marks kept = separated ? *separated : marks(line);
    if (separatorLine(kept)) {
        if (!m_gridStart && !m_skippedRows && !afterGrid)
            m_gridStart = m_line; // a top border
        m_afterGrid = afterGrid;
        return items;
    }

    const bool row = meantAsCells(kept) && kept.size() <= longestRow;
    if (row && m_skippedRows) {
        // The rest of a grid already refused at one of its rows.
        if (++m_skippedRows == 9) {
            m_skippedRows = 0;
            m_afterGrid = true; // a bottom border may follow
        }
        return items;
    }
    m_skippedRows = 0;

    if (row && kept.size() == 9 && cellCount(kept) == 9) {
        if (!m_gridStart) {
            m_gridStart = m_line;
            m_quietGrid = afterRefusedRow;
        }
        for (const StringView c : kept)
            m_gridCells.emplace_back(board::isDigit(c) ? c : StringView());
        if (m_gridCells.size() == 81) {
            items.push_back(Item{m_gridStart, std::move(m_gridCells), String()});
            m_gridStart = 0;
            m_quietGrid = false;
            m_gridCells.clear();
            m_afterGrid = true;
        }
        return items;
    }

    if (row) {
        // A grid row with a cell that is none, or with a cell too few or too
        // many: the grid it belongs to is refused here, once, and the rest of
        // its rows are passed over.
        const bool open = m_gridStart != 0;
        const int rowsBefore = int(m_gridCells.size() / 9);
        m_gridStart = 0;
        m_gridCells.clear();
        m_quietGrid = false;
        const auto bad = std::find_if(kept.cbegin(), kept.cend(), [](StringView c) {
            return !board::isDigit(c) && !emptyInGrid(c);
        });
        const String count = IntToStr(int(kept.size()));
        if (bad != kept.cend())
            reason = board::notACell(*bad, true);
        else if (open)
            reason = u"a grid row of " + count + u" cells, a row has 9";
        else
            reason = u"has " + count + u" cells, a grid row has 9 and a puzzle line 81";
        items.push_back(Item{m_line, std::nullopt, reason});
        // Outside a grid, only a row of nine with a typo is taken for the first
        // row of one: a line such as a date is not, and the grid after it is read.
        if (open || (kept.size() == 9 && bad != kept.cend()))
            m_skippedRows = rowsBefore + 1;
        else
            m_afterRefusedRow = true; // the first row of a grid, if 8 rows follow it
        if (m_skippedRows == 9) {
            m_skippedRows = 0;
            m_afterGrid = true;
        }
        return items;
    }

    closeGrid(&items);
    if (!meantAsCells(kept)) {
        reason = u"text, not cells (" + quoted(trimmedLine) + u"); comment lines start with #";
    } else if (kept.size() == 81) {
        // A puzzle line with spaces or bars between its cells.
        if (auto cells = board::parsePuzzle(joined(kept), m_paste, &reason)) {
            items.push_back(Item{m_line, std::move(cells), String()});
            return items;
        }
    } else if (kept.size() != characterCount(line)) {
        reason = u"has " + IntToStr(int(kept.size())) + u" cells, a puzzle line has 81";
    } else if (reason.empty()) {
        board::parsePuzzle(line, m_paste, &reason);
    }
    items.push_back(Item{m_line, std::nullopt, reason});
    return items;
}

std::vector<PuzzleReader::Item> PuzzleReader::refuse(StringView reason)
{
    ++m_line;
    m_afterGrid = false;
    m_skippedRows = 0;
    std::vector<Item> items;
    closeGrid(&items);
    items.push_back(Item{m_line, std::nullopt, String(reason)});
    return items;
}

std::vector<PuzzleReader::Item> PuzzleReader::finish()
{
    std::vector<Item> items;
    closeGrid(&items);
    return items;
}

void PuzzleReader::closeGrid(std::vector<Item> *items)
{
    if (!m_gridStart)
        return;
    const std::size_t rows = m_gridCells.size() / 9;
    if (std::exchange(m_quietGrid, false) && rows == 8) {
        // The rest of a grid whose first row was refused.
        m_gridStart = 0;
        m_gridCells.clear();
        return;
    }
    items->push_back(Item{m_gridStart, std::nullopt,
                          rows == 0 ? String(u"a grid border with no rows after it")
                                    : u"a grid of " + IntToStr(int(rows)) + u" row" +
                                          (rows == 1 ? u"" : u"s") + u", a grid has 9"});
    m_gridStart = 0;
    m_gridCells.clear();
}
