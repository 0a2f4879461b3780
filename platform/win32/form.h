#pragma once

#include "classlib/forms.h"

#include <windows.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The class library's window on the Win32 API. The window, of the class "T"
// followed by the form's name ("Thoofdblad" for "hoofdblad"), has a caption,
// a system menu and minimise, no maximise, and a fixed size; its controls are
// children of one content window that scrolls under the window's client area
// (automatic scrolling: the scroll bars cover every control). Tab and the
// arrow keys move through the controls in the order they were made (the
// dialog manager's, through IsDialogMessage).
namespace win32 {

class Application;

// What a control does with the notifications that reach its window
// (WM_COMMAND) and the focus it takes; kept in the control window's user data.
class Child
{
public:
    virtual ~Child() = default;
    virtual void command(int /*code*/) {}
    // The colours the control is drawn in (WM_CTLCOLOR...): sets them in
    // `dc` and gives the background's brush, or nullptr for the system's.
    virtual HBRUSH colours(HDC /*dc*/) { return nullptr; }
};

class Form : public TFormPeer
{
public:
    Form(TForm &form, Application &application);
    ~Form() override;
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    void SetCaption(StringView caption) override;
    void SetIcon(const TIcon &icon) override;
    void SetFont(const TFont &font) override;
    void SetPosition(int left, int top) override;

    TPanel *CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font,
                        bool onlyInView) override;
    TEdit *CreateEdit(String name, const TBounds &place, TPanel *panel) override;
    TCheckBox *CreateCheckBox(String name, const TBounds &place, TPanel *panel) override;
    TButton *CreateButton(String name, const TBounds &place, StringView caption) override;
    TLabel *CreateLabel(String name, const TBounds &place, StringView caption,
                        TColor color) override;

    void FixLayout(int clientWidth, int clientHeight) override;
    void ChangeAtOnce(const std::function<void()> &change) override;

    void Show() override;
    void Close() override;

    HWND Handle() const { return m_window; }
    HWND Content() const { return m_content; }
    // Where the view stands over the content: its left and top.
    POINT ScrollPosition() const { return m_scroll; }

    // The keyboard focus: a control asks for it (kept for the window to give
    // back when it is active again), a control took it.
    void focusControl(HWND control);
    void controlFocused(HWND control);
    // Gives the focus back to the control that had it, if the window is
    // active and nothing in it has the focus (it was disabled, for one).
    void restoreFocus();

    // The brush of a background colour, made once.
    HBRUSH brush(TColor color);

private:
    struct Panel;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK contentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT contentMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A notification from a control (WM_COMMAND), to the content or, through
    // the dialog manager's keys, to the window.
    void command(HWND control, int code);
    LRESULT controlColour(HDC dc, HWND control, bool edit);
    HWND createControl(const wchar_t *windowClass, const String &name, StringView text, DWORD style,
                       DWORD exStyle, const TBounds &place, TPanel *panel);
    HFONT font(const TFont &font);

    void resizeFrame(SIZE frame);
    void scroll(int bar, int request);
    void scrollTo(int left, int top);
    void scrollIntoView(HWND control);

    TForm &m_form;
    Application &m_application;
    HWND m_window = nullptr;
    HWND m_content = nullptr;
    HWND m_focused = nullptr;
    HFONT m_windowFont = nullptr;
    TBounds m_extent;
    SIZE m_client{0, 0};
    SIZE m_frame{0, 0};
    POINT m_scroll{0, 0};
    int m_wheel[2] = {0, 0}; // wheel rotation not yet scrolled, vertical and horizontal
    int m_changingAtOnce = 0;
    std::vector<std::unique_ptr<TObject>> m_controls;
    std::vector<std::unique_ptr<TPanel>> m_panels;
    std::map<TColor, HBRUSH> m_brushes;
    std::map<std::pair<String, int>, HFONT> m_fonts;
    HICON m_icon = nullptr;
};

} // namespace win32
