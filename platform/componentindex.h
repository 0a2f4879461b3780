#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <vector>

// Index of the controls that a window owns, by name, without regard to case.
// Kept up to date as the window creates its controls, so that a lookup is one
// hash probe rather than a walk over the window's children; it takes a view of
// the name and allocates nothing. The table is kept small and contiguous
// (slots of eight bytes, names back to back) because the solver makes
// hundreds of thousands of lookups in one run. The controls live exactly as
// long as the window that owns them and the index.
class ComponentIndex
{
public:
    // Adds a control under its objectName(); a later control of the same name
    // takes the place of the earlier one.
    void add(QObject *component);

    // The control of that name, compared without regard to case, or nullptr.
    QObject *find(QStringView name) const;

    qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }

private:
    struct Entry
    {
        QObject *component;
        quint32 offset; // of the case-folded name in m_names
        quint32 length;
    };

    static quint64 hashOf(QStringView name);
    bool matches(const Entry &entry, QStringView name) const;
    // The slot holding that name, or the empty slot where it would go.
    size_t slotOf(QStringView name, quint64 hash) const;
    void rebuildSlots(size_t count);

    // Each slot is 0 (empty) or the upper half of the name's hash with the
    // entry's index + 1 in the lower half.
    std::vector<quint64> m_slots;
    std::vector<Entry> m_entries;
    std::vector<char16_t> m_names;
};
