#pragma once

#include "platform/componentindex.h"

#include <QScrollArea>
#include <QStringView>

// A window that scrolls over all of its controls and finds them by name.
// The controls sit on one content widget, at fixed places in the scrollable
// area; the scroll range covers every one of them.
class TForm : public QScrollArea
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    // The control owned by this window with that name, compared without
    // regard to case, or nullptr.
    QObject *FindComponent(QStringView name) const { return m_components.find(name); }

    // Number of named controls.
    qsizetype ComponentCount() const { return m_components.size(); }

protected:
    // Creates a named control at (left, top) with the given size.
    template <class Control>
    Control *createControl(const QString &name, int left, int top, int width, int height)
    {
        auto *control = new Control(widget());
        control->setObjectName(name);
        control->setGeometry(left, top, width, height);
        m_components.add(control);
        return control;
    }

    // Fixes the scroll range to cover every control, and sizes the window so
    // that the area inside its scroll bars is clientWidth x clientHeight and
    // cannot be resized.
    void fixLayout(int clientWidth, int clientHeight);

private:
    ComponentIndex m_components;
};
