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

} // namespace
