#include "board/puzzlereader.h"

#include "board/boardio.h"
#include "platform/qt/characters.h"

#include <algorithm>
#include <utility>

namespace {

// Whether `c` stands for an empty cell in a grid.
bool emptyInGrid(const QString &c)
{
    return c == u"." || c == u"0" || c == u"-" || c == u"_";
}

// The characters of a line that can be cells or separators: the line without
// its spaces, tabs and box bars "|".
QStringList marks(const QString &line)
{
    QStringList kept;
    for (const QString &c : characters(line))
        if (c != u" " && c != u"\t" && c != u"|")
            kept << c;
    return kept;
}

// A separator line of a grid: only "-", "+", "=" besides spaces and bars, and
// not a row of nine "-" (nine empty cells): "-------|-------|-------",
// "------+-------+------", "+-------+-------+-------+".
bool separatorLine(const QStringList &kept)
{
    bool cross = false;
    for (const QString &c : kept) {
        if (c == u"+" || c == u"=")
            cross = true;
        else if (c != u"-")
            return false;
    }
    return cross || kept.size() != 9;
}

// How many of `kept` can be cells of a grid row.
qsizetype cellCount(const QStringList &kept)
{
    return std::count_if(kept.cbegin(), kept.cend(),
                         [](const QString &c) { return board::isDigit(c) || emptyInGrid(c); });
}

// Whether a line that is no puzzle was meant as cells rather than as words: more
// than half of its marks can be cells.
bool meantAsCells(const QStringList &kept)
{
    return cellCount(kept) * 2 > kept.size();
}

// A line meant as cells that is no longer than this is taken for a grid row
// (one with a cell too few or too many), a longer one for a puzzle line.
constexpr qsizetype longestRow = 18;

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
bool csvHeader(const QString &line)
{
    const QStringList fields = line.trimmed().split(u',');
    if (fields.size() < 2 || fields[0].trimmed().compare(u"puzzle", Qt::CaseInsensitive) != 0)
        return false;
    return std::all_of(fields.cbegin() + 1, fields.cend(), [](const QString &field) {
        const QString name = field.trimmed();
        return name.isEmpty() ||
               std::any_of(std::cbegin(qqwingColumns), std::cend(qqwingColumns),
                           [&name](const char16_t *column) {
                               return name.compare(QStringView(column), Qt::CaseInsensitive) == 0;
                           });
    });
}

// The marks of a row whose cells stand between tabs, semicolons or commas, as
// a spreadsheet exports a grid ("5,3,,,7,,,,", "5\t3\t\t\t7..."): a field
// holds one cell, an empty field an empty cell ("."), and a field in double
// quotes is taken without them. Nothing where the line is no such row: most
// of its fields that are not empty, split at the separator, hold one
// character (so that qqwing's "PUZZLE,SOLUTION," and a grid row with tabs
// between its boxes are not).
std::optional<QStringList> separatedMarks(const QString &line)
{
    for (const QChar separator : {u'\t', u';', u','}) {
        if (!line.contains(separator))
            continue;
        const QStringList fields = line.split(separator);
        QStringList kept;
        qsizetype filled = 0;
        qsizetype single = 0;
        for (const QString &field : fields) {
            QString text = field.trimmed();
            if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
                text = text.mid(1, text.size() - 2).trimmed();
            const QStringList shown = marks(text);
            filled += !shown.isEmpty();
            single += shown.size() == 1;
            if (shown.isEmpty())
                kept << QStringLiteral(".");
            else
                kept << shown;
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
QString quoted(const QString &text)
{
    const QStringList shown = characters(text);
    constexpr qsizetype longest = 40;
    if (shown.size() <= longest)
        return u'\'' + shownInMessage(text) + u'\'';
    return u'\'' + shownInMessage(shown.mid(0, longest - 1).join(QString())) + QStringLiteral("…'");
}

} // namespace

QList<PuzzleReader::Item> PuzzleReader::feed(QString line)
{
    ++m_line;
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (m_line == 1 && line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1); // the byte order mark some editors write first
    QList<Item> items;
    const bool afterGrid = std::exchange(m_afterGrid, false);
    const bool afterRefusedRow = std::exchange(m_afterRefusedRow, false);

    const QString trimmed = line.trimmed();
    const std::optional<QStringList> separated = separatedMarks(line);
    if (trimmed.isEmpty() && !separated) {
        m_skippedRows = 0;
        closeGrid(&items);
        return items;
    }
    QString reason;
    const bool inGrid = m_gridStart != 0 || m_skippedRows != 0;
    if (!inGrid) {
        if (auto cells = board::parsePuzzle(line, m_paste, &reason)) {
            items << Item{m_line, std::move(cells), QString()};
            return items;
        }
    }
    if (trimmed.startsWith(u'#')) {
        m_afterGrid = afterGrid;
        return items;
    }
    if (!inGrid && line.contains(u',')) {
        // qqwing's --csv form: a header, then "PUZZLE,SOLUTION," or "PUZZLE,"
        // (its --stats columns after the puzzle are short fields, as a
        // spreadsheet's cells are).
        if (csvHeader(line))
            return items;
        const QString field = line.section(u',', 0, 0).trimmed();
        QString why;
        if (auto cells = board::parsePuzzle(field, m_paste, &why)) {
            items << Item{m_line, std::move(cells), QString()};
            return items;
        }
        if (!separated && !field.isEmpty() && meantAsCells(marks(field))) {
            closeGrid(&items);
            items << Item{m_line, std::nullopt, QStringLiteral("first csv field: ") + why};
            return items;
        }
    }

    const QStringList kept = separated ? *separated : marks(line);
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
        for (const QString &c : kept)
            m_gridCells << (board::isDigit(c) ? c : QString());
        if (m_gridCells.size() == 81) {
            items << Item{m_gridStart, m_gridCells, QString()};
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
        const auto bad = std::find_if(kept.cbegin(), kept.cend(), [](const QString &c) {
            return !board::isDigit(c) && !emptyInGrid(c);
        });
        if (bad != kept.cend()) {
            reason = board::notACell(*bad, true);
        } else if (open) {
            reason = QStringLiteral("a grid row of %1 cells, a row has 9").arg(kept.size());
        } else {
            reason = QStringLiteral("has %1 cells, a grid row has 9 and a puzzle line 81")
                         .arg(kept.size());
        }
        items << Item{m_line, std::nullopt, reason};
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
        reason =
            QStringLiteral("text, not cells (%1); comment lines start with #").arg(quoted(trimmed));
    } else if (kept.size() == 81) {
        // A puzzle line with spaces or bars between its cells.
        if (auto cells = board::parsePuzzle(kept.join(QString()), m_paste, &reason)) {
            items << Item{m_line, std::move(cells), QString()};
            return items;
        }
    } else if (kept.size() != characters(line).size()) {
        reason = QStringLiteral("has %1 cells, a puzzle line has 81").arg(kept.size());
    } else if (reason.isEmpty()) {
        board::parsePuzzle(line, m_paste, &reason);
    }
    items << Item{m_line, std::nullopt, reason};
    return items;
}

QList<PuzzleReader::Item> PuzzleReader::refuse(const QString &reason)
{
    ++m_line;
    m_afterGrid = false;
    m_skippedRows = 0;
    QList<Item> items;
    closeGrid(&items);
    items << Item{m_line, std::nullopt, reason};
    return items;
}

QList<PuzzleReader::Item> PuzzleReader::finish()
{
    QList<Item> items;
    closeGrid(&items);
    return items;
}

void PuzzleReader::closeGrid(QList<Item> *items)
{
    if (!m_gridStart)
        return;
    const qsizetype rows = m_gridCells.size() / 9;
    if (std::exchange(m_quietGrid, false) && rows == 8) {
        // The rest of a grid whose first row was refused.
        m_gridStart = 0;
        m_gridCells.clear();
        return;
    }
    *items << Item{m_gridStart, std::nullopt,
                   rows == 0 ? QStringLiteral("a grid border with no rows after it")
                             : QStringLiteral("a grid of %1 row%2, a grid has 9")
                                   .arg(rows)
                                   .arg(rows == 1 ? "" : "s")};
    m_gridStart = 0;
    m_gridCells.clear();
}
