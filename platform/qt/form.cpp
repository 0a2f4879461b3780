#include "platform/qt/form.h"

#include "platform/qt/application.h"
#include "platform/qt/button.h"
#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/edit.h"
#include "platform/qt/label.h"
#include "platform/qt/qtypes.h"
#include "platform/qt/windowplacement.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

#include <utility>

namespace {

QRect qRect(const TBounds &place)
{
    return QRect(place.Left, place.Top, place.Width, place.Height);
}

QFont qFont(const TFont &font)
{
    QFont made(qString(font.Name));
    made.setStyleHint(QFont::SansSerif);
    made.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    return made;
}

} // namespace

// A panel made by CreatePanel: a widget of the content, which draws check
// boxes where it is a QtCheckBoxPanel.
class QtForm::Panel : public TPanel
{
public:
    Panel(QWidget *widget, QtCheckBoxPanel *checkBoxes) : widget(widget), checkBoxes(checkBoxes) {}
    QWidget *widget;
    QtCheckBoxPanel *checkBoxes;
};

QtForm::QtForm(TForm &form)
    : QScrollArea(nullptr), m_form(form), m_placement(new WindowPlacement(this))
{
    setObjectName(qString(form.Name()));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidget(new QWidget(this));
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->installEventFilter(this);
    viewport()->installEventFilter(this);
    if (!QAccessible::isActive())
        QAccessible::installActivationObserver(this);
}

// The controls go before the window, while it takes no updates: deleted while
// it is still shown, they are not first hidden one by one (Qt would tell each
// of them, and tell screen readers of each, even where none listens), and no
// repaint is asked for where they were.
QtForm::~QtForm()
{
    // A window whose controls were never all made gives the application's
    // font back all the same.
    if (m_makingControls)
        QGuiApplication::setFont(m_systemFont);
    QAccessible::removeActivationObserver(this);
    widget()->removeEventFilter(this);
    viewport()->removeEventFilter(this);
    m_panelsInView.clear();
    setUpdatesEnabled(false);
    delete widget();
}

bool QtForm::holdRepaint(const QWidget *control)
{
    auto *form = qobject_cast<QtForm *>(control->window());
    if (!form || !form->m_changingAtOnce || !form->widget()->isAncestorOf(control))
        return false;
    form->m_heldArea |= QRect(control->mapTo(form->widget(), QPoint(0, 0)), control->size());
    return true;
}

void QtForm::FixLayout(int clientWidth, int clientHeight)
{
    if (m_makingControls) {
        m_makingControls = false;
        QGuiApplication::setFont(m_systemFont);
    }
    const QRect used = widget()->childrenRect();
    widget()->resize(used.right() + 1, used.bottom() + 1);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setFixedSize(clientWidth + extent, clientHeight + extent);
}

QWidget *QtForm::parentOf(TPanel *panel) const
{
    return panel ? static_cast<Panel *>(panel)->widget : widget();
}

TPanel *QtForm::CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font,
                            bool onlyInView)
{
    QtCheckBoxPanel *checkBoxes = nullptr;
    QWidget *made;
    if (kind == TPanelKind::CheckBoxes)
        made = checkBoxes = new QtCheckBoxPanel(widget());
    else
        made = new QWidget(widget());
    placeChild(made, qRect(area));
    made->setFocusPolicy(Qt::NoFocus);
    // The controls take the font from their panel as they are made, rather
    // than laying out their text again for a font of their own.
    if (!font.Name.empty())
        made->setFont(qFont(font));
    if (onlyInView) {
        // No updates while it lies wholly outside the view, so that a change
        // to one of its controls costs no repaint bookkeeping there; it is
        // repainted whole as it comes into view. A panel of check boxes is
        // also told which part of it is in view.
        m_panelsInView.push_back(
            {made, checkBoxes, QRect(made->mapTo(widget(), QPoint(0, 0)), made->size())});
        updatePanelsInView();
    }
    m_panels.push_back(std::make_unique<Panel>(made, checkBoxes));
    return m_panels.back().get();
}

TEdit *QtForm::CreateEdit(String name, const TBounds &place, TPanel *panel)
{
    auto *edit = new QtEdit(parentOf(panel), std::move(name));
    placeChild(edit, qRect(place));
    edit->setLayoutDirection(Qt::LeftToRight);
    // The mouse pointer over it is the text cursor: QLineEdit sets it so.
    return edit;
}

TCheckBox *QtForm::CreateCheckBox(String name, const TBounds &place, TPanel *panel)
{
    QtCheckBoxPanel *boxes = panel ? static_cast<Panel *>(panel)->checkBoxes : nullptr;
    Q_ASSERT(boxes); // check boxes are drawn by a panel of check boxes
    return new QtCheckBox(boxes, qRect(place).translated(-boxes->mapTo(widget(), QPoint(0, 0))),
                          std::move(name));
}

TButton *QtForm::CreateButton(String name, const TBounds &place, StringView caption)
{
    auto *button = new QtButton(widget(), std::move(name));
    placeChild(button, qRect(place));
    button->setText(qString(caption));
    return button;
}

TLabel *QtForm::CreateLabel(String name, const TBounds &place, StringView caption, TColor color)
{
    auto *label = new QtLabel(widget(), std::move(name));
    placeChild(label, qRect(place));
    label->setText(qString(caption));
    label->SetFontColor(color);
    return label;
}

void QtForm::SetCaption(StringView caption)
{
    setWindowTitle(qString(caption));
}

void QtForm::SetIcon(const TIcon &icon)
{
    setWindowIcon(QIcon(QPixmap::fromImage(qImage(icon))));
}

// Qt 6.4's line edit lays out its text once in the application's font as it is
// made, before it takes its own: made while the application's font is the
// window's, the cells load no font for text that is never drawn, and the
// window's two fonts are the only ones it loads. FixLayout, after the controls
// are made, gives the application's font back for the other windows (the error
// report) and the menus.
void QtForm::SetFont(const TFont &font)
{
    const QFont windowFont = qFont(font);
    setFont(windowFont);
    if (!m_makingControls) {
        m_makingControls = true;
        m_systemFont = QGuiApplication::font();
    }
    QGuiApplication::setFont(windowFont);
}

void QtForm::SetPosition(int left, int top)
{
    move(left, top);
}

void QtForm::ChangeAtOnce(const std::function<void()> &change)
{
    if (m_changingAtOnce) { // within an enclosing call
        change();
        return;
    }
    m_changingAtOnce = true;
    const auto repaint = qScopeGuard([this] {
        m_changingAtOnce = false;
        widget()->update(std::exchange(m_heldArea, QRect()));
    });
    change();
}

void QtForm::closeEvent(QCloseEvent *event)
{
    bool mayClose = true;
    qtApplication().guard([&] { mayClose = m_form.CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    QScrollArea::closeEvent(event);
}

void QtForm::accessibilityActiveChanged(bool active)
{
    if (active)
        qtApplication().guard([this] { m_form.AccessibilityActivated(); });
}

bool QtForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        (watched == widget() || watched == viewport()))
        updatePanelsInView();
    return QScrollArea::eventFilter(watched, event);
}

void QtForm::updatePanelsInView()
{
    const QRect view(-widget()->pos(), viewport()->size());
    for (const PanelInView &panel : m_panelsInView) {
        // Taking updates again repaints the panel whole.
        const bool inView = panel.area.intersects(view);
        if (panel.panel->updatesEnabled() != inView)
            panel.panel->setUpdatesEnabled(inView);
        if (panel.checkBoxes)
            panel.checkBoxes->setShownArea((panel.area & view).translated(-panel.area.topLeft()));
    }
}

void QtForm::placeChild(QWidget *child, const QRect &place) const
{
    QWidget *parent = child->parentWidget();
    child->setGeometry(place.translated(-parent->mapTo(widget(), QPoint(0, 0))));
}

bool QtForm::focusNextPrevChild(bool next)
{
    // Qt asks for the next control when the focused one is disabled. The
    // window itself takes the focus, standing for none (see
    // keepNoControlFocused): a screen reader keeps the last focus it was told
    // of, and would go on naming the disabled control as focused.
    if (const QWidget *focused = focusWidget(); focused && !focused->isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QScrollArea::focusNextPrevChild(next);
}

void QtForm::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (!isWindow())
        return;
    if (event->type() == QEvent::ActivationChange)
        keepNoControlFocused();
}

void QtForm::keepNoControlFocused()
{
    // Qt gives the focus, when a window becomes active again, to the control
    // that had it, and where none had it to the first one. The window itself
    // (which takes no focus by Tab or a click) stands for none: keys go to it
    // as they do when nothing is focused, and Tab goes on to the first cell.
    if (!isActiveWindow() && !focusWidget())
        setFocus(Qt::OtherFocusReason);
}
