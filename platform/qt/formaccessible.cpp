/*
 * Has Qt's accessibility ask a factory for each object's interface, which answers only for
 * top-level QtForm widgets.
 */
#include "platform/qt/formaccessible.h"

#include <QWidget>

namespace {

QAccessibleInterface *formFactory(const QString &className, QObject *object)
{
    // Qt tries base class names too, so classes derived from QtForm also match; null passes to
    // other factories.
    if (className != QLatin1String("QtForm") || !object->isWidgetType())
        return nullptr;
    auto *form = static_cast<QWidget *>(object);
    return form->isWindow() ? new FormAccessible(form) : nullptr;
}

} // namespace

FormAccessible::FormAccessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) {}

void FormAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
