#pragma once

#include "classlib/controls.h"

#include <QLabel>

// A label as the class library has it: a line of text in a colour of its own.
class QtLabel : public QLabel, public TLabel
{
    Q_OBJECT

public:
    explicit QtLabel(QWidget *parent = nullptr, String name = {});

    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override {} // takes no focus
    void SetFontColor(TColor color);
};
