#pragma once

#include "classlib/controls.h"

#include <QPushButton>

// A push button as the class library has it: besides Space, Return and the
// keypad's Enter click it while it has the focus.
//
// OnClick is where a click is carried out, however it came: the mouse, a key,
// a mnemonic, an accessibility action ("Press", an animated click that lets go
// a moment later), or click() called from anywhere. A click that began while a
// RunHold held the application, or that comes while one does, is not carried
// out: not then, and not when an animated click lets go after the lock.
class QtButton : public QPushButton, public TButton
{
    Q_OBJECT

public:
    explicit QtButton(QWidget *parent = nullptr, String name = {});

    void Click() override { click(); }
    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override { setFocus(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void carryOut();

    bool m_begunWhileHeld = false; // the press of the click on its way
};
