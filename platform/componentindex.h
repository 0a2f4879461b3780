#pragma once

#include <QObject>
#include <QStringView>

#include <vector>

// Index of the controls that a window owns, by name, without regard to case.
// Kept up to date as the window creates its controls, so that a lookup is one
// hash probe rather than a walk over the window's children; it takes a view of
// the name and allocates nothing. The solver makes hundreds of thousands of
// lookups in one run, so the table is small and a probe touches two places:
// the slot, which holds the control itself, and the name it checks against.
// The controls live exactly as long as the window that owns them and the index.
class ComponentIndex
{
public:
    // Adds a control under its objectName(); a later control of the same name
    // takes the place of the earlier one.
    void add(QObject *component);

    // The control of that name, compared without regard to case, or nullptr.
    QObject *find(QStringView name) const;

    qsizetype size() const { return m_count; }

private:
    struct Slot
    {
        quint32 tag = 0;              // the upper half of the name's hash
        quint32 offset = 0;           // of the name's length, then its case-folded text, in m_names
        QObject *component = nullptr; // nullptr: the slot is free
    };

    static quint64 hashOf(QStringView name);
    bool matches(const Slot &slot, QStringView name) const;
    // The slot holding that name, or the free slot where it would go.
    size_t slotOf(QStringView name, quint64 hash) const;
    void grow();

    std::vector<Slot> m_slots; // open addressing, linear probing; a power of two
    std::vector<char16_t> m_names;
    qsizetype m_count = 0;
};
