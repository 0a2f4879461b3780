#pragma once

#include "classlib/controls.h"

#include <QLineEdit>

// A one-line edit as the class library has it.
//
// - OnKeyPress sees every character typed into the edit, whether it comes
//   from a key press or is committed by an input method (dead keys, Compose,
//   an input-method editor), and may replace it; a null character makes the
//   edit ignore it. Keys that type no character (arrows, Delete, Tab) do not
//   reach it.
// - Its text keeps one rule, however it is written (keys, input methods,
//   paste, drop, setText, the accessibility interface, undo and redo): at most
//   MaxLength whole characters, as a person sees them (an emoji or a letter
//   with its accents is one character, never half of one), and nothing that
//   shows nothing: no line break, control character or blank, no
//   default-ignorable code point (joiners, variation selectors, fillers,
//   tags), no character that draws no glyph of its own (the blank braille
//   pattern, the null notehead), no combining mark but one that arrives with
//   the character it belongs to, and nothing that draws apart from the
//   character before it (see admissible, classlib/characters.h), all by the
//   program's own Unicode 15.0. What arrives is cut where it arrives, at the first
//   character (or code point) that would break the rule: "5" and a joiner
//   leave "5". A full edit with nothing selected takes nothing more, at any
//   place and through any call (the accessibility interface's insertion at
//   the front is setText of the whole new text, and is still an insertion),
//   and text put over a selection takes the selection's place. Dropped onto
//   an edit with text selected, text takes the selection's place too, as
//   pasted text does; a drop the rule refuses is ignored, so that a source
//   that moves what it gives keeps it. Offsets from outside (an input
//   method's, the accessibility interface's) may lie anywhere in int's range;
//   an insertion through the accessibility interface past the end of the text
//   goes at its end.
// - Disabled, or while a RunHold holds the application, it keeps its text:
//   only SetText, the program's own write, changes it then.
// - A null character, and a backspace committed by an input method, never
//   reach the text; Backspace as a key erases.
// - The edit keeps the keys it has no use for (Up, Page Down, ...): they never
//   scroll the window around it.
// - Its context menu names, beside each entry, only a key that works in the
//   edit: one whose character OnKeyPress lets through, or one that types
//   none (Shift+Insert pastes; Ctrl+V types a control character, which the
//   program's filter drops). Opened from the keyboard (the Menu key,
//   Shift+F10), the menu has its first entry that can be chosen current, so
//   that a screen reader hears it open.
// - Disabled, it keeps its background colour and greys its text.
// - Its text keeps a colour that reads on its background, whatever colours
//   the desktop's theme gives the rest of the window: dark on a light
//   background, light on a dark one.
class QtEdit : public QLineEdit, public TEdit
{
    Q_OBJECT

public:
    explicit QtEdit(QWidget *parent = nullptr, String name = {});

    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int characters) override; // 0: no limit

    // The program's own write: taken while the edit is disabled or locked too,
    // and held to the rest of the rule.
    void SetText(const QString &text);
    void SetText(StringView text) override;

    // The background colour, shown whether the edit is enabled or not, and the
    // text colours that go with it: on a light colour those of a light theme
    // (black, and Qt's light grey when disabled), on a dark one white and grey.
    void SetColor(const QColor &color);
    void SetColor(TColor color) override;

    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override { setFocus(); }
    void SetAccessibleName(StringView name) override;
    String AccessibleDescription() const override;
    void SetAccessibleDescription(StringView description) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class Rule;
    friend class Rule;

    // A change of the text: before[start, end) replaced by `inserted`.
    struct Change
    {
        qsizetype start;
        qsizetype end;
        QString inserted;
    };
    // The change the rule lets through of the one from `before` to `after`,
    // `cursor` where the edit put its cursor.
    Change changeKept(const QString &before, const QString &after, int cursor) const;
    // Holds `after`, the text a change has just left, and `cursor`, to the
    // rule; see Rule.
    void keepToRule(QString &after, int &cursor);
    // The typed text that OnKeyPress lets through, character by character.
    QString filtered(const QString &typed);
    // Whether pressing `key` does in the edit what Qt binds it to: it types
    // no character, or one that OnKeyPress lets through.
    bool keyWorks(QKeyCombination key);
    // Keeps the edit's selection as it stands.
    void noteSelection();
    // Brings a cursor past the end of the text back to the end.
    void holdCursorToText();

    int m_maxLength = 0;
    bool m_colorSet = false;        // SetColor has given the colours
    QString m_accepted;             // the text as of the last change, which keeps the rule
    bool m_ownWrite = false;        // SetText is writing
    bool m_correcting = false;      // keepToRule is taking a change back and making it as it may be
    qsizetype m_selectionStart = 0; // the selection the next change meets, if it
    qsizetype m_selectionEnd = 0;   // holds anything
};
