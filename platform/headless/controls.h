#pragma once

#include "classlib/controls.h"
#include "platform/headless/form.h"

namespace headless {

// What every control of the headless platform holds: its window, its place
// (on its panel, or on the window where it has none), its enabled state and
// what a screen reader would be told. Focus is the window's: one control at a
// time, an enabled one.
template <class Base> class Control : public Base
{
public:
    Control(Form &form, String name, const TBounds &place, TPanel *panel)
        : Base(std::move(name)), m_form(form), m_place(place), m_panel(panel)
    {
    }

    bool Enabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override;
    void SetFocus() override;

    void SetAccessibleName(StringView name) override { m_accessibleName = String(name); }
    String AccessibleDescription() const override { return m_accessibleDescription; }
    void SetAccessibleDescription(StringView description) override
    {
        m_accessibleDescription = String(description);
    }

    const String &AccessibleName() const { return m_accessibleName; }
    const TBounds &Place() const { return m_place; }
    TPanel *Panel() const { return m_panel; }
    Form &Window() const { return m_form; }

private:
    Form &m_form;
    TBounds m_place;
    TPanel *m_panel;
    bool m_enabled = true;
    String m_accessibleName;
    String m_accessibleDescription;
};

// A one-line edit: its text held to the cell's rule however it is written (at
// most MaxLength whole characters, 0 for no limit, and nothing that shows
// nothing: admissible, classlib/characters.h).
class Edit : public Control<TEdit>
{
public:
    using Control::Control;

    void SetText(StringView text) override;
    void SetMaxLength(int characters) override;
    void SetColor(TColor color) override { m_color = color; }

    int MaxLength() const { return m_maxLength; }
    TColor Color() const { return m_color; }

    // Types `key` as a key press at the end of the text would: OnKeyPress
    // sees it first and may change it, or drop it with a null character; a
    // backspace then erases the last character, and anything else is added as
    // far as the rule and the room let it. Nothing happens while the edit is
    // disabled or a RunHold holds the application.
    void Type(Char key);
    // Puts `text` at the end as a paste would: not seen by OnKeyPress, held to
    // the rule, dropped while the edit is disabled or a RunHold holds.
    void Paste(StringView text);

private:
    // Whether input from outside reaches the edit now.
    bool takesInput() const;

    int m_maxLength = 0;
    TColor m_color = clWhite;
};

class CheckBox : public Control<TCheckBox>
{
public:
    using Control::Control;

protected:
    void CheckedChanged(bool) override {}
};

class Button : public Control<TButton>
{
public:
    Button(Form &form, String name, const TBounds &place, StringView caption)
        : Control(form, std::move(name), place, nullptr), m_caption(caption)
    {
    }

    // Carries out OnClick, unless the button is disabled or a RunHold holds
    // the application (then the click is dropped, never carried out later).
    // What OnClick raises goes to the application's report.
    void Click() override;

    const String &Caption() const { return m_caption; }

private:
    String m_caption;
};

class Label : public Control<TLabel>
{
public:
    Label(Form &form, String name, const TBounds &place, StringView caption, TColor color)
        : Control(form, std::move(name), place, nullptr), m_caption(caption), m_color(color)
    {
    }

    const String &Caption() const { return m_caption; }
    TColor Color() const { return m_color; }

private:
    String m_caption;
    TColor m_color;
};

template <class Base> void Control<Base>::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled && m_form.Focused() == this)
        m_form.SetFocused(nullptr);
}

template <class Base> void Control<Base>::SetFocus()
{
    if (m_enabled)
        m_form.SetFocused(this);
}

} // namespace headless
