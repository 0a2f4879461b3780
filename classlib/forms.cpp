#include "classlib/forms.h"

#include <algorithm>
#include <cassert>

TBounds operator|(const TBounds &a, const TBounds &b)
{
    const int left = std::min(a.Left, b.Left);
    const int top = std::min(a.Top, b.Top);
    return {left, top, std::max(a.Right(), b.Right()) - left,
            std::max(a.Bottom(), b.Bottom()) - top};
}

void TEdit::TextChanged(StringView text)
{
    if (text == m_text)
        return;
    m_text = String(text);
    if (OnChange)
        Application().guard([this] { OnChange(this); });
}

namespace {

TApplication *theApplication = nullptr;
int livingHolds = 0;

} // namespace

TApplication::TApplication() : m_before(theApplication)
{
    theApplication = this;
}

TApplication::~TApplication()
{
    if (theApplication == this)
        theApplication = m_before; // the one that was the application before this one
}

TApplication &Application()
{
    assert(theApplication && "no platform has made its application object");
    return *theApplication;
}

TForm::TForm(String name) : TComponent(std::move(name)), m_peer(Application().CreateFormPeer(*this))
{
}

TForm::~TForm() = default;

TPanel *TForm::CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font, bool onlyInView)
{
    return m_peer->CreatePanel(area, kind, font, onlyInView);
}

TEdit *TForm::CreateEdit(String name, const TBounds &place, TPanel *panel)
{
    TEdit *edit = m_peer->CreateEdit(std::move(name), place, panel);
    m_components.add(edit);
    return edit;
}

TCheckBox *TForm::CreateCheckBox(String name, const TBounds &place, TPanel *panel)
{
    TCheckBox *box = m_peer->CreateCheckBox(std::move(name), place, panel);
    m_components.add(box);
    return box;
}

TButton *TForm::CreateButton(String name, const TBounds &place, StringView caption)
{
    TButton *button = m_peer->CreateButton(std::move(name), place, caption);
    m_components.add(button);
    return button;
}

TLabel *TForm::CreateLabel(String name, const TBounds &place, StringView caption, TColor color)
{
    TLabel *label = m_peer->CreateLabel(std::move(name), place, caption, color);
    m_components.add(label);
    return label;
}

RunHold::RunHold(Announcing announcing) : m_announcing(announcing)
{
    if (livingHolds++ == 0)
        Application().BeginHold(announcing);
}

RunHold::~RunHold()
{
    if (--livingHolds == 0)
        Application().EndHold(m_announcing); // the outermost decides
}

bool RunHold::holding()
{
    return livingHolds > 0;
}
