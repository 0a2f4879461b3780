// A stand-in for vakkenwerk.exe with the same window class, caption, control
// IDs, layout, key filter, icon and version record, but no solver: it lets the
// wine harness (prefix, display, emulation, driver) be proven on its own.
#include <windows.h>

namespace {

// The far edges of the last candidate box: 304 + 16 * 26 + 8 * 8 + 17 = 801 across, 24 + 16 * 26 +
// 8 * 8 + 17 = 521 down. The scroll range rests on them, so a changed layout needs them changed
// too.
constexpr int contentWidth = 801;
constexpr int contentHeight = 521;
HWND content;
int scrollX, scrollY;
WNDPROC editProc;

LRESULT CALLBACK cellProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Typed characters pass if they are 1 to 9 or a backspace (8). Pasted text comes as WM_PASTE,
    // so it goes past this test to the control.
    if (message == WM_CHAR && wParam != 8 && (wParam < '1' || wParam > '9'))
        return 0;
    return CallWindowProcW(editProc, edit, message, wParam, lParam);
}

// The parent is content, so that window must exist before the first call. For a child window Win32
// takes the control ID in the menu argument, hence the casts.
HWND child(const wchar_t *kind, const wchar_t *text, DWORD style, int x, int y, int w, int h,
           int id)
{
    return CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, content,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void scrollTo(HWND window, int bar, int position)
{
    RECT client;
    GetClientRect(window, &client);
    const int page = bar == SB_HORZ ? client.right : client.bottom;
    const int range = bar == SB_HORZ ? contentWidth : contentHeight;
    // With a client area 294 wide the furthest position is 801 - 294 = 507, so 600 becomes 507 and
    // -8 becomes 0. Callers need not check the range themselves.
    position = position < 0 ? 0 : position > range - page ? range - page : position;
    (bar == SB_HORZ ? scrollX : scrollY) = position;
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &info, TRUE);
    SetWindowPos(content, nullptr, -scrollX, -scrollY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The cells of the boxes at the corners and in the centre are green.
LRESULT CALLBACK contentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLOREDIT) {
        // Made once and kept, as the system does not delete a brush returned for this message; a
        // new one each time would pile up.
        static HBRUSH green = CreateSolidBrush(RGB(192, 220, 192));
        const int n = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - 1000;
        // Boxes count 0 to 8 in reading order, and the even ones are green: cell 41 gives 40 / 27
        // * 3 + 40 % 9 / 3 = 3 + 1 = 4, the centre.
        const int box = (n - 1) / 27 * 3 + (n - 1) % 9 / 3;
        if (box % 2 == 0) {
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(192, 220, 192));
            return reinterpret_cast<LRESULT>(green);
        }
    }
    if (message == WM_COMMAND)
        return SendMessageW(GetParent(window), message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
        int position = bar == SB_HORZ ? scrollX : scrollY;
        // The SB_ names for left and right have the same values as those for top and bottom, so
        // one switch serves both bars.
        switch (LOWORD(wParam)) {
        case SB_LEFT:
            position = 0;
            break;
        case SB_RIGHT:
            // Lies beyond either range, so scrollTo() cuts it to the far end.
            position = 1 << 20;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            position = HIWORD(wParam);
            break;
        case SB_LINELEFT:
            position -= 8;
            break;
        case SB_LINERIGHT:
            position += 8;
            break;
        }
        scrollTo(window, bar, position);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == 102)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW type{};
    type.lpfnWndProc = windowProc;
    type.hInstance = instance;
    HICON icon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    type.hIcon = icon;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = L"Thoofdblad";
    RegisterClassW(&type);
    // RegisterClassW() has copied the structure, so it is used again with just the three fields
    // that differ.
    type.lpfnWndProc = contentProc;
    type.hIcon = nullptr;
    type.lpszClassName = L"TScrollBox";
    RegisterClassW(&type);

    const DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_HSCROLL | WS_VSCROLL;
    // AdjustWindowRect() leaves no room for scroll bars, so theirs is added by hand to the 294 by
    // 351 client area.
    RECT frame{0, 0, 294 + GetSystemMetrics(SM_CXVSCROLL), 351 + GetSystemMetrics(SM_CYHSCROLL)};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window =
        CreateWindowExW(0, L"Thoofdblad", L"Vakkenwerk", style, 189, 113, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    content = CreateWindowExW(0, L"TScrollBox", L"", WS_CHILD | WS_VISIBLE, 0, 0, contentWidth,
                              contentHeight, window, nullptr, instance, nullptr);
    for (int n = 1; n <= 81; ++n) {
        const int r = (n - 1) / 9, c = (n - 1) % 9;
        HWND cell = child(L"EDIT", L"", WS_BORDER, 8 + 32 * c, 24 + 32 * r, 25, 28, 1000 + n);
        SendMessageW(cell, EM_LIMITTEXT, 1, 0);
        editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(cell, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(cellProc)));
        const int r3 = r / 3, c3 = c / 3;
        child(L"BUTTON", L"", BS_CHECKBOX | WS_DISABLED, 72 + 16 * c + 8 * c3,
              360 + 16 * r + 8 * r3, 17, 17, 10000 + n);
    }
    for (int p = 0; p < 27; ++p)
        for (int q = 0; q < 27; ++q) {
            // The IDs run from 10101 to 12727, clear of the 10001 to 10081 of the done flags
            // above. The term with q / 3 leaves a gap of 8 pixels between groups of three.
            HWND box = child(L"BUTTON", L"", BS_CHECKBOX | WS_DISABLED, 304 + 16 * q + 8 * (q / 3),
                             24 + 16 * p + 8 * (p / 3), 17, 17, 10000 + (p + 1) * 100 + q + 1);
            SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
        }
    child(L"BUTTON", L"starten", 0, 16, 320, 75, 25, 101);
    child(L"BUTTON", L"Stoppen", 0, 112, 320, 75, 25, 102);
    child(L"BUTTON", L"opnieuw", 0, 208, 320, 75, 25, 103);
    child(L"STATIC", L"vakkenwerk@example.org", 0, 48, 8, 173, 13, 104);

    RECT client;
    GetClientRect(window, &client);
    // The range includes its last value, so nMax is the size less one; with the page given,
    // Windows stops the thumb at 800 - 294 + 1 = 507, the same limit as in scrollTo().
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    contentWidth - 1,
                    static_cast<UINT>(client.right),
                    0,
                    0};
    SetScrollInfo(window, SB_HORZ, &info, FALSE);
    info.nMax = contentHeight - 1;
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(window, SB_VERT, &info, FALSE);

    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ShowWindow(window, show);
    SetFocus(GetDlgItem(content, 1001));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
