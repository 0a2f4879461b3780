#include "classlib/componentindex.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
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
        if (small != (y | 0x20) || small < u'a' || small > u'z')
            return false;
    }
    return true;
}

} // namespace

void ComponentIndex::add(TComponent *component)
{
    const String &name = component->Name();
    if (std::any_of(name.cbegin(), name.cend(), [](char16_t c) { return c >= 0x80; }))
        throw std::invalid_argument("ComponentIndex::add: a name outside ASCII: " + Utf8(name));
    // An earlier control that answers to this name answers to every name equal
    // to it, so this one would never be found: it is kept only for the walk.
    const bool shadowed = find(name) != nullptr;
    m_all.push_back({name, component});
    if (shadowed)
        return;
    // The short way takes 2 to 8 letters followed by a number.
    const std::ptrdiff_t letters =
        std::find_if_not(name.cbegin(), name.cend(), isAsciiLetter) - name.cbegin();
    const std::ptrdiff_t digits = static_cast<std::ptrdiff_t>(name.size()) - letters;
    if (letters < minLetters || letters > maxLetters || digits < 1 || digits > maxDigits)
        return;
    const unsigned number = numberOf(name.data() + letters, digits);
    if (number == notANumber)
        return;
    auto table = std::find_if(m_numbered.begin(), m_numbered.end(), [&](const NumberedControls &t) {
        return t.letters == letters && sameLetters(name.data(), t);
    });
    if (table == m_numbered.end()) {
        String small = name.substr(0, static_cast<size_t>(letters));
        for (char16_t &c : small)
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c | 0x20);
        const std::pair<std::uint64_t, std::uint64_t> words =
            letters >= 4 ? headAndTail<std::uint64_t>(small.data(), letters)
                         : headAndTail<std::uint32_t>(small.data(), letters);
        NumberedControls added{letters, words.first, words.second, {}, nullptr, 0};
        m_numbered.push_back(std::move(added));
        table = m_numbered.end() - 1;
    }
    if (table->byNumber.size() <= number)
        table->byNumber.resize(number + 1);
    table->byNumber[number] = component;
    table->entries = table->byNumber.data();
    table->count = static_cast<unsigned>(table->byNumber.size());
}

TComponent *ComponentIndex::findByComparison(StringView name) const
{
    if (name.empty())
        return nullptr;
    for (const NamedControl &control : m_all) {
        if (equalIgnoringAsciiCase(control.name, name))
            return control.component;
    }
    return nullptr;
}
