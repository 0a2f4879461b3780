#include "platform/form.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TForm::TForm(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidget(new QWidget(this));
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->installEventFilter(this);
    viewport()->installEventFilter(this);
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

void TForm::updateOnlyInView(QWidget *panel)
{
    m_panelsInView.push_back({panel, QRect(panel->mapTo(widget(), QPoint(0, 0)), panel->size())});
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
    }
}

void TForm::placeChild(QWidget *child, const QRect &place) const
{
    QWidget *parent = child->parentWidget();
    child->setGeometry(place.translated(-parent->mapTo(widget(), QPoint(0, 0))));
}

bool TForm::focusNextPrevChild(bool next)
{
    // Qt asks for the next control when the focused one is disabled.
    if (const QWidget *focused = focusWidget(); focused && !focused->isEnabled())
        return false;
    return QScrollArea::focusNextPrevChild(next);
}

void TForm::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_shownBefore || !isWindow())
        return;
    m_shownBefore = true;
    if (const QScreen *place = screen())
        move(fitOnScreen(frameGeometry(), place->availableGeometry()));
}

QPoint TForm::fitOnScreen(const QRect &frame, const QRect &available)
{
    QPoint corner = frame.topLeft();
    corner.setX(
        std::max(std::min(corner.x(), available.right() + 1 - frame.width()), available.left()));
    corner.setY(
        std::max(std::min(corner.y(), available.bottom() + 1 - frame.height()), available.top()));
    return corner;
}
