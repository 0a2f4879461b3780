#include "platform/headless/controls.h"

#include "platform/headless/textrule.h"

namespace headless {

namespace {

// The code units of the last character of `text` (a pair of surrogates is one).
std::size_t lastCharacter(StringView text)
{
    if (text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF &&
        text[text.size() - 2] >= 0xD800 && text[text.size() - 2] <= 0xDBFF)
        return 2;
    return text.empty() ? 0 : 1;
}

// The characters of `text`, as the rule counts them: each pair of surrogates
// is one.
std::ptrdiff_t characterCount(StringView text)
{
    std::ptrdiff_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        count += !(text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 &&
                   text[i - 1] <= 0xDBFF);
    return count;
}

} // namespace

void Edit::SetText(StringView text)
{
    change(keptOf(text, m_maxLength));
}

void Edit::SetMaxLength(int characters)
{
    m_maxLength = characters < 0 ? 0 : characters;
    change(keptOf(m_text, m_maxLength));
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
        change(StringView(m_text).substr(0, m_text.size() - lastCharacter(m_text)));
        return;
    }
    Paste(StringView(&key, 1));
}

void Edit::Paste(StringView text)
{
    if (!takesInput())
        return;
    const std::ptrdiff_t used = characterCount(m_text);
    if (m_maxLength > 0 && used >= m_maxLength)
        return;
    change(m_text + keptOf(text, m_maxLength > 0 ? m_maxLength - used : 0));
}

void Edit::change(StringView text)
{
    if (text == m_text)
        return;
    m_text = String(text);
    if (OnChange)
        Application().guard([this] { OnChange(this); });
}

void Button::Click()
{
    if (!Enabled() || RunHold::holding() || !OnClick)
        return;
    Application().guard([this] { OnClick(this); });
}

} // namespace headless
