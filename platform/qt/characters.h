#pragma once

#include "classlib/characters.h"
#include "platform/qt/qtypes.h"

#include <QStringList>

// The characters a person sees and the cell's rule (classlib/characters.h) on
// Qt's strings: the same UTF-16 code units viewed, never re-encoded.

inline QStringList characters(QStringView text)
{
    QStringList result;
    for (const StringView character : characters(stringView(text)))
        result << qString(character);
    return result;
}

inline bool betweenCharacters(QStringView text, qsizetype position)
{
    return position <= 0 || betweenCharacters(stringView(text), std::size_t(position));
}

inline QString shownInMessage(QStringView text)
{
    return qString(shownInMessage(stringView(text)));
}

inline QString admissible(QStringView arriving, qsizetype room)
{
    return room <= 0 ? QString() : qString(admissible(stringView(arriving), std::size_t(room)));
}
