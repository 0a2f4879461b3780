#include "board/group.h"

namespace board {

namespace {

// The names of the kinds, in English and as the window speaks them (Dutch).
const char *const names[2][3] = {{"row", "column", "box"}, {"rij", "kolom", "vierkant"}};

QString named(Group group, int number, int language)
{
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(names[language][static_cast<int>(group)]))
        .arg(number);
}

} // namespace

QString kindName(Group group)
{
    return QLatin1String(names[0][static_cast<int>(group)]);
}

QString groupName(Group group, int number)
{
    return named(group, number, 0);
}

QString groupSpoken(Group group, int number)
{
    return named(group, number, 1);
}

} // namespace board
