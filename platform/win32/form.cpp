/*
 * Builds a form out of two windows: the outer one has the frame and the scroll bars, and a content
 * window inside it holds the controls and is moved about to scroll. Both window procedures find
 * the Form in their user data, and what the controls report goes through command and controlColour
 * to the Child kept in the control's own user data. The controls have to be made before FixLayout,
 * which measures them and then fixes the window's size. The focus is remembered in m_focused, so
 * that activation, Show and the end of a RunHold can give it back.
 */
#include "platform/win32/form.h"

#include "platform/win32/application.h"
#include "platform/win32/controls.h"
#include "platform/win32/widestring.h"

#include <algorithm>

namespace win32 {

namespace {

constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                              WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
constexpr wchar_t contentClass[] = L"TScrollingWinControl";
// A click on a scroll bar's arrow, and on the wheel's one line: as many pixels.
constexpr int lineStep = 8;

void registerClass(HINSTANCE instance, const wchar_t *name, WNDPROC proc)
{
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, name, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// The class library's picture as an icon: 32-bit pixels, fully opaque.
HICON iconOf(const TIcon &icon)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = icon.Width;
    header.bV5Height = -icon.Height; // from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO *>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    // Goes by the length of Pixels, which must not be more than Width times Height. Each value has
    // alpha in its top byte, then red, green and blue.
    std::copy(icon.Pixels.begin(), icon.Pixels.end(), static_cast<std::uint32_t *>(bits));
    HBITMAP mask = CreateBitmap(icon.Width, icon.Height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON result = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are freed here, while the icon is the
    // caller's to destroy.
    DeleteObject(mask);
    DeleteObject(colour);
    return result;
}

} // namespace

// A panel gathers nothing on Windows but the font of its controls: they are
// all children of the content window.
struct Form::Panel : TPanel
{
    explicit Panel(HFONT font) : font(font) {}
    HFONT font;
};

Form::Form(TForm &form, Application &application) : m_form(form), m_application(application)
{
    const HINSTANCE instance = application.Instance();
    const String windowClass = u"T" + form.Name();
    registerClass(instance, wide(windowClass), &Form::windowProc);
    registerClass(instance, contentClass, &Form::contentProc);
    // The pointer to this form travels in the create parameters to windowProc, which needs it
    // before CreateWindowExW returns. The window is still hidden and of default size; FixLayout
    // sizes it and Show shows it.
    m_window = CreateWindowExW(0, wide(windowClass), L"", windowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    // WS_EX_CONTROLPARENT lets the Tab key get to the controls inside the content window, which
    // are not direct children of the outer window.
    m_content = CreateWindowExW(WS_EX_CONTROLPARENT, contentClass, L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, m_window,
                                nullptr, instance, this);
    m_application.formCreated(this, m_window);
}

Form::~Form()
{
    // After the user has closed the window, m_window is null already. Destroying it comes before
    // formDestroyed, as WM_DESTROY compares it with MainWindow to end the message loop, and before
    // the brushes and fonts are deleted, as the controls still use them.
    if (IsWindow(m_window))
        DestroyWindow(m_window);
    m_application.formDestroyed(this);
    for (const auto &entry : m_brushes)
        DeleteObject(entry.second);
    for (const auto &entry : m_fonts)
        DeleteObject(entry.second);
    if (m_icon)
        DestroyIcon(m_icon);
}

LRESULT CALLBACK Form::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        auto *form = static_cast<Form *>(create->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    // Some messages, such as the first WM_GETMINMAXINFO, come before WM_NCCREATE and find no form
    // yet.
    auto *form = reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->windowMessage(message, wParam, lParam);
}

LRESULT CALLBACK Form::contentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *form = reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->contentMessage(message, wParam, lParam);
}

LRESULT Form::windowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && lParam == 0) {
            // Return, which the dialog manager hands the window as IDOK where
            // no button is the default: the focused button takes it as a
            // click, as the class library's buttons do.
            const HWND focus = GetFocus();
            if (focus && GetParent(focus) == m_content &&
                dynamic_cast<Button *>(
                    reinterpret_cast<Child *>(GetWindowLongPtrW(focus, GWLP_USERDATA))))
                command(focus, BN_CLICKED);
            return 0;
        }
        command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // Shift turns the wheel sideways.
        const bool sideways = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
        // Fine wheels send parts of a notch, which add up here, upright and sideways apart: two
        // turns of 60 make one step of WHEEL_DELTA (120). The sideways wheel counts up to the
        // right and the upright one away from the user, hence the sign.
        int &rest = m_wheel[sideways ? 1 : 0];
        rest += GET_WHEEL_DELTA_WPARAM(wParam) * (message == WM_MOUSEHWHEEL ? -1 : 1);
        UINT lines = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int steps = rest / WHEEL_DELTA;
        rest -= steps * WHEEL_DELTA;
        // One notch up at 3 lines gives -1 * 3 * 8 = -24 pixels. The setting for a whole page per
        // notch is the largest UINT and is held to 100 lines here.
        const int by = -steps * int(std::min(lines, 100u)) * lineStep;
        if (sideways)
            scrollTo(m_scroll.x + by, m_scroll.y);
        else
            scrollTo(m_scroll.x, m_scroll.y + by);
        return 0;
    }
    case WM_ACTIVATE:
        // Returning here keeps DefWindowProcW from giving the focus to the window itself.
        if (LOWORD(wParam) != WA_INACTIVE && m_focused && IsWindowEnabled(m_focused)) {
            SetFocus(m_focused);
            return 0;
        }
        break;
    // The low four bits of wParam are the system's own, for example the edge being dragged, and
    // are masked off before comparing.
    case WM_SYSCOMMAND:
        // Neither maximised nor resized, whoever asks.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE || (wParam & 0xFFF0) == SC_SIZE)
            return 0;
        break;
    case WM_GETMINMAXINFO:
        // Before resizeFrame has set a size the system's limits hold; afterwards the smallest and
        // the largest size are the same, so the user cannot change it.
        if (m_frame.cx > 0) {
            auto *limits = reinterpret_cast<MINMAXINFO *>(lParam);
            const POINT size{m_frame.cx, m_frame.cy};
            limits->ptMaxSize = size;
            limits->ptMinTrackSize = size;
            limits->ptMaxTrackSize = size;
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return controlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                             message == WM_CTLCOLOREDIT);
    case WM_CLOSE: {
        // Starts as true, so that only a CloseQuery that answers no keeps the window open.
        bool close = true;
        m_application.guard([&] { close = m_form.CloseQuery(); });
        if (close)
            DestroyWindow(m_window);
        return 0;
    }
    case WM_DESTROY:
        // Ends Application::Run with status 0; closing another form leaves the loop running.
        if (m_window == m_application.MainWindow())
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        m_window = nullptr;
        m_content = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT Form::contentMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return controlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                             message == WM_CTLCOLOREDIT);
    case WM_NCDESTROY:
        SetWindowLongPtrW(m_content, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(m_content ? m_content : m_window, message, wParam, lParam);
}

void Form::command(HWND control, int code)
{
    // A null control means a menu or an accelerator. The parent is checked before the cast,
    // because only the content window's children have a Child * in their user data; the form's own
    // two windows keep a Form * there.
    if (!control || !m_content || GetParent(control) != m_content)
        return;
    if (auto *child = reinterpret_cast<Child *>(GetWindowLongPtrW(control, GWLP_USERDATA)))
        child->command(code);
}

LRESULT Form::controlColour(HDC dc, HWND control, bool edit)
{
    if (control && GetParent(control) == m_content) {
        if (auto *child = reinterpret_cast<Child *>(GetWindowLongPtrW(control, GWLP_USERDATA))) {
            if (HBRUSH brush = child->colours(dc))
                return reinterpret_cast<LRESULT>(brush);
        }
    }
    if (edit)
        return DefWindowProcW(m_content, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

HBRUSH Form::brush(TColor color)
{
    // Brushes are made once for each colour and kept until the form goes, as windows paint with
    // them after this returns.
    auto found = m_brushes.find(color);
    if (found == m_brushes.end())
        found = m_brushes.emplace(color, CreateSolidBrush(color)).first;
    return found->second;
}

HFONT Form::font(const TFont &font)
{
    // A font without a name means the window's font. Others are made once for each pair of name
    // and height and stay until the form goes, since the controls do not own the font they are
    // given.
    if (font.Name.empty())
        return m_windowFont;
    const auto key = std::make_pair(font.Name, font.Height);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        HFONT made = CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, wide(font.Name));
        found = m_fonts.emplace(key, made).first;
    }
    return found->second;
}

void Form::SetCaption(StringView caption)
{
    SetWindowTextW(m_window, wide(String(caption)));
}

void Form::SetIcon(const TIcon &icon)
{
    HICON made = iconOf(icon);
    if (!made)
        return;
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
    // The title bar's small icon: the program's own icon resource (the first,
    // 1) at that size where it has one, rather than the icon scaled down,
    // which would drop lines of a one-pixel grid.
    HICON small = static_cast<HICON>(LoadImageW(m_application.Instance(), MAKEINTRESOURCEW(1),
                                                IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    // The loaded icon is shared (LR_SHARED) and must not be destroyed, so m_icon keeps only the
    // made one.
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : made));
    if (m_icon)
        DestroyIcon(m_icon);
    m_icon = made;
}

void Form::SetFont(const TFont &windowFont)
{
    // Controls made earlier keep the font they got, so this has to come before creating them.
    m_windowFont = font(windowFont);
    SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_windowFont), FALSE);
}

void Form::SetPosition(int left, int top)
{
    SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TPanel *Form::CreatePanel(const TBounds & /*area*/, TPanelKind /*kind*/, const TFont &panelFont,
                          bool /*onlyInView*/)
{
    m_panels.push_back(std::make_unique<Panel>(font(panelFont)));
    return m_panels.back().get();
}

HWND Form::createControl(const wchar_t *windowClass, const String &name, StringView text,
                         DWORD style, DWORD exStyle, const TBounds &place, TPanel *panel)
{
    const int id = m_application.ControlId(name);
    HWND control = CreateWindowExW(
        exStyle, windowClass, wide(String(text)), WS_CHILD | WS_VISIBLE | style, place.Left,
        place.Top, place.Width, place.Height, m_content,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_application.Instance(), nullptr);
    HFONT controlFont = panel ? static_cast<Panel *>(panel)->font : m_windowFont;
    if (controlFont)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
    // Grows to enclose the new control; FixLayout reads it, so controls made after that call are
    // not counted. The first control replaces the empty extent instead of being joined to it.
    m_extent = m_extent.Width > 0 ? (m_extent | place) : place;
    return control;
}

TEdit *Form::CreateEdit(String name, const TBounds &place, TPanel *panel)
{
    HWND control = createControl(L"EDIT", name, {}, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                 place, panel);
    // The window exists before the Edit, whose constructor takes it over. The form owns the object
    // through m_controls; the pointer given out is only lent.
    m_controls.push_back(std::make_unique<Edit>(*this, control, std::move(name)));
    return static_cast<Edit *>(m_controls.back().get());
}

TCheckBox *Form::CreateCheckBox(String name, const TBounds &place, TPanel *panel)
{
    HWND control = createControl(L"BUTTON", name, {}, WS_TABSTOP | BS_CHECKBOX, 0, place, panel);
    m_controls.push_back(std::make_unique<CheckBox>(*this, control, std::move(name)));
    return static_cast<CheckBox *>(m_controls.back().get());
}

TButton *Form::CreateButton(String name, const TBounds &place, StringView caption)
{
    HWND control =
        createControl(L"BUTTON", name, caption, WS_TABSTOP | BS_PUSHBUTTON, 0, place, nullptr);
    m_controls.push_back(std::make_unique<Button>(*this, control, std::move(name)));
    return static_cast<Button *>(m_controls.back().get());
}

TLabel *Form::CreateLabel(String name, const TBounds &place, StringView caption, TColor color)
{
    HWND control =
        createControl(L"STATIC", name, caption, SS_LEFT | SS_NOPREFIX, 0, place, nullptr);
    m_controls.push_back(std::make_unique<Label>(*this, control, std::move(name), color));
    return static_cast<Label *>(m_controls.back().get());
}

void Form::FixLayout(int clientWidth, int clientHeight)
{
    // The content reaches from the window's top left to the controls' far
    // corner.
    const int width = std::max(m_extent.Right(), clientWidth);
    const int height = std::max(m_extent.Bottom(), clientHeight);
    MoveWindow(m_content, 0, 0, width, height, FALSE);
    m_client = {clientWidth, clientHeight};

    // The scroll bars are always shown, outside the client area.
    for (const int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // SIF_DISABLENOSCROLL greys a bar with nothing to scroll, where Windows would otherwise
        // hide it and so widen the client area.
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        // The range ends at the last pixel. With controls reaching to 900 and a client width of
        // 640, nMax is 899 and the bar stops at 899 - 640 + 1 = 260, which is also the furthest
        // scrollTo goes (900 - 640).
        info.nMax = (bar == SB_HORZ ? width : height) - 1;
        info.nPage = UINT(bar == SB_HORZ ? clientWidth : clientHeight);
        info.nPos = 0;
        SetScrollInfo(m_window, bar, &info, FALSE);
    }
    // AdjustWindowRectEx takes no account of scroll bars, so their thickness is added first: the
    // upright one to the width, the level one to the height.
    RECT frame{0, 0, clientWidth + GetSystemMetrics(SM_CXVSCROLL),
               clientHeight + GetSystemMetrics(SM_CYHSCROLL)};
    AdjustWindowRectEx(&frame, windowStyle, FALSE, 0);
    resizeFrame({frame.right - frame.left, frame.bottom - frame.top});
    // A client area that came out otherwise (a caption of two lines) is
    // mended by the difference.
    RECT client{0, 0, 0, 0};
    GetClientRect(m_window, &client);
    const LONG wider = clientWidth - (client.right - client.left);
    const LONG higher = clientHeight - (client.bottom - client.top);
    if (wider != 0 || higher != 0)
        resizeFrame({m_frame.cx + wider, m_frame.cy + higher});
}

// The window's size, which it keeps from then on (WM_GETMINMAXINFO).
void Form::resizeFrame(SIZE frame)
{
    // Set before the call, as SetWindowPos leads to WM_GETMINMAXINFO, whose answer from the old
    // size would hold the window to it.
    m_frame = frame;
    SetWindowPos(m_window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::scroll(int bar, int request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_window, bar, &info);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= lineStep;
        break;
    case SB_LINEDOWN:
        position += lineStep;
        break;
    case SB_PAGEUP:
        position -= int(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += int(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // nTrackPos has the full 32 bits, while the position in the message has only 16.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    // Lies beyond the furthest position, as a page still has to fit; scrollTo cuts it back, as it
    // does the steps above.
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_HORZ)
        scrollTo(position, m_scroll.y);
    else
        scrollTo(m_scroll.x, position);
}

void Form::scrollTo(int left, int top)
{
    RECT content{0, 0, 0, 0};
    GetWindowRect(m_content, &content);
    // The inner max keeps the upper bound at 0 where the content is no larger than the view;
    // std::clamp needs its bounds in order.
    left = std::clamp(left, 0, std::max(0, int(content.right - content.left) - int(m_client.cx)));
    top = std::clamp(top, 0, std::max(0, int(content.bottom - content.top) - int(m_client.cy)));
    if (left == m_scroll.x && top == m_scroll.y)
        return;
    m_scroll = {left, top};
    SetScrollPos(m_window, SB_HORZ, left, TRUE);
    SetScrollPos(m_window, SB_VERT, top, TRUE);
    SetWindowPos(m_content, nullptr, -left, -top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// As the class library's automatic scrolling does: a control that takes the
// focus is brought into view.
void Form::scrollIntoView(HWND control)
{
    RECT place{0, 0, 0, 0};
    GetWindowRect(control, &place);
    // From the screen into the content's own coordinates, in which m_scroll counts as well; the 2
    // takes the RECT as two points.
    MapWindowPoints(nullptr, m_content, reinterpret_cast<POINT *>(&place), 2);
    int left = m_scroll.x;
    int top = m_scroll.y;
    // The far edges are tested first, so that of a control larger than the view its left and top
    // win. With a view of 640 at position 0, a control from 700 to 780 gives 780 - 640 = 140.
    if (place.right > left + m_client.cx)
        left = place.right - m_client.cx;
    if (place.left < left)
        left = place.left;
    if (place.bottom > top + m_client.cy)
        top = place.bottom - m_client.cy;
    if (place.top < top)
        top = place.top;
    scrollTo(left, top);
}

void Form::ChangeAtOnce(const std::function<void()> &change)
{
    struct Redraw
    {
        Form &form;
        Redraw(Form &form) : form(form)
        {
            // Nested calls only count; the outermost one switches the drawing off and, in the
            // destructor, on again, also when change throws.
            if (form.m_changingAtOnce++ == 0)
                SendMessageW(form.m_content, WM_SETREDRAW, FALSE, 0);
        }
        ~Redraw()
        {
            if (--form.m_changingAtOnce == 0 && form.m_content) {
                SendMessageW(form.m_content, WM_SETREDRAW, TRUE, 0);
                RedrawWindow(form.m_content, nullptr, nullptr,
                             RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
            }
        }
    } redraw(*this);
    change();
}

void Form::Show()
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    UpdateWindow(m_window);
    SetForegroundWindow(m_window);
    if (m_focused && IsWindowEnabled(m_focused))
        SetFocus(m_focused);
}

void Form::Close()
{
    // Posted, so this returns at once and the closing, with its CloseQuery, comes with a later
    // message.
    if (m_window)
        PostMessageW(m_window, WM_CLOSE, 0, 0);
}

void Form::focusControl(HWND control)
{
    // Noted even where it cannot be given now; Show, WM_ACTIVATE or restoreFocus make up for it.
    m_focused = control;
    if (IsWindowVisible(m_window) && IsWindowEnabled(control))
        SetFocus(control);
}

void Form::controlFocused(HWND control)
{
    // Called on WM_SETFOCUS, so m_focused follows Tab and clicks as well as the program.
    m_focused = control;
    scrollIntoView(control);
}

void Form::restoreFocus()
{
    // SetFocus would activate this window over the one in use; WM_ACTIVATE gives the focus back
    // later instead.
    if (!m_window || GetActiveWindow() != m_window || !m_focused || !IsWindowEnabled(m_focused))
        return;
    const HWND focus = GetFocus();
    if (!focus || (focus != m_window && !IsChild(m_window, focus)) || !IsWindowEnabled(focus))
        SetFocus(m_focused);
}

} // namespace win32
