#include "platform/win32/application.h"

#include "platform/win32/form.h"
#include "platform/win32/widestring.h"

namespace win32 {

Application::Application(HINSTANCE instance) : m_instance(instance) {}

Application::~Application() = default;

Application &application()
{
    return static_cast<Application &>(::Application());
}

int Application::ControlId(StringView name)
{
    if (m_controlIds) {
        if (const int id = m_controlIds(name))
            return id;
    }
    return m_nextControlId++;
}

bool Application::isInput(const MSG &message)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_UNICHAR:
    case WM_IME_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
        return true;
    default:
        // The window's frame (its close box, the scroll bars) and the system
        // keys (Alt+F4) stay: a close asked during a run is carried out at its
        // end.
        return false;
    }
}

void Application::dispatch(MSG &message)
{
    if (m_mainWindow && IsDialogMessageW(m_mainWindow, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int Application::Run()
{
    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        dispatch(message);
    }
    return int(message.wParam);
}

void Application::ProcessMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // For the message loop, once the routine has returned to it.
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (RunHold::holding() && isInput(message))
            continue;
        dispatch(message);
    }
}

void Application::HandleException(const std::exception &error, StringView /*where*/)
{
    const String text = ErrorReportText(error);
    HWND owner = m_mainWindow && IsWindowVisible(m_mainWindow) ? m_mainWindow : nullptr;
    MessageBoxW(owner, wide(text), wide(Title()), MB_OK | MB_ICONERROR);
}

std::unique_ptr<TFormPeer> Application::CreateFormPeer(TForm &form)
{
    return std::make_unique<Form>(form, *this);
}

void Application::formCreated(Form *form, HWND window)
{
    if (!m_mainForm) {
        m_mainForm = form;
        m_mainWindow = window;
    }
}

void Application::formDestroyed(Form *form)
{
    if (form == m_mainForm) {
        m_mainForm = nullptr;
        m_mainWindow = nullptr;
    }
}

void Application::BeginHold(RunHold::Announcing /*announcing*/) {}

void Application::EndHold(RunHold::Announcing /*announcing*/)
{
    // The run disabled the control that had the focus (the button that
    // started it), and Windows took the focus from it.
    if (m_mainForm)
        m_mainForm->restoreFocus();
}

} // namespace win32
