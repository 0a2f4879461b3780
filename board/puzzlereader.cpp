#include "board/puzzlereader.h"

#include "board/boardio.h"
#include "platform/characters.h"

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

QString shown(const QString &c)
{
    const char32_t first = c.toUcs4().constFirst();
    return QChar::isPrint(first)
               ? c
               : QStringLiteral("\\u%1").arg(uint(first), 4, 16, QLatin1Char('0'));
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

    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) {
        closeGrid(&items);
        return items;
    }
    QString reason;
    if (!m_gridStart) {
        if (auto cells = board::parsePuzzle(line, m_paste, &reason)) {
            items << Item{m_line, std::move(cells), QString()};
            return items;
        }
    }
    if (trimmed.startsWith(u'#')) {
        m_afterGrid = afterGrid;
        return items;
    }

    const QStringList kept = marks(line);
    if (separatorLine(kept)) {
        if (!m_gridStart && !afterGrid)
            m_gridStart = m_line; // a top border
        m_afterGrid = afterGrid;
        return items;
    }

    if (kept.size() == 9) {
        qsizetype bad = -1;
        for (qsizetype i = 0; i < 9 && bad < 0; ++i)
            if (!board::isDigit(kept[i]) && !emptyInGrid(kept[i]))
                bad = i;
        if (bad < 0) {
            if (!m_gridStart)
                m_gridStart = m_line;
            for (const QString &c : kept)
                m_gridCells << (board::isDigit(c) ? c : QString());
            if (m_gridCells.size() == 81) {
                items << Item{m_gridStart, m_gridCells, QString()};
                m_gridStart = 0;
                m_gridCells.clear();
                m_afterGrid = true;
            }
            return items;
        }
        closeGrid(&items);
        items << Item{
            m_line, std::nullopt,
            QStringLiteral("cell %1 of the row is '%2', not a digit 1-9 or one of . 0 - _")
                .arg(bad + 1)
                .arg(shown(kept[bad]))};
        return items;
    }

    closeGrid(&items);
    if (kept.size() == 81) {
        // A puzzle line with spaces or bars between its cells.
        if (auto cells = board::parsePuzzle(kept.join(QString()), m_paste, &reason)) {
            items << Item{m_line, std::move(cells), QString()};
            return items;
        }
    } else if (kept.size() != characters(line).size()) {
        reason =
            QStringLiteral("has %1 cells, a grid row has 9 and a puzzle line 81").arg(kept.size());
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
    *items << Item{m_gridStart, std::nullopt,
                   rows == 0 ? QStringLiteral("a grid border with no rows after it")
                             : QStringLiteral("a grid of %1 row%2, a grid has 9")
                                   .arg(rows)
                                   .arg(rows == 1 ? "" : "s")};
    m_gridStart = 0;
    m_gridCells.clear();
}

QList<PuzzleReader::Item> PuzzleReader::readAll(const QString &text, bool paste)
{
    PuzzleReader reader(paste);
    QList<Item> items;
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (const QString &line : lines)
        items << reader.feed(line);
    items << reader.finish();
    return items;
}
