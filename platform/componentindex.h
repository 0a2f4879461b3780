#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <vector>

// Index of the controls that a window owns, by name, without regard to case.
// Kept up to date as the window creates its controls, so that a lookup is one
// hash probe rather than a walk over the window's children, and a lookup takes
// a view of the name so that it allocates nothing. The controls live exactly as
// long as the window that owns them and the index.
class ComponentIndex
{
public:
    // Adds a control under its objectName().
    void add(QObject *component);

    // The control of that name, compared without regard to case, or nullptr.
    QObject *find(QStringView name) const;

    qsizetype size() const { return m_count; }

private:
    struct Entry
    {
        QString folded; // the name, case-folded
        size_t hash = 0;
        QObject *component = nullptr;
    };

    static size_t hashOf(QStringView name);
    static bool matches(const Entry &entry, QStringView name);
    void grow();

    std::vector<Entry> m_slots; // open addressing, linear probing; size a power of two
    qsizetype m_count = 0;
};
