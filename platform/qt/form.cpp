#include "platform/qt/form.h"

#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/windowplacement.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

TForm::TForm(QWidget *parent) : QScrollArea(parent), m_placement(new WindowPlacement(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidget(new QWidget(this));
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->installEventFilter(this);
    viewport()->installEventFilter(this);
}

// The controls go before the window, while it takes no updates: deleted while
// it is still shown, they are not first hidden one by one (Qt would tell each
// of them, and tell screen readers of each, even where none listens), and no
// repaint is asked for where they were.
TForm::~TForm()
{
    widget()->removeEventFilter(this);
    viewport()->removeEventFilter(this);
    m_panelsInView.clear();
    setUpdatesEnabled(false);
    delete widget();
}

bool TForm::holdRepaint(const QWidget *control)
{
    auto *form = qobject_cast<TForm *>(control->window());
    if (!form || !form->m_changingAtOnce || !form->widget()->isAncestorOf(control))
        return false;
    form->m_heldArea |= QRect(control->mapTo(form->widget(), QPoint(0, 0)), control->size());
    return true;
}

void TForm::fixLayout(int clientWidth, int clientHeight)
{
    const QRect used = widget()->childrenRect();
    widget()->resize(used.right() + 1, used.bottom() + 1);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setFixedSize(clientWidth + extent, clientHeight + extent);
}

QWidget *TForm::createPanel(const QRect &area, QWidget *parentPanel)
{
    auto *panel = new QWidget(parentPanel ? parentPanel : widget());
    placeChild(panel, area);
    panel->setFocusPolicy(Qt::NoFocus);
    return panel;
}

TCheckBoxPanel *TForm::createCheckBoxPanel(const QRect &area)
{
    auto *panel = new TCheckBoxPanel(widget());
    placeChild(panel, area);
    panel->setFocusPolicy(Qt::NoFocus);
    return panel;
}

TCheckBox *TForm::createCheckBox(const QString &name, const QRect &place, TCheckBoxPanel *panel)
{
    auto *box = new TCheckBox(panel, place.translated(-panel->mapTo(widget(), QPoint(0, 0))));
    box->setObjectName(name);
    m_components.add(box);
    return box;
}

void TForm::updateOnlyInView(QWidget *panel)
{
    m_panelsInView.push_back({panel, qobject_cast<TCheckBoxPanel *>(panel),
                              QRect(panel->mapTo(widget(), QPoint(0, 0)), panel->size())});
    updatePanelsInView();
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        (watched == widget() || watched == viewport()))
        updatePanelsInView();
    return QScrollArea::eventFilter(watched, event);
}

void TForm::updatePanelsInView()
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

void TForm::placeChild(QWidget *child, const QRect &place) const
{
    QWidget *parent = child->parentWidget();
    child->setGeometry(place.translated(-parent->mapTo(widget(), QPoint(0, 0))));
}

bool TForm::focusNextPrevChild(bool next)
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

void TForm::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (!isWindow())
        return;
    if (event->type() == QEvent::ActivationChange)
        keepNoControlFocused();
}

void TForm::keepNoControlFocused()
{
    // Qt gives the focus, when a window becomes active again, to the control
    // that had it, and where none had it to the first one. The window itself
    // (which takes no focus by Tab or a click) stands for none: keys go to it
    // as they do when nothing is focused, and Tab goes on to the first cell.
    if (!isActiveWindow() && !focusWidget())
        setFocus(Qt::OtherFocusReason);
}
