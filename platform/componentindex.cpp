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

} // namespace

// Hashes four characters at a time. Setting bit 5 of every character maps an
// ASCII capital to its small letter; it also maps some other characters onto
// each other, which only makes their hashes equal, never their names. Other
// characters outside ASCII are folded first.
size_t ComponentIndex::hashOf(QStringView name)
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
    return static_cast<size_t>(hash);
}

bool ComponentIndex::matches(const Entry &entry, QStringView name)
{
    if (entry.folded.size() != name.size())
        return false;
    const auto *key = reinterpret_cast<const char16_t *>(entry.folded.utf16());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u != key[i] && folded(u) != key[i])
            return false;
    }
    return true;
}

void ComponentIndex::add(QObject *component)
{
    if (2 * (m_count + 1) > static_cast<qsizetype>(m_slots.size()))
        grow();
    QString key = component->objectName();
    for (QChar &c : key)
        c = QChar(folded(c.unicode()));
    Entry entry{key, hashOf(key), component};
    const size_t mask = m_slots.size() - 1;
    for (size_t i = entry.hash & mask;; i = (i + 1) & mask) {
        Entry &slot = m_slots[i];
        if (!slot.component) {
            slot = std::move(entry);
            ++m_count;
            return;
        }
        if (slot.hash == entry.hash && matches(slot, entry.folded)) {
            slot = std::move(entry); // a later control of the same name wins
            return;
        }
    }
}

QObject *ComponentIndex::find(QStringView name) const
{
    if (m_slots.empty())
        return nullptr;
    const size_t hash = hashOf(name);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Entry &slot = m_slots[i];
        if (!slot.component)
            return nullptr;
        if (slot.hash == hash && matches(slot, name))
            return slot.component;
    }
}

void ComponentIndex::grow()
{
    std::vector<Entry> old(std::max<size_t>(16, 2 * m_slots.size()));
    old.swap(m_slots);
    m_count = 0;
    for (Entry &entry : old) {
        if (!entry.component)
            continue;
        const size_t mask = m_slots.size() - 1;
        size_t i = entry.hash & mask;
        while (m_slots[i].component)
            i = (i + 1) & mask;
        m_slots[i] = std::move(entry);
        ++m_count;
    }
}
