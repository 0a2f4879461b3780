#pragma once

// Every puzzle and refusal of a whole text, as the programs read them line by
// line.

#include "board/puzzlereader.h"
#include "platform/qt/qtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace {

// A puzzle or a refusal as the reader gave it, in Qt's strings.
struct ReadItem
{
    int line = 0;
    std::optional<QStringList> cells;
    QString reason;
};

[[maybe_unused]] QList<ReadItem> readPuzzles(const QString &text, bool paste = false)
{
    PuzzleReader reader(paste);
    QList<ReadItem> items;
    const auto take = [&items](const std::vector<PuzzleReader::Item> &read) {
        for (const PuzzleReader::Item &item : read)
            items << ReadItem{item.line,
                              item.cells ? std::optional(qStringList(*item.cells)) : std::nullopt,
                              qString(item.reason)};
    };
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (const QString &line : lines)
        take(reader.feed(stringView(line)));
    take(reader.finish());
    return items;
}

// The 81 cell texts of a puzzle read, in one line: "." for an empty cell.
[[maybe_unused]] QString cellsLine(const ReadItem &item)
{
    QString cells;
    for (const QString &cell : *item.cells)
        cells += cell.isEmpty() ? QStringLiteral(".") : cell;
    return cells;
}

} // namespace
