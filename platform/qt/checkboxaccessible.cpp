/*
 * Answers a screen reader's questions about one check box by asking the QtCheckBox and its panel
 * afresh each time; no answer is kept here. Window, parent and screen position come from the
 * panel, since the check box has no widget of its own.
 */
#include "platform/qt/checkboxaccessible.h"

#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanel.h"

#include <QWidget>
#include <QWindow>

CheckBoxAccessible::CheckBoxAccessible(QtCheckBox *box) : QAccessibleObject(box) {}

QtCheckBox *CheckBoxAccessible::box() const
{
    return static_cast<QtCheckBox *>(object());
}

QWindow *CheckBoxAccessible::window() const
{
    const QWidget *window = box()->panel()->window();
    // Null until the top-level widget has its native window.
    return window->windowHandle();
}

QAccessibleInterface *CheckBoxAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(box()->panel());
}

QAccessibleInterface *CheckBoxAccessible::child(int /*index*/) const
{
    return nullptr;
}

int CheckBoxAccessible::indexOfChild(const QAccessibleInterface * /*child*/) const
{
    return -1;
}

QAccessibleInterface *CheckBoxAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QString CheckBoxAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? box()->accessibleName() : QString();
}

QRect CheckBoxAccessible::rect() const
{
    const QRect place = box()->geometry();
    // Only the corner needs mapping: a place at (10, 20) on a panel whose corner is at (100, 200)
    // on the screen starts at (110, 220).
    return QRect(box()->panel()->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::State CheckBoxAccessible::state() const
{
    // Asked through the interface (in practice by the platform's bridge,
    // answering a screen reader), the state is now a client's.
    box()->setKnownToClients();
    return stateOf(*box());
}

QAccessible::State CheckBoxAccessible::stateOf(const QtCheckBox &checkBox)
{
    const QtCheckBoxPanel *panel = checkBox.panel();
    QAccessible::State state;
    state.checkable = true;
    state.checked = checkBox.isChecked();
    state.disabled = !checkBox.isEnabled();
    state.invisible = !panel->isVisible();
    // A check box partly in view counts as on screen, as isShown() tests for overlap.
    state.offscreen = state.invisible || !panel->isShown(checkBox.geometry());
    return state;
}
