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

// Hashes four characters at a time. Setting bit 5 of every character maps an
// ASCII capital to its small letter; it also maps some other characters onto
// each other, which only makes their hashes equal, never their names. Other
// characters outside ASCII are folded first.
quint64 ComponentIndex::hashOf(QStringView name)
{
    constexpr quint64 lowerBits = 0x0020002000200020ull;
    quint64 hash = 0x9E3779B97F4A7C15ull ^ static_cast<quint64>(name.size());
    qsizetype i = 0;
    for (; i + 4 <= name.size(); i += 4) {
        char16_t chunk[4];
        for (int k = 0; k < 4; ++k) {
            const char16_t u = name[i + k].unicode();
            chunk[k] = u < 0x80 ? u : folded(u);
        }
        quint64 word;
        std::memcpy(&word, chunk, sizeof word);
        hash = (hash ^ (word | lowerBits)) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    for (; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        hash = (hash ^ ((u < 0x80 ? u : folded(u)) | 0x20u)) * 0xC4CEB9FE1A85EC53ull;
    }
    hash ^= hash >> 33; // spread the high bits into the low ones the table uses
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash;
}

bool ComponentIndex::matches(const Entry &entry, QStringView name) const
{
    if (entry.length != static_cast<size_t>(name.size()))
        return false;
    const char16_t *key = m_names.data() + entry.offset;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u != key[i] && folded(u) != key[i])
            return false;
    }
    return true;
}

size_t ComponentIndex::slotOf(QStringView name, quint64 hash) const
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
