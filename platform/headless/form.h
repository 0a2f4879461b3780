#pragma once

#include "classlib/forms.h"

#include <memory>
#include <vector>

namespace headless {

// A place that gathers controls; it shows nothing.
class Panel : public TPanel
{
public:
    Panel(const TBounds &area, TPanelKind kind, TFont font)
        : m_area(area), m_kind(kind), m_font(std::move(font))
    {
    }

    const TBounds &Area() const { return m_area; }
    TPanelKind Kind() const { return m_kind; }
    const TFont &Font() const { return m_font; }

private:
    TBounds m_area;
    TPanelKind m_kind;
    TFont m_font;
};

// The peer of a window on the headless platform: it owns the window's
// controls as plain objects (headless::Edit, CheckBox, Button, Label) and
// keeps what the window was told (caption, icon, font, place, client size),
// for whoever looks. Nothing is shown. Close asks the window's CloseQuery.
class Form : public TFormPeer
{
public:
    explicit Form(TForm &form);
    ~Form() override;

    void SetCaption(StringView caption) override { m_caption = String(caption); }
    void SetIcon(const TIcon &icon) override { m_icon = icon; }
    void SetFont(const TFont &font) override { m_font = font; }
    void SetPosition(int left, int top) override;

    TPanel *CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font,
                        bool onlyInView) override;
    TEdit *CreateEdit(String name, const TBounds &place, TPanel *panel) override;
    TCheckBox *CreateCheckBox(String name, const TBounds &place, TPanel *panel) override;
    TButton *CreateButton(String name, const TBounds &place, StringView caption) override;
    TLabel *CreateLabel(String name, const TBounds &place, StringView caption,
                        TColor color) override;

    void FixLayout(int clientWidth, int clientHeight) override;

    void Show() override;
    void Close() override;

    TForm &Owner() const { return m_form; }
    const String &Caption() const { return m_caption; }
    const TIcon &Icon() const { return m_icon; }
    const TFont &Font() const { return m_font; }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    // Shown, and not closed since.
    bool Visible() const { return m_visible; }
    // Closed (its CloseQuery agreed) at least once.
    bool Closed() const { return m_closed; }

    // The controls in the order they were made (the keyboard order).
    const std::vector<std::unique_ptr<TControl>> &Controls() const { return m_controls; }

    // The control with the focus, or nullptr.
    TControl *Focused() const { return m_focused; }
    // Gives `control` (one of this window's, enabled; or nullptr) the focus.
    void SetFocused(TControl *control) { m_focused = control; }

private:
    template <class Made, class... Arguments> Made *make(Arguments &&...arguments);

    TForm &m_form;
    String m_caption;
    TIcon m_icon;
    TFont m_font;
    int m_left = 0;
    int m_top = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_visible = false;
    bool m_closed = false;
    TControl *m_focused = nullptr;
    std::vector<std::unique_ptr<Panel>> m_panels;
    std::vector<std::unique_ptr<TControl>> m_controls;
};

} // namespace headless
