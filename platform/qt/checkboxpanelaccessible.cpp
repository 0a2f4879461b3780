/*
 * Ties the panel's list of check boxes to the tree a screen reader walks, a child's index being
 * its position in that list. Qt calls factory() to make the interfaces for both classes.
 */
#include "platform/qt/checkboxpanelaccessible.h"

#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxaccessible.h"
#include "platform/qt/checkboxpanel.h"

CheckBoxPanelAccessible::CheckBoxPanelAccessible(QtCheckBoxPanel *panel) : QAccessibleWidget(panel)
{
}

QtCheckBoxPanel *CheckBoxPanelAccessible::panel() const
{
    return static_cast<QtCheckBoxPanel *>(object());
}

QAccessibleInterface *CheckBoxPanelAccessible::child(int index) const
{
    // Tested here because at() indexes the vector unchecked.
    if (index < 0 || index >= panel()->count())
        return nullptr;
    return QAccessible::queryAccessibleInterface(panel()->at(index));
}

int CheckBoxPanelAccessible::childCount() const
{
    return static_cast<int>(panel()->count());
}

int CheckBoxPanelAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *box = child ? qobject_cast<const QtCheckBox *>(child->object()) : nullptr;
    // A check box on another panel has an index too, which would name the wrong child here.
    return box && box->panel() == panel() ? box->index() : -1;
}

QAccessibleInterface *CheckBoxPanelAccessible::childAt(int x, int y) const
{
    QtCheckBox *box = panel()->checkBoxAt(panel()->mapFromGlobal(QPoint(x, y)));
    return box ? QAccessible::queryAccessibleInterface(box) : nullptr;
}

QAccessibleInterface *CheckBoxPanelAccessible::factory(const QString &className, QObject *object)
{
    // Qt asks with the object's class name, then with its base classes' names, until a factory
    // answers.
    if (className == QLatin1String("QtCheckBox"))
        return new CheckBoxAccessible(static_cast<QtCheckBox *>(object));
    if (className == QLatin1String("QtCheckBoxPanel"))
        return new CheckBoxPanelAccessible(static_cast<QtCheckBoxPanel *>(object));
    return nullptr;
}
