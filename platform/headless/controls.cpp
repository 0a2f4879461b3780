#include "platform/headless/controls.h"

#include "classlib/characters.h"

namespace headless {

namespace {

// What the rule lets arrive into `room` more characters (0: any number).
String kept(StringView arriving, std::size_t room)
{
    return admissible(arriving, room == 0 ? arriving.size() : room);
}

} // namespace

void Edit::SetText(StringView text)
{
    TextChanged(kept(text, std::size_t(m_maxLength)));
}

void Edit::SetMaxLength(int characters)
{
    m_maxLength = characters < 0 ? 0 : characters;
    TextChanged(kept(Text(), std::size_t(m_maxLength)));
}

bool Edit::takesInput() const
{
    return Enabled() && !RunHold::holding();
}

void Edit::Type(Char key)
{
    if (!takesInput())
        return;
    if (OnKeyPress)
        Application().guard([this, &key] { OnKeyPress(this, key); });
    if (key == 0)
        return;
    if (key == u'\b') {
        const std::vector<StringView> all = characters(Text());
        TextChanged(
            StringView(Text()).substr(0, Text().size() - (all.empty() ? 0 : all.back().size())));
        return;
    }
    Paste(StringView(&key, 1));
}

void Edit::Paste(StringView text)
{
    if (!takesInput())
        return;
    const std::size_t used = characterCount(Text());
    const std::size_t limit = std::size_t(m_maxLength);
    if (limit > 0 && used >= limit)
        return;
    TextChanged(Text() + kept(text, limit > 0 ? limit - used : 0));
}

void Button::Click()
{
    if (!Enabled() || RunHold::holding() || !OnClick)
        return;
    Application().guard([this] { OnClick(this); });
}

} // namespace headless
