/*
 * Connects the class library's application object to Qt: start-up, the title, error reports,
 * spoken announcements and the hold of a run. Initialize comes first, since it hooks in the
 * accessibility parts that announcements and holds rely on. Errors go to a replaceable reporter or
 * else to a modal box, and BeginHold and EndHold work as a pair.
 */
#include "platform/qt/application.h"

#include "platform/qt/accessibleeventhold.h"
#include "platform/qt/announcement.h"
#include "platform/qt/classicstyle.h"
#include "platform/qt/contextmenukey.h"
#include "platform/qt/desktopaccessibility.h"
#include "platform/qt/form.h"
#include "platform/qt/formaccessible.h"
#include "platform/qt/inputlock.h"
#include "platform/qt/qtypes.h"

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
    // Set before exec, which returns only when the user has closed the box.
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

} // namespace

void QtApplication::Initialize()
{
    // The QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new ClassicStyle);
    AccessibleEventHold::install();
    FormAccessible::install();
    ContextMenuKey::install();
    DesktopAccessibility::followDesktopStatus();
}

QtApplication::QtApplication() = default;
QtApplication::~QtApplication() = default;

void QtApplication::SetTitle(StringView title)
{
    TApplication::SetTitle(title);
    QCoreApplication::setApplicationName(qString(Title()));
}

void QtApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void QtApplication::HandleException(const std::exception &error, StringView where)
{
    // Both texts are made before the choice, so a reporter gets the same words as the box; only
    // the box passes on where.
    const QString text = qString(ErrorReportText(error));
    const QString caption = qString(Title());
    if (m_reporter)
        m_reporter(caption, text);
    else
        showMessageBox(caption, text, qString(where));
}

bool QtApplication::ScreenReaderActive() const
{
    return QAccessible::isActive();
}

void QtApplication::Announce(StringView text)
{
    if (!QAccessible::isActive())
        return; // nobody listens
    QWidget *window = announcingWindow();
    if (!window)
        return;
    // The window owns its announcement, and the QPointer turns null when that window is destroyed.
    // An announcement in another window is not reused, since the text must come from the window
    // now chosen.
    if (!m_announcement || m_announcement->window() != window)
        m_announcement = new Announcement(window);
    m_announcement->say(qString(text));
}

void QtApplication::ClearAnnouncement()
{
    if (m_announcement)
        m_announcement->forget();
}

QtApplication::Reporter QtApplication::setReporter(Reporter reporter)
{
    // After the swap the parameter holds the previous reporter, which is empty if the message box
    // was in use.
    std::swap(m_reporter, reporter);
    return reporter;
}

std::unique_ptr<TFormPeer> QtApplication::CreateFormPeer(TForm &form)
{
    return std::make_unique<QtForm>(form);
}

void QtApplication::BeginHold(RunHold::Announcing /*announcing*/)
{
    m_inputLock = std::make_unique<InputLock>();
    AccessibleEventHold::begin();
}

void QtApplication::EndHold(RunHold::Announcing announcing)
{
    AccessibleEventHold::end(announcing == RunHold::Announcing::First
                                 ? AccessibleEventHold::Announcing::First
                                 : AccessibleEventHold::Announcing::AfterUpdates);
    // The input lock goes last, so clicks and keys are still dropped while the accessibility hold
    // ends.
    m_inputLock.reset();
}

QtApplication &qtApplication()
{
    static QtApplication application;
    return application;
}
