#include "platform/componentindex.h"

namespace {

char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u;
    return c.toCaseFolded().unicode();
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && folded(a[i]) != folded(b[i]))
            return false;
    return true;
}

} // namespace

size_t ComponentIndex::hashOf(QStringView name)
{
    size_t hash = 14695981039346656037ull; // FNV-1a over the case-folded text
    for (const QChar c : name) {
        hash ^= folded(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

void ComponentIndex::add(QObject *component)
{
    if (2 * (m_count + 1) > static_cast<qsizetype>(m_slots.size()))
        grow();
    Entry entry{component->objectName(), hashOf(component->objectName()), component};
    const size_t mask = m_slots.size() - 1;
    for (size_t i = entry.hash & mask;; i = (i + 1) & mask) {
        Entry &slot = m_slots[i];
        if (!slot.component) {
            slot = std::move(entry);
            ++m_count;
            return;
        }
        if (slot.hash == entry.hash &&
            sameName(slot.name, entry.name)) {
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
        if (slot.hash == hash && sameName(name, slot.name))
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
