/*
 * Puts the class library's edit, button, check box and label on Win32 windows that the Form has
 * already created. Each constructor leaves a Child pointer in the window's user data, and the edit
 * and the button also put a procedure of their own before the system's. Text that comes in at the
 * edit's selection goes through arrive; the notification the edit then sends comes back by way of
 * the Form to command and changed, which reports the text to the class library.
 */
#include "platform/win32/controls.h"

#include "classlib/characters.h"
#include "platform/win32/application.h"
#include "platform/win32/widestring.h"

namespace win32 {

namespace {

// The messages that bring text into an edit or change it otherwise, which a
// RunHold holds back (the program's own SetText excepted).
bool changesText(UINT message)
{
    switch (message) {
    case WM_CHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_SETTEXT:
    case WM_KEYDOWN:
    case WM_KEYUP:
        return true;
    default:
        return false;
    }
}

bool isMouseClick(UINT message)
{
    // The ranges leave out what lies beside them: WM_MOUSEMOVE (0x200) comes just before the first
    // and WM_MOUSEWHEEL (0x20A) just after it, so moving and scrolling still reach the control.
    return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK);
}

// Keeps the control in its window's user data, where the content window
// finds it (Form::command, Form::controlColour).
void attach(HWND handle, Child *control)
{
    // The pointer goes in as a Child * and has to be read back as one: with several base classes,
    // the address of an Edit and that of its Child part can differ.
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
}

// Puts `proc` before the window's own procedure, which `original` keeps (the
// same for every window of its class).
void subclass(HWND handle, WNDPROC proc, WNDPROC &original)
{
    const auto own = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    if (!original)
        original = own;
}

String clipboardText(HWND owner)
{
    String text;
    if (!OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The data stays the clipboard's, so it is copied while locked and not freed. On failure
        // the text stays empty, and arrive then changes nothing.
        if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = fromWide(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

String windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One more than the length, for the null that GetWindowTextW writes; the text is then cut to
    // what was really copied, since the length asked for beforehand may be too large.
    String text(std::size_t(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t *>(text.data()), length + 1);
    text.resize(std::size_t(copied > 0 ? copied : 0));
    return text;
}

// Edit

WNDPROC Edit::s_editProc = nullptr;

Edit::Edit(Form &form, HWND handle, String name) : TEdit(std::move(name)), Window(form, handle)
{
    attach(handle, this);
    subclass(handle, &Edit::subclassProc, s_editProc);
}

LRESULT CALLBACK Edit::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *child = reinterpret_cast<Child *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (auto *edit = dynamic_cast<Edit *>(child))
        return edit->message(message, wParam, lParam);
    return CallWindowProcW(s_editProc, window, message, wParam, lParam);
}

LRESULT Edit::original(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(s_editProc, m_handle, message, wParam, lParam);
}

LRESULT Edit::message(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What SetText sends passes even during a hold, as m_programWrites is set meanwhile. FALSE
    // tells the sender of a WM_SETTEXT that the text was not set.
    if (RunHold::holding() && !m_programWrites && (changesText(message) || isMouseClick(message)))
        return message == WM_SETTEXT ? FALSE : 0;
    switch (message) {
    case WM_CHAR:
        typed(static_cast<Char>(wParam));
        return 0;
    case WM_PASTE:
        arrive(clipboardText(m_handle));
        return 0;
    case EM_REPLACESEL:
        if (lParam)
            arrive(fromWide(reinterpret_cast<const wchar_t *>(lParam)));
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = original(message, wParam, lParam);
        changed(); // also where the edit sends no EN_CHANGE
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = original(message, wParam, lParam);
        m_form.controlFocused(m_handle);
        return result;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(m_handle, GWLP_USERDATA, 0);
        return original(message, wParam, lParam);
    default:
        return original(message, wParam, lParam);
    }
}

void Edit::typed(Char key)
{
    if (OnKeyPress)
        application().guard([&] { OnKeyPress(this, key); });
    if (key == 0)
        return;
    // A character beyond U+FFFF comes as two WM_CHAR: for U+1F600, 0xD83D is kept and 0xDE00 then
    // arrives together with it as one String. A low half without a high one before it is dropped,
    // and so is a high half that an ordinary character follows.
    const bool high = key >= 0xD800 && key <= 0xDBFF;
    const bool low = key >= 0xDC00 && key <= 0xDFFF;
    if (high) {
        m_highSurrogate = key; // the rest of the character follows
        return;
    }
    const Char first = m_highSurrogate;
    m_highSurrogate = 0;
    if (low) {
        if (first)
            arrive(String{first, key});
        return;
    }
    if (key < 0x20 || key == 0x7F) {
        // Backspace, and the Ctrl keys the edit knows (Ctrl+V pastes through
        // WM_PASTE)
        original(WM_CHAR, key, 0);
        return;
    }
    arrive(String(1, key));
}

void Edit::arrive(StringView arriving)
{
    DWORD start = 0;
    DWORD end = 0;
    original(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const String text = windowText(m_handle);
    start = std::min<DWORD>(start, DWORD(text.size()));
    end = std::max(start, std::min<DWORD>(end, DWORD(text.size())));
    // Only what lies outside the selection takes up room, as the selection is replaced: with
    // MaxLength 5 and "bc" selected in "abcd", 2 are taken and 3 may come in.
    const std::size_t taken = characterCount(text.substr(0, start) + text.substr(end));
    const std::size_t room = m_maxLength <= 0                   ? SIZE_MAX
                             : std::size_t(m_maxLength) > taken ? std::size_t(m_maxLength) - taken
                                                                : 0;
    const String cut = admissible(arriving, room);
    // Where nothing may come in, the selected text stays too, instead of being replaced by
    // nothing.
    if (cut.empty())
        return;
    // The edit's own limit counts code units; the rule has counted characters.
    const LRESULT limit = original(EM_GETLIMITTEXT, 0, 0);
    original(EM_SETLIMITTEXT, 0, 0);
    // TRUE makes the insertion undoable. It goes past message, whose own EM_REPLACESEL case would
    // lead back here.
    original(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(cut)));
    original(EM_SETLIMITTEXT, WPARAM(limit), 0);
}

void Edit::changed()
{
    // The correction below can make the edit send EN_CHANGE again, which comes back here through
    // command.
    if (m_correcting)
        return;
    String now = windowText(m_handle);
    const String kept = admissible(now, m_maxLength > 0 ? std::size_t(m_maxLength) : SIZE_MAX);
    if (kept != now) {
        m_correcting = true;
        original(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide(kept)));
        m_correcting = false;
        now = kept;
    }
    TextChanged(now);
}

void Edit::command(int code)
{
    if (code == EN_CHANGE)
        changed();
}

void Edit::SetEnabled(bool enabled)
{
    setEnabled(enabled);
}

void Edit::SetText(StringView text)
{
    m_programWrites = true;
    const String written(text);
    // Sent to the window rather than to original, so that the WM_SETTEXT case runs changed on it.
    SendMessageW(m_handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide(written)));
    m_programWrites = false;
}

void Edit::SetMaxLength(int characters)
{
    // A text already longer is left as it is here; the next change cuts it.
    m_maxLength = characters;
    original(EM_SETLIMITTEXT, WPARAM(characters), 0);
}

void Edit::SetColor(TColor color)
{
    m_color = color;
    InvalidateRect(m_handle, nullptr, TRUE);
}

HBRUSH Edit::colours(HDC dc)
{
    SetBkColor(dc, m_color);
    // A disabled edit asks with WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT; the Form passes both
    // on to here.
    SetTextColor(dc, GetSysColor(enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    return m_form.brush(m_color);
}

// Button

WNDPROC Button::s_buttonProc = nullptr;

Button::Button(Form &form, HWND handle, String name)
    : TButton(std::move(name)), Window(form, handle)
{
    attach(handle, this);
    subclass(handle, &Button::subclassProc, s_buttonProc);
}

LRESULT CALLBACK Button::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *button =
        dynamic_cast<Button *>(reinterpret_cast<Child *>(GetWindowLongPtrW(window, GWLP_USERDATA)));
    if (button) {
        if (RunHold::holding() &&
            (isMouseClick(message) || message == WM_KEYDOWN || message == WM_KEYUP ||
             message == WM_CHAR || message == BM_CLICK))
            return 0;
        // A disabled window gets no clicks or keys from the user, but messages sent to it still
        // arrive.
        if (message == BM_CLICK && !button->Enabled())
            return 0;
        if (message == WM_SETFOCUS) {
            const LRESULT result = CallWindowProcW(s_buttonProc, window, message, wParam, lParam);
            button->m_form.controlFocused(window);
            return result;
        }
        if (message == WM_NCDESTROY)
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return CallWindowProcW(s_buttonProc, window, message, wParam, lParam);
}

void Button::command(int code)
{
    if (code == BN_CLICKED)
        clicked();
}

void Button::Click()
{
    if (Enabled())
        clicked();
}

void Button::clicked()
{
    // Looked at here too, as Click() and BN_CLICKED get here without passing the check in
    // subclassProc.
    if (RunHold::holding() || !OnClick)
        return;
    application().guard([this] { OnClick(this); });
}

// CheckBox

CheckBox::CheckBox(Form &form, HWND handle, String name)
    : TCheckBox(std::move(name)), Window(form, handle)
{
    attach(handle, this);
}

void CheckBox::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setEnabled(enabled);
}

void CheckBox::CheckedChanged(bool checked)
{
    SendMessageW(m_handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Label

Label::Label(Form &form, HWND handle, String name, TColor color)
    : TLabel(std::move(name)), Window(form, handle), m_color(color)
{
    attach(handle, this);
}

HBRUSH Label::colours(HDC dc)
{
    SetTextColor(dc, m_color);
    // Without a background of its own the text lies on the brush returned, a system brush that
    // nobody has to delete.
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace win32
