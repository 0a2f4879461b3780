// vakkenwerk.exe: the application initialised, its title set, the main window
// made (its creation event resets the board) and shown with the focus in the
// first cell, and the message loop run until the window is closed.
#include "app/win32/controlids.h"
#include "platform/win32/application.h"
#include "window/puzzle.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    win32::Application application(instance);
    application.SetControlIds(controlId);
    application.SetTitle(u"vakkenwerk");
    Thoofdblad hoofdblad;
    hoofdblad.Show();
    return application.Run();
}
