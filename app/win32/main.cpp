// vakkenwerk.exe: the application initialised, its title set, the main window
// made (its creation event resets the board), a puzzle given on the command
// line typed into its cells, and the window shown with the focus in the first
// cell; then the message loop, until the window is closed.
#include "app/win32/commandline.h"
#include "app/win32/controlids.h"
#include "board/boardio.h"
#include "platform/win32/application.h"
#include "platform/win32/widestring.h"
#include "window/puzzle.h"

#include <shellapi.h>

namespace {

// The arguments after the program's name, as Windows splits its command line.
std::vector<String> arguments()
{
    int count = 0;
    wchar_t **words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<String> result;
    for (int i = 1; words && i < count; ++i)
        result.push_back(win32::fromWide(words[i]));
    LocalFree(words);
    return result;
}

// "vakkenwerk: SENTENCE." on the standard error, where the program has one
// (started from a console, or with its output redirected).
void say(const String &sentence)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    String line = u"vakkenwerk: " + sentence;
    if (line.back() != u'.')
        line += u'.';
    const std::string text = Utf8(line) + "\n";
    DWORD written = 0;
    WriteFile(error, text.data(), DWORD(text.size()), &written, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    win32::Application application(instance);
    application.SetControlIds(controlId);
    application.SetTitle(u"vakkenwerk");

    const commandline::Start start = commandline::read(arguments());
    for (const String &note : start.notes)
        say(note);
    if (!start.error.empty()) {
        say(start.error);
        application.HandleException(Exception(start.error));
        return 2;
    }

    Thoofdblad hoofdblad;
    if (start.givens)
        board::enterPuzzle(hoofdblad, *start.givens);
    hoofdblad.Show();
    return application.Run();
}
