#include "app/win32/controlids.h"

namespace {

// The number after `stem` in `name`, or 0 where it has none.
int numberAfter(StringView name, StringView stem)
{
    if (name.size() <= stem.size() || name.size() > stem.size() + 4 ||
        name.substr(0, stem.size()) != stem)
        return 0;
    int number = 0;
    for (const Char c : name.substr(stem.size())) {
        if (c < u'0' || c > u'9')
            return 0;
        number = 10 * number + (c - u'0');
    }
    return number;
}

} // namespace

int controlId(StringView name)
{
    if (const int n = numberAfter(name, u"Edit"))
        return 1000 + n;
    if (const int k = numberAfter(name, u"CheckBox"))
        return 10000 + k;
    const struct
    {
        StringView name;
        int id;
    } named[] = {
        {u"startknop", 101}, {u"stopknop", 102}, {u"opnieuwknop", 103}, {u"emailadres", 104}};
    for (const auto &control : named) {
        if (name == control.name)
            return control.id;
    }
    return 0;
}
