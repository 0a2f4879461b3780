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

constexpr unsigned firstBuckets = 16;

} // namespace

ComponentIndex::ComponentIndex()
    : m_buckets(firstBuckets), m_table(m_buckets.data()), m_lastBucket(firstBuckets - 1),
      m_shift(64 - 4)
{
    static_assert(firstBuckets == 1u << 4);
}

void ComponentIndex::add(TComponent *component)
{
    const String &name = component->Name();
    if (std::any_of(name.cbegin(), name.cend(), [](char16_t c) { return c >= 0x80; }))
        throw std::invalid_argument("ComponentIndex::add: a name outside ASCII: " + Utf8(name));
    // An earlier control that answers to this name answers to every name equal
    // to it, so this one would never be found: it is kept only for the walk.
    const bool shadowed = find(name) != nullptr;
    m_all.push_back(component);
    if (shadowed || name.size() < minHashed || name.size() > maxHashed)
        return;
    char16_t small[maxHashed];
    char16_t fold[maxHashed] = {};
    for (std::size_t i = 0; i < name.size(); ++i) {
        small[i] =
            name[i] >= u'A' && name[i] <= u'Z' ? static_cast<char16_t>(name[i] | 0x20) : name[i];
        if (isSmallLetter(small[i]))
            fold[i] = 0x20;
    }
    if (4 * (m_taken + 1) > m_buckets.size()) {
        std::vector<Entry> taken;
        for (const Entry &entry : m_buckets)
            if (entry.size != 0)
                taken.push_back(entry);
        m_buckets.assign(2 * m_buckets.size(), Entry{});
        m_table = m_buckets.data();
        m_lastBucket = m_buckets.size() - 1;
        --m_shift;
        for (const Entry &entry : taken)
            insert(entry);
    }
    insert({wordsOf(small, name.size()), wordsOf(fold, name.size()), name.size(), component});
    ++m_taken;
}

void ComponentIndex::insert(const Entry &entry)
{
    std::size_t bucket = bucketOf(entry.words.last | smallBits);
    while (m_buckets[bucket].size != 0)
        bucket = (bucket + 1) & m_lastBucket;
    m_buckets[bucket] = entry;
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
