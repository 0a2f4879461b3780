#pragma once

#include "classlib/forms.h"

#include <windows.h>

#include <functional>

// The class library's application object on the Win32 API: the message loop,
// the messages let run in the middle of a routine (with the clicks and keys
// dropped while a RunHold holds), and the standard report of an error as a
// message box.
namespace win32 {

class Form;

class Application : public TApplication
{
public:
    explicit Application(HINSTANCE instance);
    ~Application() override;

    HINSTANCE Instance() const { return m_instance; }

    // The identifier a control gets (GetDlgCtrlID) from its name; by default
    // they are numbered from 100 up in the order made.
    void SetControlIds(std::function<int(StringView name)> ids) { m_controlIds = std::move(ids); }
    int ControlId(StringView name);

    // Runs the message loop until the main window is closed; gives the
    // status its end asked for.
    int Run();

    void ProcessMessages() override;
    void HandleException(const std::exception &error, StringView where = {}) override;
    std::unique_ptr<TFormPeer> CreateFormPeer(TForm &form) override;

    // The window that the error report belongs to, and that takes the
    // keyboard's dialog keys (Tab, Shift+Tab): the first window made.
    HWND MainWindow() const { return m_mainWindow; }

    // Where a Form tells that its window comes and goes.
    void formCreated(Form *form, HWND window);
    void formDestroyed(Form *form);

    // Whether a message is a click or a key, which a RunHold drops.
    static bool isInput(const MSG &message);

protected:
    void BeginHold(RunHold::Announcing announcing) override;
    void EndHold(RunHold::Announcing announcing) override;

private:
    void dispatch(MSG &message);

    HINSTANCE m_instance;
    std::function<int(StringView name)> m_controlIds;
    int m_nextControlId = 100;
    Form *m_mainForm = nullptr;
    HWND m_mainWindow = nullptr;
};

// The application object, as the platform's own code reaches it.
Application &application();

} // namespace win32
