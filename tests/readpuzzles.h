#pragma once

// Every puzzle and refusal of a whole text, as the programs read them line by
// line.

#include "board/puzzlereader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace {

[[maybe_unused]] QList<PuzzleReader::Item> readPuzzles(const QString &text, bool paste = false)
{
    PuzzleReader reader(paste);
    QList<PuzzleReader::Item> items;
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (const QString &line : lines)
        items << reader.feed(line);
    items << reader.finish();
    return items;
}

// The 81 cell texts of a puzzle read, in one line: "." for an empty cell.
[[maybe_unused]] QString cellsLine(const PuzzleReader::Item &item)
{
    QString cells;
    for (const QString &cell : *item.cells)
        cells += cell.isEmpty() ? QStringLiteral(".") : cell;
    return cells;
}

} // namespace
