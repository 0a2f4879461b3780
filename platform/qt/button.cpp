#include "platform/qt/button.h"

#include "classlib/forms.h"
#include "platform/qt/application.h"
#include "platform/qt/qtypes.h"

#include <QKeyEvent>

QtButton::QtButton(QWidget *parent, String name) : QPushButton(parent), TButton(std::move(name))
{
    setObjectName(qString(Name()));
    // Return is the focused button's, not a default button's. Not
    // setAutoDefault(true), which would also make Return click: the style then
    // draws the button inset within its place, leaving room for a default
    // button's frame, and the class library's buttons fill their place. So
    // keyPressEvent clicks on Return and Enter itself.
    setAutoDefault(false);
    // Every way of clicking a button goes down first (pressed) and lets go
    // with the click (clicked): so Qt 6.4's QAbstractButton has click(),
    // animateClick() (and so an accessible "Press") and the mouse and keys.
    connect(this, &QAbstractButton::pressed, this,
            [this] { m_begunWhileHeld = RunHold::holding(); });
    connect(this, &QAbstractButton::clicked, this, &QtButton::carryOut);
}

void QtButton::carryOut()
{
    const bool held = m_begunWhileHeld || RunHold::holding();
    m_begunWhileHeld = false;
    if (!held && OnClick)
        qtApplication().guard([this] { OnClick(this); });
}

void QtButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
