/*
 * A check box without a widget of its own: it keeps its state here and reports each change to the
 * panel it registered with.
 */
#include "platform/qt/checkbox.h"

#include "platform/qt/qtypes.h"

#include "platform/qt/checkboxpanel.h"

QtCheckBox::QtCheckBox(QtCheckBoxPanel *panel, const QRect &place, String name)
    : QObject(panel), TCheckBox(std::move(name)), m_panel(panel), m_place(place),
      m_index(panel->add(this))
{
    setObjectName(qString(Name()));
}

void QtCheckBox::CheckedChanged(bool checked)
{
    QAccessible::State changed;
    // This marks which state changed, not its new value, so it is true for clearing too.
    changed.checked = true;
    m_panel->changed(*this, changed);
    emit toggled(checked);
}

bool QtCheckBox::isEnabled() const
{
    return m_enabled && m_panel->isEnabled();
}

void QtCheckBox::setEnabled(bool enabled)
{
    // Compares the box's own flag, not isEnabled(), so a change made while the panel is disabled
    // is still kept.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    QAccessible::State changed;
    changed.disabled = true;
    m_panel->changed(*this, changed);
}

void QtCheckBox::setAccessibleName(const QString &name)
{
    if (name == m_accessibleName)
        return;
    m_accessibleName = name;
    m_panel->nameChanged(*this);
}

void QtCheckBox::SetAccessibleName(StringView name)
{
    setAccessibleName(qString(name));
}
