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
        switch (size - i) {
        case 3:
            word |= static_cast<quint64>(chars[i + 2]) << 32;
            Q_FALLTHROUGH();
        case 2:
            word |= static_cast<quint64>(chars[i + 1]) << 16;
            Q_FALLTHROUGH();
        case 1:
            word |= chars[i];
            break;
        default:
            std::memcpy(&word, chars + i, sizeof word);
        }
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

inline bool ComponentIndex::matches(const Slot &slot, QStringView name) const
{
    const char16_t *stored = m_names.data() + slot.offset;
    if (stored[0] != name.size())
        return false;
    const char16_t *key = stored + 1;
    const auto *chars = reinterpret_cast<const char16_t *>(name.data());
    qsizetype i = 0;
    for (; i + 4 <= name.size(); i += 4) { // four characters asked as stored
        quint64 asked;
        quint64 stored;
        std::memcpy(&asked, chars + i, sizeof asked);
        std::memcpy(&stored, key + i, sizeof stored);
        if (asked != stored)
            break;
    }
    for (; i < name.size(); ++i)
        if (chars[i] != key[i] && folded(chars[i]) != key[i])
            return false;
    return true;
}

inline size_t ComponentIndex::slotOf(QStringView name, quint64 hash) const
{
    const size_t mask = m_slots.size() - 1;
    const auto tag = static_cast<quint32>(hash >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (!slot.component || (slot.tag == tag && matches(slot, name)))
            return i;
    }
}

void ComponentIndex::add(QObject *component)
{
    const QString name = component->objectName();
    // The length is stored in one character; no control has a longer name.
    Q_ASSERT(name.size() < 0x10000);
    if (2 * (m_count + 1) > static_cast<qsizetype>(m_slots.size()))
        grow();

    const quint64 hash = hashOf(name);
    Slot &slot = m_slots[slotOf(name, hash)];
    if (!slot.component) {
        slot.tag = static_cast<quint32>(hash >> 32);
        slot.offset = static_cast<quint32>(m_names.size());
        m_names.push_back(static_cast<char16_t>(name.size()));
        for (const QChar c : name)
            m_names.push_back(folded(c.unicode()));
        ++m_count;
    }
    slot.component = component;
}

QObject *ComponentIndex::find(QStringView name) const
{
    if (m_slots.empty())
        return nullptr;
    return m_slots[slotOf(name, hashOf(name))].component;
}

void ComponentIndex::grow()
{
    std::vector<Slot> old(std::max<size_t>(16, 2 * m_slots.size()));
    old.swap(m_slots);
    for (const Slot &slot : old) {
        if (!slot.component)
            continue;
        const QStringView name(m_names.data() + slot.offset + 1, m_names[slot.offset]);
        m_slots[slotOf(name, hashOf(name))] = slot;
    }
}
