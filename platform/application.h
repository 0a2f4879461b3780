#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

// The application object: its title, letting pending window messages run, and
// the standard report of an error that no routine of the program handles.
class TApplication
{
public:
    // Shows one error to the user: a caption and a text.
    using Reporter = std::function<void(const QString &caption, const QString &text)>;

    // Initialises the application: gives every window the classic look of the
    // desktop the program was first made for (ClassicStyle: grey buttons,
    // sunken fields). Call once, after the QApplication exists.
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
    void HandleException(const std::exception &error);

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
    Reporter m_reporter;
};

// The program's one application object.
TApplication &Application();
