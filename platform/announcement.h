#pragma once

#include <QWidget>

// What the program tells a screen reader without a control to point at: a
// notification that the screen reader speaks as it is shown ("notification 23
// vakken ingevuld"). It lies outside every view and paints nothing, takes no
// focus and no mouse: the window looks and behaves as without it. Its
// accessible role is QAccessible::Notification (Qt has no announcement of its
// own); saying a new text hides it, names it and shows it again, once the
// updates a run held back have been sent on (AccessibleEventHold).
class Announcement : public QWidget
{
    Q_OBJECT

public:
    explicit Announcement(QWidget *window);

    // Shows `text` to the accessibility clients, at once or after what the
    // hold of a run still has to send on.
    void say(const QString &text);
};
