#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringView>

// Index of the controls that a window owns, by name, without regard to case.
// Kept up to date as the window creates its controls, so that a lookup is one
// hash probe rather than a walk over the window's children. The controls live
// exactly as long as the window that owns them and the index.
class ComponentIndex
{
public:
    // Adds a control under its objectName().
    void add(QObject *component);

    // The control of that name, compared without regard to case, or nullptr.
    QObject *find(QStringView name) const;

    qsizetype size() const { return m_byName.size(); }

private:
    QHash<QString, QObject *> m_byName; // keys case-folded
};
