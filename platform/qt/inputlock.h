#pragma once

#include <QObject>

// While it lives, the mouse clicks and key presses that reach the application
// are dropped. A handler that holds the application's one thread for a while
// lets window messages run now and then; clicks and keys the user gave in the
// meantime would otherwise be carried out then, on controls the handler has
// enabled again, as if given afterwards. Close requests, repaints, mouse moves
// and the wheel still go through. QtApplication takes one for the outermost
// RunHold.
//
// Not QEventLoop::ExcludeUserInputEvents for the handler's message points:
// that keeps the input back and delivers it at the next message point without
// the flag, which is exactly the carrying out afterwards that must not happen.
//
// A press is dropped with everything that belongs to it (its release, a double
// click); the release of a mouse button pressed before the lock is delivered,
// so that the control it was pressed on (a scroll bar's arrow) lets go.
class InputLock : public QObject
{
    Q_OBJECT

public:
    InputLock();
    ~InputLock() override;

    InputLock(const InputLock &) = delete;
    InputLock &operator=(const InputLock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The mouse buttons pressed before the lock whose releases are still to
    // come.
    Qt::MouseButtons m_pressedBefore;
};
