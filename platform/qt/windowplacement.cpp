#include "platform/qt/windowplacement.h"

#include "platform/qt/application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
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
#endif

} // namespace

WindowPlacement::WindowPlacement(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowPlacement::~WindowPlacement()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && m_window->isWindow()) {
        if (event->type() == QEvent::Show && m_framePlacement == FramePlacement::NotShown)
            firstShown();
        else if (event->type() == QEvent::WindowStateChange)
            refuseMaximised(event->spontaneous());
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::firstShown()
{
    // Every way a window's state changes ends in its window handle: a button
    // of a title bar the toolkit draws itself (on Wayland) changes it there
    // directly, without a state change event on the widget.
    if (QWindow *handle = m_window->windowHandle()) {
        connect(handle, &QWindow::windowStateChanged, this,
                [this] { Application().guard([this] { keepNormalState(); }); });
    }
    // Placed now with the frame as Qt knows it: on X11 none yet (the window
    // manager frames the window once it is mapped, and announces the frame:
    // see nativeEventFilter); on Wayland the title bar Qt draws itself.
    m_framePlacement = FramePlacement::AwaitingFrame;
    if (const QScreen *place = m_window->screen())
        placeOnScreen(place->availableGeometry());
}

bool WindowPlacement::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#if QT_CONFIG(xcb)
    if (m_framePlacement == FramePlacement::AwaitingFrame &&
        eventType == QByteArrayLiteral("xcb_generic_event_t")) {
        const auto *generic = static_cast<const xcb_generic_event_t *>(message);
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        // The top bit marks an event sent by another client (SendEvent).
        if ((generic->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            notify->state == XCB_PROPERTY_NEW_VALUE && m_window->windowHandle() &&
            notify->window == m_window->winId()) {
            xcb_connection_t *connection = x11Connection(m_window);
            if (connection && notify->atom == frameExtentsAtom(connection))
                Application().guard([this] { placeWithFrame(); });
        }
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false; // Qt handles the event as ever
}

void WindowPlacement::placeWithFrame()
{
    m_framePlacement = FramePlacement::PlacedWithFrame;
    if (const QScreen *place = m_window->screen())
        placeOnScreen(place->availableGeometry());
}

quint32 WindowPlacement::frameExtentsAtom(void *connection)
{
#if QT_CONFIG(xcb)
    if (connection != m_atomConnection) {
        auto *x11 = static_cast<xcb_connection_t *>(connection);
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(x11, xcb_intern_atom(x11, false, sizeof name - 1, name), nullptr);
        m_frameExtentsAtom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        m_atomConnection = connection;
        std::free(reply);
    }
    return m_frameExtentsAtom;
#else
    Q_UNUSED(connection);
    return 0;
#endif
}

QMargins WindowPlacement::x11FrameExtents()
{
#if QT_CONFIG(xcb)
    // Qt's own frame geometry is read once the window is configured and may
    // miss a frame added later.
    xcb_connection_t *connection = x11Connection(m_window);
    const xcb_atom_t atom = connection ? frameExtentsAtom(connection) : xcb_atom_t(XCB_ATOM_NONE);
    if (atom == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, static_cast<xcb_window_t>(m_window->winId()), atom,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    QMargins extents;
    if (property && property->format == 32 && xcb_get_property_value_length(property) == 16) {
        const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(property));
        const qreal ratio = m_window->windowHandle()->devicePixelRatio();
        const auto scaled = [ratio](uint32_t pixels) { return int(std::ceil(pixels / ratio)); };
        // Left, right, top, bottom.
        extents = QMargins(scaled(value[0]), scaled(value[2]), scaled(value[1]), scaled(value[3]));
    }
    std::free(property);
    return extents;
#else
    return {};
#endif
}

QMargins WindowPlacement::frameMargins()
{
    const QMargins x11 = x11FrameExtents();
    if (!x11.isNull())
        return x11;
    const QRect inside = m_window->geometry();
    const QRect frame = m_window->frameGeometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

void WindowPlacement::refuseMaximised(bool fromDesktop)
{
    // The desktop reports the window normal again: it has its own size back.
    if (m_sizeFreed && fromDesktop && !(m_window->windowState() & refusedStates)) {
        m_sizeFreed = false;
        if (QWindow *handle = m_window->windowHandle()) {
            handle->setMinimumSize(m_window->minimumSize());
            handle->setMaximumSize(m_window->maximumSize());
        }
    }
    keepNormalState();
}

void WindowPlacement::keepNormalState()
{
    if (m_window->windowState() & refusedStates)
        m_window->setWindowState(m_window->windowState() & ~refusedStates);
    QWindow *handle = m_window->windowHandle();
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
                if (QWindow *handle = m_window->windowHandle())
                    handle->setWindowStates(handle->windowStates() & ~refusedStates);
            });
        },
        Qt::QueuedConnection);
}

void WindowPlacement::placeOnScreen(const QRect &available)
{
    const QRect inside = m_window->geometry();
    const QMargins margins = frameMargins();
    const QRect fitted = fitOnScreen(inside, margins, available);
    if (fitted.size() != inside.size())
        m_window->setFixedSize(fitted.size());
    // Placed by its inside: Qt places a window by its frame only as far as it
    // knows the frame, which may be later than the window manager's.
    if (fitted.topLeft() != inside.topLeft())
        m_window->setGeometry(fitted);
}

QRect WindowPlacement::fitOnScreen(const QRect &geometry, const QMargins &margins,
                                   const QRect &available)
{
    QRect frame = geometry.marginsAdded(margins);
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveLeft(
        std::max(std::min(frame.left(), available.right() + 1 - frame.width()), available.left()));
    frame.moveTop(
        std::max(std::min(frame.top(), available.bottom() + 1 - frame.height()), available.top()));
    return frame.marginsRemoved(margins);
}
