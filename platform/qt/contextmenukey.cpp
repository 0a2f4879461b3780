/*
 * Filters the whole application's events and turns a Shift+F10 press into a keyboard context menu
 * event, sent to the widget that was to get the key.
 */
#include "platform/qt/contextmenukey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ContextMenuKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must match exactly: Ctrl+Shift+F10 passes through untouched.
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isEnabled()) {
            // Where Qt puts the menu of the Menu key.
            const QPoint place = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, place, widget->mapToGlobal(place),
                                   key->modifiers());
            QCoreApplication::sendEvent(widget, &menu);
        }
        // Swallowed for a disabled widget too, so the widget itself never sees this key press.
        return true;
    }
};

} // namespace

void ContextMenuKey::install()
{
    // The initialiser runs on the first call only, so a later call adds no second filter.
    static ContextMenuKeyFilter *filter = [] {
        auto *installed = new ContextMenuKeyFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(installed);
        return installed;
    }();
    Q_UNUSED(filter);
}
