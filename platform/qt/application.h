#pragma once

#include "classlib/forms.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Announcement;
class InputLock;

// The application object on Qt: its title, letting pending window messages
// run, the standard report of an error that no routine of the program handles,
// announcements for a screen reader, and the windows' peers (QtForm).
class QtApplication : public TApplication
{
public:
    // Shows one error to the user: a caption and a text.
    using Reporter = std::function<void(const QString &caption, const QString &text)>;

    QtApplication();
    ~QtApplication() override;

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
    void SetTitle(StringView title) override;

    // Handles the window messages queued so far (repainting included), then
    // returns.
    void ProcessMessages() override;

    // The standard report of an uncaught error: a message box with an error
    // icon and an OK button, captioned with the title, whose text is the
    // error's message with a full stop added. `where`, if given, becomes the
    // report's accessible description (a screen reader may say it after the
    // text), e.g. the control that holds the bad input.
    void HandleException(const std::exception &error, StringView where = {}) override;

    // Whether Qt's accessibility is active: a screen reader (or another
    // client) listens.
    bool ScreenReaderActive() const override;

    // Says `text` to a screen reader, if one listens, as a notification of the
    // active window (or else of the first visible window); nothing is shown
    // and the focus stays where it is. The window keeps it as its accessible
    // description until the next announcement, so that a screen reader's
    // Where Am I says it again. See Announcement.
    void Announce(StringView text) override;
    void ClearAnnouncement() override;

    std::unique_ptr<TFormPeer> CreateFormPeer(TForm &form) override;

    // Replaces the way a report is shown (the default is a modal message box)
    // and returns the previous one. Lets tests and the batch companion observe
    // reports without a box blocking them.
    Reporter setReporter(Reporter reporter);

protected:
    // A run's hold: clicks and keys dropped (InputLock), accessibility
    // updates held back (AccessibleEventHold).
    void BeginHold(RunHold::Announcing announcing) override;
    void EndHold(RunHold::Announcing announcing) override;

private:
    QPointer<Announcement> m_announcement;
    Reporter m_reporter;
    std::unique_ptr<InputLock> m_inputLock;
};

// The program's one application object on Qt.
QtApplication &qtApplication();
