#pragma once

#include <QPushButton>

#include <functional>

// A push button as the class library has it: besides Space, Return and the
// keypad's Enter click it while it has the focus.
//
// OnClick is where a click is carried out, however it came: the mouse, a key,
// a mnemonic, an accessibility action ("Press", an animated click that lets go
// a moment later), or click() called from anywhere. A click that began while a
// RunHold held the application, or that comes while one does, is not carried
// out: not then, and not when an animated click lets go after the lock.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject *Sender)>;

    explicit TButton(QWidget *parent = nullptr);

    NotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void carryOut();

    bool m_begunWhileHeld = false; // the press of the click on its way
};
