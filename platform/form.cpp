#include "platform/form.h"

#include "platform/application.h"
#include "platform/checkbox.h"
#include "platform/checkboxpanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// The states the window never keeps.
constexpr Qt::WindowStates refusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

#if QT_CONFIG(xcb)
// The connection to the X server, where the window is on X11.
xcb_connection_t *x11Connection(const QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle())
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The property in which an X11 window manager announces the frame it has put
// around a window (the EWMH's _NET_FRAME_EXTENTS), asked of the server once.
xcb_atom_t frameExtentsAtom(xcb_connection_t *connection)
{
    static const xcb_atom_t atom = [connection] {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr);
        const xcb_atom_t interned = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return interned;
    }();
    return atom;
}
#endif

// The frame the X11 window manager has put around `window`, as it announces it
// (_NET_FRAME_EXTENTS), in the window's pixels, rounded up; empty where it has
// announced none or the window is not on X11. Qt's own frame geometry is
// read once the window is configured and may miss a frame added later.
QMargins x11FrameExtents(const QWidget *window)
{
#if QT_CONFIG(xcb)
    xcb_connection_t *connection = x11Connection(window);
    const xcb_atom_t atom = connection ? frameExtentsAtom(connection) : xcb_atom_t(XCB_ATOM_NONE);
    if (atom == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, static_cast<xcb_window_t>(window->winId()), atom,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    QMargins extents;
    if (property && property->format == 32 && xcb_get_property_value_length(property) == 16) {
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(property));
        const qreal ratio = window->windowHandle()->devicePixelRatio();
        const auto scaled = [ratio](uint32_t pixels) { return int(std::ceil(pixels / ratio)); };
        // Left, right, top, bottom.
        extents = QMargins(scaled(value[0]), scaled(value[2]), scaled(value[1]), scaled(value[3]));
    }
    std::free(property);
    return extents;
#else
    Q_UNUSED(window);
    return {};
#endif
}

// The frame around a window: title bar and borders.
QMargins frameMargins(const QWidget *window)
{
    const QMargins x11 = x11FrameExtents(window);
    if (!x11.isNull())
        return x11;
    const QRect inside = window->geometry();
    const QRect frame = window->frameGeometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

} // namespace

TForm::TForm(QWidget *parent) : QScrollArea(parent)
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

void TForm::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_framePlacement != FramePlacement::NotShown || !isWindow())
        return;
    // Every way a window's state changes ends in its window handle: a button
    // of a title bar the toolkit draws itself (on Wayland) changes it there
    // directly, without a state change event on this widget.
    if (QWindow *handle = windowHandle()) {
        connect(handle, &QWindow::windowStateChanged, this,
                [this] { Application().guard([this] { keepNormalState(); }); });
    }
    // Placed now with the frame as Qt knows it: on X11 none yet (the window
    // manager frames the window once it is mapped, and announces the frame:
    // see nativeEvent); on Wayland the title bar Qt draws itself.
    m_framePlacement = FramePlacement::AwaitingFrame;
    if (const QScreen *place = screen())
        placeOnScreen(place->availableGeometry());
}

bool TForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
#if QT_CONFIG(xcb)
    // Qt 6.4's xcb platform hands each window the X events that concern it,
    // the PropertyNotify of its own properties among them, before it handles
    // them itself (QXcbWindow::handleNativeEvent).
    if (m_framePlacement == FramePlacement::AwaitingFrame &&
        eventType == QByteArrayLiteral("xcb_generic_event_t")) {
        const auto *generic = static_cast<const xcb_generic_event_t *>(message);
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        // The top bit marks an event sent by another client (SendEvent).
        if ((generic->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            notify->state == XCB_PROPERTY_NEW_VALUE && notify->window == winId()) {
            xcb_connection_t *connection = x11Connection(this);
            if (connection && notify->atom == frameExtentsAtom(connection))
                Application().guard([this] { placeWithFrame(); });
        }
    }
#endif
    return QScrollArea::nativeEvent(eventType, message, result);
}

void TForm::placeWithFrame()
{
    m_framePlacement = FramePlacement::PlacedWithFrame;
    if (const QScreen *place = screen())
        placeOnScreen(place->availableGeometry());
}

void TForm::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (!isWindow())
        return;
    if (event->type() == QEvent::ActivationChange)
        keepNoControlFocused();
    else if (event->type() == QEvent::WindowStateChange)
        refuseMaximised(event->spontaneous());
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

void TForm::refuseMaximised(bool fromDesktop)
{
    // The desktop reports the window normal again: it has its own size back.
    if (m_sizeFreed && fromDesktop && !(windowState() & refusedStates)) {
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
    // Once the compositor's answer has been taken, after this event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Application().guard([this] {
                if (QWindow *handle = windowHandle())
                    handle->setWindowStates(handle->windowStates() & ~refusedStates);
            });
        },
        Qt::QueuedConnection);
}

void TForm::placeOnScreen(const QRect &available)
{
    const QRect inside = geometry();
    const QMargins margins = frameMargins(this);
    const QRect fitted = fitOnScreen(inside, margins, available);
    if (fitted.size() != inside.size())
        setFixedSize(fitted.size());
    // Placed by its inside: Qt places a window by its frame only as far as it
    // knows the frame, which may be later than the window manager's.
    if (fitted.topLeft() != inside.topLeft())
        setGeometry(fitted);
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
