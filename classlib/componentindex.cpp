#include "classlib/componentindex.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool isSmallLetter(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

// Whether `a` and `b` are equal where ASCII capitals are taken for their small
// letters; no other character equals another.
bool equalIgnoringAsciiCase(StringView a, StringView b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = a[i];
        const char16_t y = b[i];
        if (x == y)
            continue;
        const char16_t small = x | 0x20;
        if (small != (y | 0x20) || !isSmallLetter(small))
            return false;
    }
    return true;
}

} // namespace

ComponentIndex::ComponentIndex() : m_firstOfKey(std::size_t(1) << 16) {}

void ComponentIndex::add(TComponent *component)
{
    const String &name = component->Name();
    if (std::any_of(name.cbegin(), name.cend(), [](char16_t c) { return c >= 0x80; }))
        throw std::invalid_argument("ComponentIndex::add: a name outside ASCII: " + Utf8(name));
    // An earlier control that answers to this name answers to every name equal
    // to it, so this one would never be found: it is kept only for the walk.
    const bool shadowed = find(name) != nullptr;
    m_all.push_back(component);
    if (shadowed || name.size() > padded)
        return;
    char16_t small[padded] = {};
    char16_t fold[padded] = {};
    for (std::size_t i = 0; i < name.size(); ++i) {
        small[i] =
            name[i] >= u'A' && name[i] <= u'Z' ? static_cast<char16_t>(name[i] | 0x20) : name[i];
        if (isSmallLetter(small[i]))
            fold[i] = 0x20;
    }
    const Words words = wordsOf(small);
    std::uint32_t &first = m_firstOfKey[keyOf(words)];
    m_entries.push_back(
        {words, wordsOf(fold), component, static_cast<std::uint32_t>(name.size()), first});
    m_entryData = m_entries.data();
    first = static_cast<std::uint32_t>(m_entries.size());
}

TComponent *ComponentIndex::findByComparison(StringView name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent *control : m_all) {
        if (equalIgnoringAsciiCase(control->Name(), name))
            return control;
    }
    return nullptr;
}
