#include "platform/qt/announcement.h"

#include "platform/qt/accessibleeventhold.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

QAccessibleInterface *notificationFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("Announcement") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
}

} // namespace

Announcement::Announcement(QWidget *window) : QWidget(window), m_text(new QLabel(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(notificationFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("announcement"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Above and left of the window's inside: never painted, never in view.
    setGeometry(-2, -2, 1, 1);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setGeometry(0, 0, 1, 1);
    hide();
}

QString Announcement::text() const
{
    return m_text->text();
}

void Announcement::forget()
{
    if (!window()->accessibleDescription().isEmpty())
        window()->setAccessibleDescription(QString());
}

void Announcement::say(const QString &text)
{
    // After what a run's hold sends on: the screen reader speaks it with the
    // states it keeps current.
    AccessibleEventHold::whenSentOn(this, [this, text] {
        // The window's description first: a screen reader that speaks a
        // changed description of the window it is in (Orca) has the
        // notification cut that short, rather than saying it again after it.
        window()->setAccessibleDescription(text);
        // A screen reader speaks a notification when it is shown, so the
        // same text twice is spoken twice.
        hide();
        m_text->setText(text);
        show();
    });
}
