#pragma once

#include <QPushButton>

// A push button as the class library has it: besides Space, Return and the
// keypad's Enter click it while it has the focus.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
