#include "platform/qt/checkbox.h"

#include "platform/qt/checkboxpanel.h"

TCheckBox::TCheckBox(TCheckBoxPanel *panel, const QRect &place)
    : QObject(panel), m_panel(panel), m_place(place), m_index(panel->add(this))
{
}

void TCheckBox::changeChecked(bool checked)
{
    m_checked = checked;
    QAccessible::State changed;
    changed.checked = true;
    m_panel->changed(*this, changed);
    emit toggled(checked);
}

bool TCheckBox::isEnabled() const
{
    return m_enabled && m_panel->isEnabled();
}

void TCheckBox::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    QAccessible::State changed;
    changed.disabled = true;
    m_panel->changed(*this, changed);
}

void TCheckBox::setAccessibleName(const QString &name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    m_panel->nameChanged(*this);
}
