#pragma once

#include <QObject>

// While it lives, the mouse clicks and key presses that reach the application
// are dropped. A handler that holds the application's one thread for a while
// lets window messages run now and then; clicks and keys the user gave in the
// meantime would otherwise be carried out then, on controls the handler has
// enabled again, as if given afterwards. Close requests, repaints, mouse moves
// and the wheel still go through.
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
};
