#include "platform/qt/inputlock.h"

#include <QGuiApplication>
#include <QMouseEvent>

InputLock::InputLock() : m_pressedBefore(QGuiApplication::mouseButtons())
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputLock::~InputLock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputLock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // From here on a release of this button belongs to a dropped press.
        m_pressedBefore &= ~static_cast<QMouseEvent *>(event)->button();
        return true;
    case QEvent::MouseButtonRelease:
        // The window and then the control under the mouse see the release.
        return !(m_pressedBefore & static_cast<QMouseEvent *>(event)->button());
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
