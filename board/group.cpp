#include "board/group.h"

namespace board {

namespace {

// The names of the kinds, in English and as the window speaks them (Dutch).
const char16_t *const names[2][3] = {{u"row", u"column", u"box"}, {u"rij", u"kolom", u"vierkant"}};

String named(Group group, int number, int language)
{
    return names[language][static_cast<int>(group)] + (u" " + IntToStr(number));
}

} // namespace

String kindName(Group group)
{
    return names[0][static_cast<int>(group)];
}

String groupName(Group group, int number)
{
    return named(group, number, 0);
}

String groupSpoken(Group group, int number)
{
    return named(group, number, 1);
}

String placeName(int row, int column)
{
    return u"r" + IntToStr(row) + u"c" + IntToStr(column);
}

String placeSpoken(int row, int column)
{
    return groupSpoken(Group::Row, row) + u", " + groupSpoken(Group::Column, column);
}

} // namespace board
