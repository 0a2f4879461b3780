#include "platform/componentindex.h"

void ComponentIndex::add(QObject *component)
{
    m_byName.insert(component->objectName().toCaseFolded(), component);
}

QObject *ComponentIndex::find(QStringView name) const
{
    return m_byName.value(name.toString().toCaseFolded(), nullptr);
}
