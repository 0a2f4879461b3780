// vakkenwerk-drive: starts vakkenwerk.exe, finds its window and drives it the
// way Windows lets one program drive another, with window messages: characters
// typed into the cells, pastes, button clicks, scrolling. It reads the controls
// back (their text, check state, place, enabled state, styles) and checks the
// window against its layout, the key filter, the runs of the test boards, the
// error report and the reset, and the executable's version record and icon.
//
//   vakkenwerk-drive [--pause-file PATH] PROGRAM.exe DATA_DIR
//
// DATA_DIR holds the tests' boards (worked-example.txt, qqwing.csv).
// --pause-file PATH: after the worked example's run, writes PATH and waits
// (at most a minute) until PATH.done exists, so that a screenshot can be taken.
//
// One line a failed check ("FAIL case: what"), a summary at the end; the exit
// status is 0 when every check passed.
#include "cases.h"
#include "window/icon.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- Checks -----------------------------------------------------------------

// How long the driver waits for the program: for a start, a run, a window to
// appear or go. Generous, for a 32-bit program under emulation on a loaded
// machine, where a start alone takes some 40 s; a program that answers waits
// for none of it.
constexpr DWORD patience = 300000;

int checks = 0;
int failures = 0;
std::string currentCase;

std::string narrow(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

// The class library's text as a wide string: the same UTF-16 on Windows.
std::wstring wide(const char16_t *text)
{
    return std::wstring(reinterpret_cast<const wchar_t *>(text));
}

std::wstring widen(const std::string &text)
{
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

bool check(bool ok, const std::string &what)
{
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAIL %s: %s\n", currentCase.c_str(), what.c_str());
        std::fflush(stdout);
    }
    return ok;
}

template <typename T> std::string str(const T &value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// "expected X, got Y" for a failed equality.
template <typename T> bool checkEqual(const T &got, const T &expected, const std::string &what)
{
    return check(got == expected, what + ": expected " + str(expected) + ", got " + str(got));
}

bool checkText(const std::wstring &got, const std::wstring &expected, const std::string &what)
{
    return check(got == expected,
                 what + ": expected \"" + narrow(expected) + "\", got \"" + narrow(got) + "\"");
}

// Waits until `done` holds, at most `milliseconds`; true when it did.
bool waitFor(const std::function<bool()> &done, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!done()) {
        if (GetTickCount64() > end)
            return false;
        Sleep(20);
    }
    return true;
}

// --- The program under test ---------------------------------------------------

// Cell n (1..81), done flag n (1..81), candidate P*100+Q: their control IDs.
int cellId(int n)
{
    return 1000 + n;
}
int doneFlagId(int n)
{
    return 10000 + n;
}
int candidateId(int p, int q)
{
    return 10000 + p * 100 + q;
}
constexpr int startId = 101, stopId = 102, resetId = 103, labelId = 104;

// The candidate of cell n (1..81) for digit d (1..9).
int candidateOf(int n, int d)
{
    const int row = (n - 1) / 9, column = (n - 1) % 9;
    return candidateId(3 * row + (d - 1) / 3 + 1, 3 * column + (d - 1) % 3 + 1);
}

class Program
{
public:
    // Starts `exe` with `arguments` and waits for its window.
    bool start(const std::wstring &exe, const std::wstring &arguments = {})
    {
        std::wstring commandLine = L"\"" + exe + L"\"";
        if (!arguments.empty())
            commandLine += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process_))
            return check(false, "cannot start " + narrow(exe) + ": error " + str(GetLastError()));
        WaitForInputIdle(process_.hProcess, patience);
        waitFor(
            [this] {
                window_ = nullptr;
                EnumWindows(&Program::findWindow, reinterpret_cast<LPARAM>(this));
                return window_ != nullptr;
            },
            patience);
        if (!check(window_ != nullptr, "no window of class Thoofdblad, caption \"Vakkenwerk\""))
            return false;
        controls_.clear();
        EnumChildWindows(window_, &Program::collect, reinterpret_cast<LPARAM>(this));
        return true;
    }

    // Clicks "Stoppen" and waits for the program to end; its exit status.
    DWORD stop()
    {
        if (!process_.hProcess)
            return 1;
        PostMessageW(control(stopId), BM_CLICK, 0, 0);
        DWORD status = STILL_ACTIVE;
        if (WaitForSingleObject(process_.hProcess, patience) == WAIT_OBJECT_0)
            GetExitCodeProcess(process_.hProcess, &status);
        else
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = {};
        return status;
    }

    ~Program()
    {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
    }

    HWND window() const { return window_; }
    DWORD processId() const { return process_.dwProcessId; }
    DWORD threadId() const { return process_.dwThreadId; }
    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    size_t controlCount() const { return controls_.size(); }

    HWND control(int id) const
    {
        const auto found = controls_.find(id);
        return found == controls_.end() ? nullptr : found->second;
    }

    // A message sent and answered (a run's click included).
    LRESULT send(HWND to, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(to, message, wParam, lParam, SMTO_NORMAL, patience, &result))
            check(false, "message " + str(message) + " not answered");
        return static_cast<LRESULT>(result);
    }

    std::wstring text(HWND control) const
    {
        wchar_t buffer[512] = {};
        const LRESULT length = send(control, WM_GETTEXT, sizeof buffer / sizeof *buffer,
                                    reinterpret_cast<LPARAM>(buffer));
        return std::wstring(buffer, static_cast<size_t>(length));
    }
    std::wstring cell(int n) const { return text(control(cellId(n))); }
    bool checked(int id) const { return send(control(id), BM_GETCHECK) == BST_CHECKED; }

    // The 81 cells as a puzzle line, "." for an empty cell and "?" for any
    // text that is no digit.
    std::string cells() const
    {
        std::string line;
        for (int n = 1; n <= 81; ++n) {
            const std::wstring t = cell(n);
            line += t.empty()                                       ? '.'
                    : t.size() == 1 && t[0] >= L'1' && t[0] <= L'9' ? char(t[0])
                                                                    : '?';
        }
        return line;
    }

    void type(int n, wchar_t character) const { send(control(cellId(n)), WM_CHAR, character, 1); }

    // Types a puzzle line's givens into the cells, as the keyboard would.
    void enter(const std::string &puzzle) const
    {
        for (int n = 1; n <= 81; ++n)
            if (puzzle[n - 1] >= '1' && puzzle[n - 1] <= '9')
                type(n, static_cast<wchar_t>(puzzle[n - 1]));
    }

    void click(int id) const { send(control(id), BM_CLICK); }

    // Waits until the program has handled everything sent or posted to it
    // before, a run included.
    void settle() const
    {
        waitFor([this] { return IsWindowEnabled(control(startId)) != FALSE; }, patience);
        send(window_, WM_NULL);
        // The run's inputs are back before its last look at pending messages,
        // which still holds the window (and drops a click sent meanwhile); a
        // moment later its handler has returned.
        Sleep(300);
        send(window_, WM_NULL);
    }

private:
    static BOOL CALLBACK findWindow(HWND window, LPARAM self)
    {
        auto *program = reinterpret_cast<Program *>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t type[64] = {}, caption[64] = {};
        GetClassNameW(window, type, 64);
        GetWindowTextW(window, caption, 64);
        if (process == program->process_.dwProcessId && std::wstring(type) == L"Thoofdblad" &&
            std::wstring(caption) == L"Vakkenwerk") {
            program->window_ = window;
            return FALSE;
        }
        return TRUE;
    }

    static BOOL CALLBACK collect(HWND control, LPARAM self)
    {
        const int id = GetDlgCtrlID(control);
        if (id != 0)
            reinterpret_cast<Program *>(self)->controls_.emplace(id, control);
        return TRUE;
    }

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    std::map<int, HWND> controls_;
};

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A control's place and size relative to the window's scrolled content: its
// parent's client area.
RECT placeInContent(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

std::string rectText(const RECT &r)
{
    return str(r.left) + "," + str(r.top) + " " + str(r.right - r.left) + "x" +
           str(r.bottom - r.top);
}

// --- The board's expected states ------------------------------------------------

std::map<std::string, std::string> readWorkedExample(const std::string &dataDir)
{
    std::map<std::string, std::string> lines;
    std::ifstream file(dataDir + "/worked-example.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, cells;
        fields >> name >> cells;
        lines[name] = cells;
    }
    return lines;
}

struct Board
{
    std::string name, puzzle, solution;
    bool solvedBySingles;
};

// tests/data/qqwing.csv: difficulty, puzzle, solution. The singles solve the
// simple and easy ones; of the others, every digit the run writes is the
// solution's.
std::vector<Board> readQqwing(const std::string &dataDir)
{
    std::vector<Board> boards;
    std::ifstream file(dataDir + "/qqwing.csv");
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string difficulty, puzzle, solution;
        std::getline(fields, difficulty, ',');
        std::getline(fields, puzzle, ',');
        std::getline(fields, solution, ',');
        if (puzzle.size() == 81 && solution.size() == 81)
            boards.push_back({"qqwing " + str(++number) + " " + difficulty, puzzle, solution,
                              difficulty == "simple" || difficulty == "easy"});
    }
    return boards;
}

// The state after a run of `board`, checked cell by cell: givens kept, every
// written digit the solution's, a filled cell done with its block narrowed to
// its digit, an open cell not done and its solution's digit still a candidate.
void checkRunResult(const Program &program, const Board &board)
{
    const std::string cells = program.cells();
    if (board.solvedBySingles)
        checkEqual(cells, board.solution, "cells after the run");
    for (int n = 1; n <= 81; ++n) {
        const char given = board.puzzle[n - 1], got = cells[n - 1];
        const std::string where = "cell " + str(n);
        if (given >= '1' && given <= '9' && !check(got == given, where + " lost its given"))
            continue;
        if (got == '.') {
            check(!program.checked(doneFlagId(n)), where + " is open but its done flag is set");
            check(program.checked(candidateOf(n, board.solution[n - 1] - '0')),
                  where + " is open but its solution's digit is no candidate");
            continue;
        }
        if (!check(got == board.solution[n - 1], where + " holds " + std::string(1, got) +
                                                     ", the solution " + board.solution[n - 1]))
            continue;
        check(program.checked(doneFlagId(n)), where + " is filled but its done flag is clear");
        for (int d = 1; d <= 9; ++d)
            if (program.checked(candidateOf(n, d)) != (d == got - '0'))
                check(false, where + " holds " + std::string(1, got) + " but candidate " + str(d) +
                                 " is " + (d == got - '0' ? "clear" : "set"));
    }
}

// The reset's board: cells empty and enabled, done flags clear, candidates set.
void checkClean(const Program &program)
{
    checkEqual(program.cells(), std::string(81, '.'), "cells");
    int enabled = 0, done = 0, candidates = 0;
    for (int n = 1; n <= 81; ++n) {
        enabled += IsWindowEnabled(program.control(cellId(n))) ? 1 : 0;
        done += program.checked(doneFlagId(n)) ? 1 : 0;
    }
    for (int p = 1; p <= 27; ++p)
        for (int q = 1; q <= 27; ++q)
            candidates += program.checked(candidateId(p, q)) ? 1 : 0;
    checkEqual(enabled, 81, "enabled cells");
    checkEqual(done, 0, "done flags set");
    checkEqual(candidates, 729, "candidates set");
}

// --- The cases ---------------------------------------------------------------

void checkWindow(const Program &program)
{
    currentCase = "window";
    HWND window = program.window();
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    checkEqual(str(frame.left) + "," + str(frame.top), std::string("189,113"), "window's place");
    checkEqual(str(client.right) + "x" + str(client.bottom), std::string("294x351"), "client area");
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    check(style & WS_SYSMENU, "no system menu");
    check(style & WS_MINIMIZEBOX, "no minimise box");
    check(!(style & WS_MAXIMIZEBOX), "a maximise box");
    check(!(style & WS_THICKFRAME), "a resizable border");

    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(program.threadId(), &thread);
    check(thread.hwndFocus == program.control(cellId(1)), "the focus is not in Edit1");
}

struct Expected
{
    std::string name;
    int id;
    const wchar_t *kind;
    RECT place;
    std::wstring text;
    bool enabled;
};

std::vector<Expected> layout()
{
    std::vector<Expected> controls;
    for (int n = 1; n <= 81; ++n) {
        const int r = (n - 1) / 9, c = (n - 1) % 9;
        const int x = 8 + 32 * c, y = 24 + 32 * r;
        controls.push_back(
            {"Edit" + str(n), cellId(n), L"Edit", {x, y, x + 25, y + 28}, L"", true});
        const int fx = 72 + 16 * c + 8 * (c / 3), fy = 360 + 16 * r + 8 * (r / 3);
        controls.push_back({"CheckBox" + str(n),
                            doneFlagId(n),
                            L"Button",
                            {fx, fy, fx + 17, fy + 17},
                            L"",
                            false});
    }
    for (int p = 1; p <= 27; ++p)
        for (int q = 1; q <= 27; ++q) {
            const int x = 304 + 16 * (q - 1) + 8 * ((q - 1) / 3);
            const int y = 24 + 16 * (p - 1) + 8 * ((p - 1) / 3);
            controls.push_back({"CheckBox" + str(p * 100 + q),
                                candidateId(p, q),
                                L"Button",
                                {x, y, x + 17, y + 17},
                                L"",
                                false});
        }
    controls.push_back({"startknop", startId, L"Button", {16, 320, 91, 345}, L"starten", true});
    controls.push_back({"stopknop", stopId, L"Button", {112, 320, 187, 345}, L"Stoppen", true});
    controls.push_back({"opnieuwknop", resetId, L"Button", {208, 320, 283, 345}, L"opnieuw", true});
    controls.push_back({"emailadres", labelId, L"Static", {48, 8, 221, 21}, L"", true});
    return controls;
}

void checkControls(const Program &program)
{
    currentCase = "controls";
    for (const Expected &e : layout()) {
        HWND control = program.control(e.id);
        if (!check(control != nullptr, e.name + " (ID " + str(e.id) + ") not found"))
            continue;
        checkText(className(control), e.kind, e.name + "'s class");
        checkEqual(rectText(placeInContent(control)), rectText(e.place), e.name + "'s place");
        if (!e.text.empty())
            checkText(program.text(control), e.text, e.name + "'s caption");
        if (e.id != labelId)
            check((IsWindowEnabled(control) != FALSE) == e.enabled,
                  e.name + (e.enabled ? " is disabled" : " is enabled"));
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        if (e.kind == std::wstring(L"Button") && e.id > 10000)
            checkEqual(style & BS_TYPEMASK, LONG(BS_CHECKBOX), e.name + "'s button style");
        if (e.id > 1000 && e.id <= 1081)
            checkEqual(program.send(control, EM_GETLIMITTEXT), LRESULT(1),
                       e.name + "'s limit of characters");
    }
    check(!program.text(program.control(labelId)).empty(), "emailadres shows no address");
    checkClean(program);
}

// The cells' colours on the screen: green for the boxes at the corners and the
// centre, the window colour for the others.
void checkColours(const Program &program)
{
    currentCase = "colours";
    HDC screen = GetDC(nullptr);
    for (int n : {1, 4, 7, 31, 41, 51, 61, 64, 81}) {
        RECT place;
        GetWindowRect(program.control(cellId(n)), &place);
        const COLORREF pixel = GetPixel(screen, place.right - 4, place.bottom - 4);
        const int box = ((n - 1) / 27) * 3 + ((n - 1) % 9) / 3;
        const bool green = box % 2 == 0;
        const COLORREF expected = green ? RGB(192, 220, 192) : GetSysColor(COLOR_WINDOW);
        check(pixel == expected, "Edit" + str(n) + "'s colour: expected " +
                                     (green ? "192,220,192" : "the window colour") + ", got " +
                                     str(int(GetRValue(pixel))) + "," + str(int(GetGValue(pixel))) +
                                     "," + str(int(GetBValue(pixel))));
    }
    ReleaseDC(nullptr, screen);
}

// Scrolled to its far right and bottom, the content's last candidate and last
// done flag meet the client area's edges; scrolled back, Edit1 is at its place.
void checkScrolling(const Program &program)
{
    currentCase = "scrolling";
    HWND window = program.window();
    RECT client;
    GetClientRect(window, &client);
    const auto inClient = [window](HWND control) {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&rect), 2);
        return rect;
    };
    program.send(window, WM_HSCROLL, SB_RIGHT);
    program.send(window, WM_VSCROLL, SB_BOTTOM);
    checkEqual(inClient(program.control(candidateId(27, 27))).right, client.right,
               "the far right after scrolling right (content 801 wide)");
    checkEqual(inClient(program.control(doneFlagId(81))).bottom, client.bottom,
               "the bottom after scrolling down (content 521 high)");
    checkEqual(placeInContent(program.control(candidateId(27, 27))).right, LONG(801),
               "the content's width");
    program.send(window, WM_HSCROLL, SB_LEFT);
    program.send(window, WM_VSCROLL, SB_TOP);
    checkEqual(rectText(inClient(program.control(cellId(1)))), std::string("8,24 25x28"),
               "Edit1 in the client area scrolled back");
}

// Characters typed into an empty cell: what it shows afterwards.
void checkKeyFilter(const Program &program)
{
    currentCase = "key filter";
    struct Key
    {
        wchar_t character;
        const wchar_t *shows;
        const char *name;
    };
    const std::vector<Key> keys = {
        {L'1', L"1", "1"}, {L'5', L"5", "5"},   {L'9', L"9", "9"},           {L'0', L"", "0"},
        {L'a', L"", "a"},  {L'Z', L"", "Z"},    {L' ', L"", "space"},        {L'.', L"", "."},
        {L'-', L"", "-"},  {22, L"", "Ctrl+V"}, {L'\x00e9', L"", "e acute"}, {L'\r', L"", "Return"},
    };
    for (const Key &key : keys) {
        program.type(5, key.character);
        checkText(program.cell(5), key.shows, std::string("typed ") + key.name);
        program.type(5, 8);
        checkText(program.cell(5), L"", std::string("backspace after ") + key.name);
    }
    program.type(5, L'7');
    program.type(5, L'8');
    checkText(program.cell(5), L"7", "a second digit into a full cell");
    program.type(5, 8);
    // The table every platform's window runs (tests/cases.h).
    for (const cases::Key &key : cases::keyFilter) {
        for (const char16_t *c = key.start; *c; ++c)
            program.type(5, wchar_t(*c));
        program.type(5, wchar_t(key.key));
        checkText(program.cell(5), wide(key.result), std::string("shared table: ") + key.name);
        for (int erased = 0; erased < 3 && !program.cell(5).empty(); ++erased)
            program.type(5, 8);
    }
}

bool setClipboard(const std::wstring &text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto *data = static_cast<wchar_t *>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, data);
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set;
}

void paste(const Program &program, int n, const std::wstring &text)
{
    check(setClipboard(text), "cannot set the clipboard");
    program.send(program.control(cellId(n)), WM_PASTE);
}

// Text pasted into an empty cell: one whole character of it, never half of
// one.
void checkPaste(const Program &program)
{
    currentCase = "paste";
    struct Paste
    {
        std::wstring text, keeps;
        const char *name;
    };
    const std::vector<Paste> pastes = {
        {L"7", L"7", "a digit"},
        {L"x", L"x", "a letter"},
        {L"42", L"4", "two digits"},
        {L"\xD83D\xDE00", L"\xD83D\xDE00", "an emoji (a surrogate pair)"},
        {L"\xD83D\xDE00x", L"\xD83D\xDE00", "an emoji before a letter"},
        {L"e\x0301", L"e\x0301", "a letter with a combining accent"},
        {L"5\x200D", L"5", "a digit and a joiner"},
    };
    for (const Paste &p : pastes) {
        paste(program, 6, p.text);
        checkText(program.cell(6), p.keeps, std::string("pasted ") + p.name);
        program.send(program.control(cellId(6)), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    }
    program.type(6, L'3');
    paste(program, 6, L"8");
    checkText(program.cell(6), L"3", "pasted into a full cell with nothing selected");
    program.type(6, 8);
}

// Writes `pauseFile` and waits (a minute at most) for `pauseFile`.done: the
// screenshot's moment.
void pauseForScreenshot(const std::wstring &pauseFile)
{
    if (pauseFile.empty())
        return;
    {
        std::ofstream ready(pauseFile.c_str());
        ready << "ready\n";
    }
    const std::wstring done = pauseFile + L".done";
    waitFor([&done] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000);
}

void checkWorkedExample(const Program &program, const std::map<std::string, std::string> &example,
                        const std::wstring &pauseFile)
{
    currentCase = "worked example";
    const Board board{"worked example", example.at("puzzle"), example.at("solution"), true};
    program.enter(board.puzzle);
    checkEqual(program.cells(), board.puzzle, "cells typed");
    program.click(startId);
    program.settle();
    checkRunResult(program, board);
    check(IsWindowEnabled(program.control(startId)) && IsWindowEnabled(program.control(cellId(1))),
          "inputs not enabled after the run");
    pauseForScreenshot(pauseFile);
    // A second run changes nothing.
    const std::string cells = program.cells();
    program.click(startId);
    checkEqual(program.cells(), cells, "cells after a second run");

    currentCase = "reset";
    program.click(resetId);
    checkClean(program);
}

void checkBoards(const Program &program, const std::vector<Board> &boards)
{
    for (const Board &board : boards) {
        currentCase = board.name;
        program.click(resetId);
        program.enter(board.puzzle);
        program.click(startId);
        checkRunResult(program, board);
    }
    program.click(resetId);
}

// Clicks that arrive while a run holds the window are dropped: a reset clicked
// during the run leaves the run's result standing.
void checkClickDuringRun(const Program &program, const std::map<std::string, std::string> &example)
{
    currentCase = "click during a run";
    program.click(resetId);
    program.enter(example.at("puzzle"));
    PostMessageW(program.control(startId), BM_CLICK, 0, 0);
    PostMessageW(program.control(resetId), BM_CLICK, 0, 0);
    PostMessageW(program.control(startId), BM_CLICK, 0, 0);
    // The run has been once its last cell is filled; a slow program may not
    // have begun it yet when the clicks are posted.
    waitFor([&program] { return !program.cell(81).empty(); }, patience);
    program.settle();
    checkEqual(program.cells(), example.at("solution"), "cells after the run");
    program.click(resetId);
}

struct Box
{
    HWND dialog = nullptr;
    DWORD process = 0;
};

BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    auto *box = reinterpret_cast<Box *>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == box->process && className(window) == L"#32770" && IsWindowVisible(window)) {
        box->dialog = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK addChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
    return TRUE;
}

std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(parent, addChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A pasted non-digit makes the next run report the conversion error; after the
// report the inputs are back and the bad cell is not marked done.
void checkErrorReport(const Program &program, const std::wstring &pasted,
                      const std::wstring &report)
{
    currentCase = "error report";
    program.click(resetId);
    program.type(1, L'5');
    paste(program, 3, pasted);
    if (!checkText(program.cell(3), pasted, "the pasted text"))
        return;
    PostMessageW(program.control(startId), BM_CLICK, 0, 0);
    Box box;
    box.process = program.processId();
    waitFor(
        [&box] {
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
            return box.dialog != nullptr;
        },
        patience);
    if (!check(box.dialog != nullptr, "no message box"))
        return;
    wchar_t caption[64] = {};
    GetWindowTextW(box.dialog, caption, 64);
    checkText(caption, L"vakkenwerk", "the box's caption");
    std::wstring message;
    HWND ok = nullptr;
    bool icon = false;
    for (HWND child : children(box.dialog)) {
        const std::wstring kind = className(child);
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        if (kind == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = true;
        else if (kind == L"Static" && text[0])
            message = text;
        else if (kind == L"Button" && GetDlgCtrlID(child) == IDOK)
            ok = child;
    }
    checkText(message, report, "the box's message");
    check(icon, "the box shows no icon");
    if (check(ok != nullptr, "the box has no OK button")) {
        checkText(program.text(ok), L"OK", "the box's button");
        PostMessageW(ok, BM_CLICK, 0, 0);
    }
    check(waitFor([&box] { return !IsWindow(box.dialog); }, patience), "the box stays open");
    program.settle();
    int enabled = 0;
    for (int n = 1; n <= 81; ++n)
        enabled += IsWindowEnabled(program.control(cellId(n))) ? 1 : 0;
    checkEqual(enabled, 81, "cells enabled after the report");
    for (int id : {startId, stopId, resetId})
        check(IsWindowEnabled(program.control(id)),
              "button " + str(id) + " disabled after the report");
    check(program.checked(doneFlagId(1)), "the good cell's done flag is clear");
    check(!program.checked(doneFlagId(3)), "the bad cell's done flag is set");
    checkText(program.cell(3), pasted, "the bad cell's text");
    program.click(resetId);
}

// --- The executable's file ----------------------------------------------------

void checkVersionRecord(const std::wstring &exe)
{
    currentCase = "version record";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    if (!check(size > 0, "no version record"))
        return;
    std::vector<char> record(size);
    if (!check(GetFileVersionInfoW(exe.c_str(), 0, size, record.data()), "unreadable record"))
        return;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (check(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) &&
                  fixed,
              "no fixed version")) {
        const auto version = [](DWORD high, DWORD low) {
            return str(HIWORD(high)) + "." + str(LOWORD(high)) + "." + str(HIWORD(low)) + "." +
                   str(LOWORD(low));
        };
        checkEqual(version(fixed->dwFileVersionMS, fixed->dwFileVersionLS), std::string("1.1.1.1"),
                   "file version");
        checkEqual(version(fixed->dwProductVersionMS, fixed->dwProductVersionLS),
                   std::string("1.0.0.0"), "product version");
    }
    WORD *translation = nullptr;
    if (check(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void **>(&translation), &length) &&
                  length >= 4,
              "no translation")) {
        checkEqual(int(translation[0]), 0x0413, "language");
        wchar_t path[128];
        for (const auto &[name, expected] :
             {std::pair<const wchar_t *, const wchar_t *>{L"ProductVersion", L"1.0.0.0"},
              {L"FileVersion", L"1.1.1.1"}}) {
            swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1],
                     name);
            wchar_t *value = nullptr;
            UINT chars = 0;
            if (check(VerQueryValueW(record.data(), path, reinterpret_cast<void **>(&value),
                                     &chars) &&
                          value,
                      "no " + narrow(name) + " string"))
                checkText(value, expected, narrow(name) + " string");
        }
    }
}

// The file's icon at 32 x 32: the core's icon, fully opaque, white, with black
// lines at x = 1, 11, 21, 31 and y = 0, 11, 21, 31; the column x = 0 stays
// white.
void checkIcon(const std::wstring &exe)
{
    currentCase = "icon";
    HICON icon = nullptr;
    if (!check(ExtractIconExW(exe.c_str(), 0, &icon, nullptr, 1) == 1 && icon,
               "no icon in the file"))
        return;
    ICONINFO info{};
    GetIconInfo(icon, &info);
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    if (check(bitmap.bmWidth == 32 && bitmap.bmHeight == 32,
              "icon size " + str(bitmap.bmWidth) + "x" + str(bitmap.bmHeight))) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = 32;
        format.bmiHeader.biHeight = -32;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> color(32 * 32), mask(32 * 32);
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, info.hbmColor, 0, 32, color.data(), &format, DIB_RGB_COLORS);
        GetDIBits(dc, info.hbmMask, 0, 32, mask.data(), &format, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        // The pixels against the core's icon, which the window shows too, and
        // against the grid as the layout describes it.
        const TIcon core = vakkenwerkIcon();
        check(core.Width == 32 && core.Height == 32 && core.Pixels.size() == 32 * 32,
              "the core's icon is not 32 x 32");
        int unlikeCore = 0, unlikeGrid = 0;
        std::string firstUnlikeCore, firstUnlikeGrid;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const size_t i = static_cast<size_t>(y * 32 + x);
                // A 32-bit icon's own alpha, or a mask's (0 opaque) where its
                // alpha is all 0.
                const DWORD alpha = color[i] >> 24;
                const bool opaque = (mask[i] & 0xFFFFFF) == 0 && (alpha == 0xFF || alpha == 0);
                const std::uint32_t pixel = (color[i] & 0xFFFFFF) | (opaque ? 0xFF000000u : 0u);
                const std::string where = "pixel " + str(x) + "," + str(y);
                if (i < core.Pixels.size() && pixel != core.Pixels[i] && unlikeCore++ == 0)
                    firstUnlikeCore = where;
                const bool black = x != 0 && (x == 1 || x == 11 || x == 21 || x == 31 || y == 0 ||
                                              y == 11 || y == 21 || y == 31);
                if (pixel != (black ? 0xFF000000u : 0xFFFFFFFFu) && unlikeGrid++ == 0)
                    firstUnlikeGrid = where;
            }
        check(unlikeCore == 0, str(unlikeCore) + " pixels differ from the core's icon, the first " +
                                   firstUnlikeCore);
        check(unlikeGrid == 0, str(unlikeGrid) + " pixels differ from the icon's grid, the first " +
                                   firstUnlikeGrid);
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::wstring pauseFile;
    std::vector<std::wstring> positional;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--pause-file" && i + 1 < argc)
            pauseFile = argv[++i];
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: vakkenwerk-drive [--pause-file PATH] PROGRAM.exe DATA_DIR\n");
        return 2;
    }
    const std::wstring exe = positional[0];
    const std::string dataDir = narrow(positional[1]);
    const auto example = readWorkedExample(dataDir);
    const auto boards = readQqwing(dataDir);
    currentCase = "test data";
    if (!check(example.count("puzzle") && example.count("solution") && !boards.empty(),
               "cannot read the boards in " + dataDir))
        return 1;

    const ULONGLONG begin = GetTickCount64();
    checkVersionRecord(exe);
    checkIcon(exe);
    {
        Program program;
        currentCase = "start";
        if (program.start(exe)) {
            checkWindow(program);
            checkControls(program);
            checkColours(program);
            checkScrolling(program);
            checkKeyFilter(program);
            checkPaste(program);
            checkWorkedExample(program, example, pauseFile);
            checkClickDuringRun(program, example);
            // The table every platform's window runs (tests/cases.h).
            for (const cases::Conversion &conversion : cases::conversionErrors)
                checkErrorReport(program, wide(conversion.text), wide(conversion.report));
            checkBoards(program, boards);
            // "Stoppen" ends the program at once, with digits in the grid.
            program.enter(example.at("puzzle"));
            currentCase = "Stoppen";
            checkEqual(program.stop(), DWORD(0), "exit status");
        }
    }
    {
        // A puzzle line on the command line opens the window with it.
        Program program;
        currentCase = "puzzle argument";
        if (program.start(exe, widen(example.at("puzzle")))) {
            checkEqual(program.cells(), example.at("puzzle"), "cells at the start");
            program.stop();
        }
    }
    const double seconds = double(GetTickCount64() - begin) / 1000.0;
    std::printf("vakkenwerk-drive: %d checks, %d failed, in %.1f s\n", checks, failures, seconds);
    return failures == 0 ? 0 : 1;
}
