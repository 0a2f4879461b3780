#pragma once

#include <QWidget>

class QLabel;

// What the program tells a screen reader without a control to point at: a
// notification that the screen reader speaks as it is shown ("notification 23
// vakken ingevuld"). It lies outside every view and paints nothing, takes no
// focus and no mouse: the window looks and behaves as without it. Its
// accessible role is QAccessible::Notification (Qt has no announcement of its
// own); its text is held by a label inside it, where a screen reader takes a
// notification's text for braille and its history of notifications (Orca
// passes over a label whose text the notification's name holds, and speaks a
// notification's description after its labels, so the notification itself
// has neither: the text is said once, and kept). Saying a
// new text hides it, puts the text in and shows it again, once the updates a
// run held back have been sent on (AccessibleEventHold); the window keeps the
// text as its accessible description until the next one, or until forget().
class Announcement : public QWidget
{
    Q_OBJECT

public:
    explicit Announcement(QWidget *window);

    // Shows `text` to the accessibility clients, at once or after what the
    // hold of a run still has to send on.
    void say(const QString &text);

    // The text last said, or nothing.
    QString text() const;

    // The window's description emptied: what was said last is over.
    void forget();

private:
    QLabel *m_text;
};
