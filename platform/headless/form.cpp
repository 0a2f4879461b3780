#include "platform/headless/form.h"

#include "platform/headless/controls.h"

namespace headless {

Form::Form(TForm &form) : m_form(form) {}

Form::~Form() = default;

void Form::SetPosition(int left, int top)
{
    m_left = left;
    m_top = top;
}

TPanel *Form::CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font,
                          bool /*onlyInView*/)
{
    m_panels.push_back(std::make_unique<Panel>(area, kind, font));
    return m_panels.back().get();
}

template <class Made, class... Arguments> Made *Form::make(Arguments &&...arguments)
{
    auto control = std::make_unique<Made>(*this, std::forward<Arguments>(arguments)...);
    Made *made = control.get();
    m_controls.push_back(std::move(control));
    return made;
}

TEdit *Form::CreateEdit(String name, const TBounds &place, TPanel *panel)
{
    return make<Edit>(std::move(name), place, panel);
}

TCheckBox *Form::CreateCheckBox(String name, const TBounds &place, TPanel *panel)
{
    return make<CheckBox>(std::move(name), place, panel);
}

TButton *Form::CreateButton(String name, const TBounds &place, StringView caption)
{
    return make<Button>(std::move(name), place, caption);
}

TLabel *Form::CreateLabel(String name, const TBounds &place, StringView caption, TColor color)
{
    return make<Label>(std::move(name), place, caption, color);
}

void Form::FixLayout(int clientWidth, int clientHeight)
{
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
}

void Form::Show()
{
    m_visible = true;
}

void Form::Close()
{
    if (!m_form.CloseQuery())
        return;
    m_visible = false;
    m_closed = true;
}

} // namespace headless
