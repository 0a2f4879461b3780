#include "platform/qt/application.h"

#include "platform/qt/accessibleeventhold.h"
#include "platform/qt/announcement.h"
#include "platform/qt/classicstyle.h"
#include "platform/qt/contextmenukey.h"
#include "platform/qt/desktopaccessibility.h"
#include "platform/qt/exception.h"
#include "platform/qt/formaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>

namespace {

void showMessageBox(const QString &caption, const QString &text, const QString &where)
{
    // Over the window the user was working in, as the desktop centres a
    // program's message box.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setAccessibleDescription(where);
    box.exec();
}

// The window an announcement belongs to: the active one, else the first
// visible one.
QWidget *announcingWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return window;
    return nullptr;
}

QString messageOf(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

void TApplication::Initialize()
{
    QApplication::setStyle(new ClassicStyle);
    AccessibleEventHold::install();
    FormAccessible::install();
    ContextMenuKey::install();
    DesktopAccessibility::followDesktopStatus();
}

void TApplication::SetTitle(const QString &title)
{
    m_title = title;
    QCoreApplication::setApplicationName(title);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TApplication::HandleException(const std::exception &error, const QString &where)
{
    QString text = messageOf(error);
    if (!text.endsWith(u'.'))
        text += u'.';
    if (m_reporter)
        m_reporter(m_title, text);
    else
        showMessageBox(m_title, text, where);
}

void TApplication::Announce(const QString &text)
{
    if (!QAccessible::isActive())
        return; // nobody listens
    QWidget *window = announcingWindow();
    if (!window)
        return;
    if (!m_announcement || m_announcement->window() != window)
        m_announcement = new Announcement(window);
    m_announcement->say(text);
}

void TApplication::clearAnnouncement()
{
    if (m_announcement)
        m_announcement->forget();
}

TApplication::Reporter TApplication::setReporter(Reporter reporter)
{
    std::swap(m_reporter, reporter);
    return reporter;
}

TApplication &Application()
{
    static TApplication application;
    return application;
}
