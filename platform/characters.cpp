#include "platform/characters.h"

#include <QTextBoundaryFinder>

QStringList characters(QStringView text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1;
         start = end, end = finder.toNextBoundary())
        result << text.mid(start, end - start).toString();
    return result;
}
