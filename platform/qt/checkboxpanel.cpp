#include "platform/qt/checkboxpanel.h"

#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanelaccessible.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

QtCheckBoxPanel::QtCheckBoxPanel(QWidget *parent) : QWidget(parent)
{
    // The check boxes are its children, hundreds of them, and nothing here
    // (no layout, no child widget) acts on a child's coming or going: Qt
    // need not send an event for each.
    setAttribute(Qt::WA_NoChildEventsFromChildren);
    // Screen readers see the check boxes through the panel.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&CheckBoxPanelAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

int QtCheckBoxPanel::add(QtCheckBox *box)
{
    m_boxes.push_back(box);
    return static_cast<int>(m_boxes.size() - 1);
}

QtCheckBox *QtCheckBoxPanel::checkBoxAt(const QPoint &point) const
{
    for (QtCheckBox *box : m_boxes)
        if (box->geometry().contains(point))
            return box;
    return nullptr;
}

void QtCheckBoxPanel::changed(const QtCheckBox &box, QAccessible::State states)
{
    // update() itself does nothing while the panel is hidden or takes no
    // updates (wholly out of view).
    if (isShown(box.geometry()))
        update(box.geometry());
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(this, states);
    event.setChild(box.index());
    QAccessible::updateAccessibility(&event);
}

void QtCheckBoxPanel::nameChanged(const QtCheckBox &box)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(box.index());
    QAccessible::updateAccessibility(&event);
}

// As a check box widget paints itself (QCheckBox::paintEvent and its
// initStyleOption): the options that widget would give, at its place.
void QtCheckBoxPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // A check box of its own would be the styled object, and would have the
    // focus and the mouse over it only where it took input.
    option.styleObject = nullptr;
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QStyle::State panelState = option.state;
    const QPalette panelPalette = option.palette;
    QPalette disabledPalette = panelPalette;
    disabledPalette.setCurrentColorGroup(QPalette::Disabled);
    const QRegion &dirty = event->region();
    for (const QtCheckBox *box : m_boxes) {
        if (!dirty.intersects(box->geometry()))
            continue;
        option.rect = box->geometry();
        option.state = panelState | (box->isChecked() ? QStyle::State_On : QStyle::State_Off);
        if (box->isEnabled()) {
            option.palette = panelPalette;
        } else {
            option.state &= ~QStyle::State_Enabled;
            option.palette = disabledPalette;
        }
        style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    }
}
