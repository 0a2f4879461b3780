#include "platform/form.h"

#include <QScrollBar>
#include <QStyle>

TForm::TForm(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidget(new QWidget(this));
    widget()->setFocusPolicy(Qt::NoFocus);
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

void TForm::placeChild(QWidget *child, const QRect &place) const
{
    QWidget *parent = child->parentWidget();
    child->setGeometry(place.translated(-parent->mapTo(widget(), QPoint(0, 0))));
}
