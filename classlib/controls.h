#pragma once

// The controls of the class library, as the program's own code sees them: what
// it reads and writes of an edit, a check box, a button and a label. Each
// platform makes them from its own toolkit (see TFormPeer); the program never
// learns which. Names are the class library's (Text, Checked, Enabled,
// OnKeyPress, OnClick).

#include "classlib/sysutils.h"

#include <cstdint>
#include <functional>

class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TKeyPressEvent = std::function<void(TObject *Sender, Char &Key)>;

// A colour as the class library writes it: 0x00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor RGB(int red, int green, int blue)
{
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clMoneyGreen = RGB(192, 220, 192);

// A place in the window's scrollable area: left, top, width, height in pixels.
struct TBounds
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }  // one past the last column
    int Bottom() const { return Top + Height; } // one past the last row
    bool operator==(const TBounds &other) const
    {
        return Left == other.Left && Top == other.Top && Width == other.Width &&
               Height == other.Height;
    }
};
// The smallest place that holds both.
TBounds operator|(const TBounds &a, const TBounds &b);

// A font by its face and its height in pixels, as the class library gives it
// (a negative height: the character height, without the leading).
struct TFont
{
    String Name;
    int Height = 0;
};

// A control with a name, owned by its window, which finds it by that name.
class TComponent : public TObject
{
public:
    explicit TComponent(String name) : m_name(std::move(name)) {}
    const String &Name() const { return m_name; }

private:
    String m_name;
};

// A control on the window: it can be enabled and disabled, and a screen
// reader may be told its name and a description (a platform without one
// passes them over).
class TControl : public TComponent
{
public:
    using TComponent::TComponent;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetFocus() = 0;

    virtual void SetAccessibleName(StringView /*name*/) {}
    virtual String AccessibleDescription() const { return {}; }
    virtual void SetAccessibleDescription(StringView /*description*/) {}
};

// A one-line edit. OnKeyPress sees every character typed into it and may
// replace it; a null character makes the edit ignore it. Its text keeps the
// cell's rule however it is written (classlib/characters.h): at most
// MaxLength whole characters, nothing that shows nothing. OnChange follows
// every change of the text.
class TEdit : public TControl
{
public:
    using TControl::TControl;

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnChange;

    // The text as it stands, kept here as the platform tells of each change
    // (TextChanged): reading it asks the platform nothing.
    const String &Text() const { return m_text; }
    // The program's own write: taken while the edit is disabled or a run
    // holds the window too, and held to the rest of the rule.
    virtual void SetText(StringView text) = 0;
    virtual void SetMaxLength(int characters) = 0;
    // The background, shown enabled or not, with a text colour that reads on it.
    virtual void SetColor(TColor color) = 0;

protected:
    // What the platform calls wherever the edit's text has changed, however it
    // changed, once the text keeps the rule: Text() is `text` from here on, and
    // OnChange follows. A text equal to the one kept is no change.
    void TextChanged(StringView text);

private:
    String m_text;
};

// A check box: a checked state and an enabled state. No event of the program
// is attached to it.
class TCheckBox : public TControl
{
public:
    using TControl::TControl;

    // The state is kept here, and given to the platform as it changes: reading
    // it asks the platform nothing.
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked)
    {
        if (checked == m_checked)
            return;
        m_checked = checked;
        CheckedChanged(checked);
    }

protected:
    // Shows a change of the state that SetChecked has made.
    virtual void CheckedChanged(bool checked) = 0;

private:
    bool m_checked = false;
};

// A push button. OnClick is where a click is carried out, however it came
// (the mouse, a key, the accessibility interface, Click()); one that comes
// while a RunHold holds the application is not carried out.
class TButton : public TControl
{
public:
    using TControl::TControl;

    TNotifyEvent OnClick;

    // Clicks the button as the user would.
    virtual void Click() = 0;
};

// A line of text.
class TLabel : public TControl
{
public:
    using TControl::TControl;
};
