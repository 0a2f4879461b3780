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
//   first line break. Text put over a selection takes the selection's place.
// - The text itself keeps both rules however it is written: a text set from
//   outside (setText, the accessibility interface) is cut to its first line
//   and to MaxLength whole characters.
// - A null character, and a backspace committed by an input method, are never
//   inserted as text; Backspace as a key erases.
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

    // What the change from `before` to `after` leaves when the inserted text is
    // cut at its first line break and to the room MaxLength leaves. `cursor`
    // is where the edit put its cursor, after the inserted text; it becomes
    // the place after what is kept of it.
    QString limited(const QString &before, const QString &after, int *cursor) const;
    // A text cut to its first line and to MaxLength whole characters.
    QString withinRules(const QString &text) const;
    // The typed text that OnKeyPress lets through, character by character.
    QString filtered(const QString &typed);
    // Notes where the next change begins.
    void notePlace();
    void textHasChanged(const QString &text);

    int m_maxLength = 0;
    QString m_accepted;       // the text as of the last change
    qsizetype m_changeAt = 0; // the start of the selection, or the cursor
};
