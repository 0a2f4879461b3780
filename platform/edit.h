#pragma once

#include <QLineEdit>

#include <functional>

// A one-line edit as the class library has it.
//
// - OnKeyPress sees every character typed into the edit, whether it comes
//   from a key press or is committed by an input method (dead keys, Compose,
//   an input-method editor), and may replace it; a null character makes the
//   edit ignore it. Keys that type no character (arrows, Delete, Tab) do not
//   reach it.
// - MaxLength limits what the user puts in to that many whole characters, as
//   a person sees them: a pasted emoji or a letter with a combining accent is
//   taken whole or not at all. Inserted text (pasted, dropped) is cut at its
//   first line break.
// - The edit keeps the keys it has no use for (Up, Page Down, ...): they never
//   scroll the window around it.
// - Disabled, it keeps its background colour and greys its text.
// - Its text keeps a colour that reads on its background, whatever colours
//   the desktop's theme gives the rest of the window: dark on a light
//   background, light on a dark one.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    using KeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;

    explicit TEdit(QWidget *parent = nullptr);

    KeyPressEvent OnKeyPress;

    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int characters); // 0: no limit

    // The background colour, shown whether the edit is enabled or not, and the
    // text colours that go with it: on a light colour those of a light theme
    // (black, and Qt's light grey when disabled), on a dark one white and grey.
    void SetColor(const QColor &color);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    class Limit;
    friend class Limit;

    // What the user's change from `before` to `after` leaves when the inserted
    // text is cut at its first line break and to the room MaxLength leaves;
    // `cursor` becomes the place after the inserted text.
    QString limited(const QString &before, const QString &after, int *cursor) const;
    // The typed text that OnKeyPress lets through, character by character.
    QString filtered(const QString &typed);

    int m_maxLength = 0;
    QString m_accepted; // the text as of the last change
};
