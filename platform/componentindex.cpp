#include "platform/componentindex.h"

#include <cstring>

namespace {

// Case folding of one character; ASCII letters take the fast way.
char16_t folded(char16_t u)
{
    if (u < 0x80)
        return static_cast<char16_t>(unsigned(u - u'A') < 26u ? u + (u'a' - u'A') : u);
    return QChar(u).toCaseFolded().unicode();
}

constexpr quint64 upperHalf = 0xFFFFFFFF00000000ull;

} // namespace

// Hashes four characters at a time as one 64-bit word, each word multiplied
// by its own constant so that the multiplications do not wait for each other,
// then mixes the sum. Setting bit 5 of every character maps an ASCII capital
// to its small letter; it also maps some other characters onto each other,
// which only makes their hashes equal, never their names. A word with a
// character outside ASCII is case-folded character by character first.
inline quint64 ComponentIndex::hashOf(QStringView name)
{
    static constexpr quint64 multipliers[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                               0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull};
    constexpr quint64 lowerBits = 0x0020002000200020ull;
    constexpr quint64 nonAscii = 0xFF80FF80FF80FF80ull;
    const char16_t *chars = reinterpret_cast<const char16_t *>(name.data());
    const qsizetype size = name.size();
    quint64 hash = static_cast<quint64>(size) * 0xFF51AFD7ED558CCDull;
    for (qsizetype i = 0; i < size; i += 4) {
        quint64 word = 0;
        if (i + 4 <= size)
            std::memcpy(&word, chars + i, sizeof word);
        else
            std::memcpy(&word, chars + i, sizeof(char16_t) * (size - i));
        if (word & nonAscii) {
            word = 0;
            for (qsizetype k = 0; k < 4 && i + k < size; ++k)
                word |= static_cast<quint64>(folded(chars[i + k])) << (16 * k);
        }
        hash += (word | lowerBits) * multipliers[(i / 4) & 3];
        hash = (hash << 27) | (hash >> 37);
    }
    hash ^= hash >> 33; // spread the high bits into the low ones the table uses
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash;
}

inline bool ComponentIndex::matches(const Entry &entry, QStringView name) const
{
    if (entry.length != static_cast<size_t>(name.size()))
        return false;
    const char16_t *key = m_names.data() + entry.offset;
    const auto *chars = reinterpret_cast<const char16_t *>(name.data());
    for (qsizetype i = 0; i < name.size(); ++i)
        if (chars[i] != key[i] && folded(chars[i]) != key[i])
            return false;
    return true;
}

inline size_t ComponentIndex::slotOf(QStringView name, quint64 hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_slots[i];
        if (slot == 0)
            return i;
        if ((slot & upperHalf) == (hash & upperHalf) &&
            matches(m_entries[(slot & ~upperHalf) - 1], name))
            return i;
    }
}

void ComponentIndex::add(QObject *component)
{
    const QString name = component->objectName();
    const quint64 hash = hashOf(name);
    if (!m_slots.empty()) {
        const quint64 slot = m_slots[slotOf(name, hash)];
        if (slot != 0) {
            m_entries[(slot & ~upperHalf) - 1].component = component;
            return;
        }
    }

    Entry entry{component, static_cast<quint32>(m_names.size()),
                static_cast<quint32>(name.size())};
    for (const QChar c : name)
        m_names.push_back(folded(c.unicode()));
    m_entries.push_back(entry);
    if (2 * m_entries.size() > m_slots.size())
        rebuildSlots(std::max<size_t>(16, 2 * m_slots.size()));
    else
        m_slots[slotOf(name, hash)] = (hash & upperHalf) | m_entries.size();
}

QObject *ComponentIndex::find(QStringView name) const
{
    if (m_slots.empty())
        return nullptr;
    const quint64 slot = m_slots[slotOf(name, hashOf(name))];
    return slot == 0 ? nullptr : m_entries[(slot & ~upperHalf) - 1].component;
}

void ComponentIndex::rebuildSlots(size_t count)
{
    m_slots.assign(count, 0);
    const size_t mask = count - 1;
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const Entry &entry = m_entries[index];
        const quint64 hash = hashOf(QStringView(m_names.data() + entry.offset, entry.length));
        size_t i = hash & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = (hash & upperHalf) | (index + 1);
    }
}
