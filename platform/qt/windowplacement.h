#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Where a window of a fixed size goes on the screen, and the desktop's quirks
// around that. Watches the window it is made for (its parent):
//
// - On its first showing the window is moved just enough to lie on the
//   screen's free area, counting the frame as far as Qt knows it; and again,
//   once, when an X11 window manager announces the frame it has put around
//   the window (a PropertyNotify of _NET_FRAME_EXTENTS): it is not known
//   before. Where the screen is smaller than the whole window, the window is
//   made smaller (see fitOnScreen).
// - The window is never maximised nor made full screen, however that is asked
//   for (by the program, a title bar the toolkit draws, or the desktop): such
//   a state is put back at once and the window keeps its size. On Wayland the
//   compositor's maximised size is taken for a moment first, as the protocol
//   demands (see keepNormalState).
class WindowPlacement : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowPlacement(QWidget *window);
    ~WindowPlacement() override;

    // Where a window whose inside is `geometry`, with a frame of `margins` (title
    // bar and borders) around it, goes on a screen whose free area is
    // `available`: the inside it then has. The frame is moved just enough to lie
    // inside that area; where the whole frame is larger than the area, the
    // inside is made smaller so that the frame fills the area and no more.
    static QRect fitOnScreen(const QRect &geometry, const QMargins &margins,
                             const QRect &available);

    // Moves the window, and makes it smaller where it must be, so that its whole
    // frame lies on the free area `available` (see fitOnScreen).
    void placeOnScreen(const QRect &available);

protected:
    // The window's first showing and its state changes.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The X events of the window's properties: Qt 6.4's xcb platform hands
    // every X event to the application's native event filters before it
    // handles it itself (QXcbConnection::handleXcbEvent).
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Placed now with the frame as Qt knows it.
    void firstShown();
    // Places the window on the screen again, counting the frame the window
    // manager has announced.
    void placeWithFrame();
    // The frame around the window: title bar and borders.
    QMargins frameMargins();
    // The frame the X11 window manager has announced (_NET_FRAME_EXTENTS), in
    // the window's pixels, rounded up; empty where it has announced none or the
    // window is not on X11.
    QMargins x11FrameExtents();
    // The atom _NET_FRAME_EXTENTS of `connection` (an xcb_connection_t),
    // asked of its server once; 0 where there is none.
    quint32 frameExtentsAtom(void *connection);

    // A maximised or full-screen state is put back; when the desktop
    // (`fromDesktop`) reports the window normal again, its size is fixed again.
    void refuseMaximised(bool fromDesktop);
    // Puts back the window's normal state when it is maximised or full screen.
    void keepNormalState();

    QWidget *m_window;
    enum class FramePlacement
    {
        NotShown,        // never shown yet
        AwaitingFrame,   // placed on the first showing; the window manager's frame to come
        PlacedWithFrame, // placed again with the frame the window manager announced
    };
    FramePlacement m_framePlacement = FramePlacement::NotShown;
    bool m_sizeFreed = false; // the window handle's size is not fixed meanwhile
    // The atom, and the connection it was asked of: a window that comes to
    // another display (another connection) asks again.
    void *m_atomConnection = nullptr;
    quint32 m_frameExtentsAtom = 0;
};
