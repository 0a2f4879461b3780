#pragma once

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

class Announcement;

// The application object: its title, letting pending window messages run, the
// standard report of an error that no routine of the program handles, and
// announcements for a screen reader.
class TApplication
{
public:
    // Shows one error to the user: a caption and a text.
    using Reporter = std::function<void(const QString &caption, const QString &text)>;

    // Initialises the application: gives every window the classic look of the
    // desktop the program was first made for (ClassicStyle: grey buttons,
    // sunken fields), and holds back accessibility updates while a RunHold
    // holds the application (AccessibleEventHold); presents each window to
    // screen readers as a frame with its title (FormAccessible); opens a
    // control's context menu on Shift+F10 too (ContextMenuKey); and follows
    // the desktop's accessibility status, whenever it changes
    // (DesktopAccessibility). Call once, after the QApplication exists.
    void Initialize();

    // Sets the title: the caption of error reports and the name the desktop
    // groups the program's windows under.
    void SetTitle(const QString &title);
    const QString &Title() const { return m_title; }

    // Handles the window messages queued so far (repainting included), then
    // returns.
    void ProcessMessages();

    // The standard report of an uncaught error: a message box with an error
    // icon and an OK button, captioned with the title, whose text is the
    // error's message with a full stop added.
    // `where`, if given, becomes the report's accessible description (a
    // screen reader may say it after the text), e.g. the control that holds
    // the bad input.
    void HandleException(const std::exception &error, const QString &where = {});

    // Says `text` to a screen reader, if one listens, as a notification of the
    // active window (or else of the first visible window); nothing is shown
    // and the focus stays where it is. The window keeps it as its accessible
    // description until the next announcement, so that a screen reader's
    // Where Am I says it again. See Announcement.
    void Announce(const QString &text);

    // Ends what the last announcement said: its window's description is
    // emptied (a new run begins, whose outcome is not known yet).
    void clearAnnouncement();

    // Replaces the way a report is shown (the default is a modal message box)
    // and returns the previous one. Lets tests and the batch companion observe
    // reports without a box blocking them.
    Reporter setReporter(Reporter reporter);

    // Runs an event handler so that no C++ exception leaves it: whatever it
    // raises goes to HandleException.
    template <class Handler> void guard(Handler &&handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception &error) {
            HandleException(error);
        } catch (...) {
            HandleException(std::runtime_error("Unknown error"));
        }
    }

private:
    QString m_title;
    QPointer<Announcement> m_announcement;
    Reporter m_reporter;
};

// The program's one application object.
TApplication &Application();
