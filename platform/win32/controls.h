#pragma once

#include "classlib/controls.h"
#include "platform/win32/form.h"

#include <windows.h>

// The class library's controls on the Win32 API's own: EDIT, BUTTON (push
// buttons and check boxes) and STATIC.
namespace win32 {

// What every control keeps of its window: the handle, the enabled state.
class Window
{
public:
    Window(Form &form, HWND handle) : m_form(form), m_handle(handle) {}
    HWND handle() const { return m_handle; }

protected:
    bool enabled() const { return IsWindowEnabled(m_handle) != FALSE; }
    void setEnabled(bool enabled) { EnableWindow(m_handle, enabled); }

    Form &m_form;
    HWND m_handle;
};

// A one-line EDIT. Every character typed (WM_CHAR) goes through OnKeyPress,
// which may replace it, a null character being dropped; Ctrl+V arrives there
// too, as character 22, before it pastes. What arrives at the selection (a
// character typed, WM_PASTE, EM_REPLACESEL) is held to the cell's rule: at
// most MaxLength whole characters, never half of one; a text set whole
// (WM_SETTEXT, SetText), and whatever else changes it (Backspace, Delete,
// cutting, undoing), is held to it as it changes (EN_CHANGE). While a RunHold holds, the text keeps
// to what the program writes.
class Edit : public TEdit, public Child, public Window
{
public:
    Edit(Form &form, HWND handle, String name);

    bool Enabled() const override { return enabled(); }
    void SetEnabled(bool enabled) override;
    void SetFocus() override { m_form.focusControl(m_handle); }

    void SetText(StringView text) override;
    void SetMaxLength(int characters) override;
    void SetColor(TColor color) override;

    TColor Color() const { return m_color; }
    void command(int code) override;
    HBRUSH colours(HDC dc) override;

private:
    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT original(UINT message, WPARAM wParam, LPARAM lParam);
    void typed(Char key);
    // Puts what of `arriving` the rule lets in where the selection is.
    void arrive(StringView arriving);
    // Holds the text to the rule after a change, however it came (WM_SETTEXT,
    // Backspace, cutting, undoing), and tells OnChange.
    void changed();

    static WNDPROC s_editProc;
    int m_maxLength = 0; // 0: no limit
    TColor m_color = clWhite;
    Char m_highSurrogate = 0; // the first half of a character typed in two
    bool m_programWrites = false;
    bool m_correcting = false;
};

// A push button: BN_CLICKED, BM_CLICK and Click() carry out OnClick, unless a
// RunHold holds.
class Button : public TButton, public Child, public Window
{
public:
    Button(Form &form, HWND handle, String name);

    bool Enabled() const override { return enabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override { m_form.focusControl(m_handle); }
    void Click() override;

    void command(int code) override;

private:
    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void clicked();

    static WNDPROC s_buttonProc;
};

// A check box that the program sets (BS_CHECKBOX: a click does not change it).
// Its state is kept here and given to the window as it changes.
class CheckBox : public TCheckBox, public Child, public Window
{
public:
    CheckBox(Form &form, HWND handle, String name);

    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override;
    void SetFocus() override { m_form.focusControl(m_handle); }

protected:
    void CheckedChanged(bool checked) override;

private:
    bool m_enabled = true;
};

// A line of text in a colour of its own (STATIC).
class Label : public TLabel, public Child, public Window
{
public:
    Label(Form &form, HWND handle, String name, TColor color);

    bool Enabled() const override { return enabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override {}
    TColor Color() const { return m_color; }
    HBRUSH colours(HDC dc) override;

private:
    TColor m_color;
};

} // namespace win32
