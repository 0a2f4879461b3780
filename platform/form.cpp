#include "platform/form.h"

#include "platform/application.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// The states the window never keeps.
constexpr Qt::WindowStates refusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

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
    // Every way a window's state changes ends in its window handle: a button
    // of a title bar the toolkit draws itself (on Wayland) changes it there
    // directly, without a state change event on this widget.
    if (QWindow *handle = windowHandle()) {
        connect(handle, &QWindow::windowStateChanged, this,
                [this] { Application().guard([this] { keepNormalState(); }); });
        handle->installEventFilter(this);
    }
    if (const QScreen *place = screen())
        placeOnScreen(place->availableGeometry());
}

bool TForm::event(QEvent *event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate: // given by the window manager once it manages the window
        placeWithFrame();
        break;
    default:
        break;
    }
    return handled;
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        placeWithFrame();
    return QScrollArea::eventFilter(watched, event);
}

void TForm::placeWithFrame()
{
    // The window manager adds its frame after the first showing, and then
    // shows the window in it (and may move it): from then on the frame is
    // counted, once.
    if (!m_shownBefore || m_placedWithFrame || !isWindow() || frameGeometry() == geometry())
        return;
    m_placedWithFrame = true;
    if (const QScreen *place = screen())
        placeOnScreen(place->availableGeometry());
}

void TForm::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow())
        return;
    // The desktop reports the window normal again: it has its own size back.
    if (m_sizeFreed && event->spontaneous() && !(windowState() & refusedStates)) {
        m_sizeFreed = false;
        if (QWindow *handle = windowHandle()) {
            handle->setMinimumSize(minimumSize());
            handle->setMaximumSize(maximumSize());
        }
    }
    keepNormalState();
}

void TForm::keepNormalState()
{
    if (windowState() & refusedStates)
        setWindowState(windowState() & ~refusedStates);
    QWindow *handle = windowHandle();
    if (!handle || !(handle->windowStates() & refusedStates))
        return;
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        handle->setWindowStates(handle->windowStates() & ~refusedStates);
        return;
    }
    // On Wayland a title bar that the toolkit draws has already asked the
    // compositor, which answers with the size of the whole screen: the window
    // must take and show that size before it may ask to be normal again, or
    // the compositor ends the program (or, asked too early, ignores it). Its
    // size is fixed again once the compositor has made it normal.
    m_sizeFreed = true;
    handle->setMinimumSize(QSize(0, 0));
    handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QTimer::singleShot(0, this, [this] {
        Application().guard([this] {
            if (QWindow *handle = windowHandle())
                handle->setWindowStates(handle->windowStates() & ~refusedStates);
        });
    });
}

void TForm::placeOnScreen(const QRect &available)
{
    const QRect inside = geometry();
    const QRect frame = frameGeometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(),
                           frame.right() - inside.right(), frame.bottom() - inside.bottom());
    const QRect fitted = fitOnScreen(inside, margins, available);
    if (fitted.size() != inside.size())
        setFixedSize(fitted.size());
    // A window's place is that of its frame.
    if (fitted.topLeft() != inside.topLeft())
        move(fitted.topLeft() - QPoint(margins.left(), margins.top()));
}

QRect TForm::fitOnScreen(const QRect &geometry, const QMargins &margins, const QRect &available)
{
    QRect frame = geometry.marginsAdded(margins);
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveLeft(
        std::max(std::min(frame.left(), available.right() + 1 - frame.width()), available.left()));
    frame.moveTop(
        std::max(std::min(frame.top(), available.bottom() + 1 - frame.height()), available.top()));
    return frame.marginsRemoved(margins);
}
