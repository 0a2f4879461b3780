#include "platform/edit.h"

#include "platform/application.h"
#include "platform/characters.h"

#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

QString firstLine(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            return text.left(i);
        default:
            break;
        }
    }
    return text;
}

// Whether black text contrasts more with `color` than white text does.
bool isLight(const QColor &color)
{
    // Relative luminance, as the contrast ratio of text on its background is
    // reckoned: black on it gives (L + 0.05) / 0.05, white 1.05 / (L + 0.05).
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    const float luminance = 0.2126f * linear(color.redF()) + 0.7152f * linear(color.greenF()) +
                            0.0722f * linear(color.blueF());
    return (luminance + 0.05f) * (luminance + 0.05f) > 0.05f * 1.05f;
}

// Whether `position` lies between two characters of `text` as a person sees
// them (or at either end).
bool betweenCharacters(const QString &text, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// Keys that type no character even where the window system attaches one.
bool typesNoCharacter(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        return event.text().isEmpty();
    }
}

} // namespace

// Applies MaxLength and the one-line rule to every change of the text. A change
// the user makes that would leave no room for what it inserts is refused, as a
// full edit refuses a typed character; a text set from outside is cut.
class TEdit::Limit : public QValidator
{
public:
    explicit Limit(TEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &cursor) const override
    {
        const QString &before = m_edit->m_accepted;
        if (input == before)
            return Acceptable;
        if (!m_edit->isUndoAvailable()) {
            // A text set from outside (setText, the accessibility interface),
            // which starts the edit's undo history afresh; every change the
            // edit makes itself is on that history by now. The edit keeps
            // such a text even when told it is invalid, so it is cut here.
            input = m_edit->withinRules(input);
            cursor = int(input.size());
            return Acceptable;
        }
        // A change of the user's (typing, paste, drop, an input method), which
        // the edit takes back when it is refused.
        int place = cursor;
        const QString result = m_edit->limited(before, input, &place);
        if (result == before)
            return Invalid;
        if (result != input) {
            input = result;
            cursor = place;
        }
        return Acceptable;
    }

private:
    TEdit *m_edit;
};

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new Limit(this));
    connect(this, &QLineEdit::textChanged, this, &TEdit::textHasChanged);
    // The edit tells of a moved cursor or selection before it changes its
    // text again, and after the change it is making.
    connect(this, &QLineEdit::cursorPositionChanged, this, &TEdit::notePlace);
    connect(this, &QLineEdit::selectionChanged, this, &TEdit::notePlace);
    SetColor(palette().color(QPalette::Active, QPalette::Base));
}

void TEdit::notePlace()
{
    m_changeAt = hasSelectedText() ? selectionStart() : cursorPosition();
}

// The last word on the text itself, whatever wrote it: a text that breaks the
// rules (one the validator could only refuse and the edit kept all the same)
// is cut at once.
void TEdit::textHasChanged(const QString &text)
{
    if (const QString rightful = withinRules(text); rightful != text) {
        setText(rightful); // changes the text again, to one that is kept
        return;
    }
    m_accepted = text;
}

void TEdit::SetMaxLength(int characters)
{
    m_maxLength = characters;
}

void TEdit::SetColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color); // every group, the disabled one too
    if (isLight(color)) {
        colours.setColor(QPalette::Text, Qt::black);
        colours.setColor(QPalette::Disabled, QPalette::Text, QColor(190, 190, 190));
    } else {
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    }
    setPalette(colours);
}

QString TEdit::limited(const QString &before, const QString &after, int *cursor) const
{
    // The change replaced before[start, before.size() - suffix) by
    // after[start, after.size() - suffix). The edit leaves its cursor after
    // what it inserted: what follows the cursor is kept text.
    const qsizetype place = std::clamp<qsizetype>(*cursor, 0, after.size());
    const QStringView tail = QStringView(after).mid(place);
    qsizetype suffix = 0;
    if (QStringView(before).endsWith(tail)) {
        suffix = tail.size();
    } else {
        while (suffix < before.size() && suffix < after.size() &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        while (suffix > 0 && !betweenCharacters(after, after.size() - suffix))
            --suffix;
    }
    // It began where the selection began, or at the cursor (or, as Backspace
    // does, before it). Where that does not fit (an input method that replaces
    // text around the cursor), it began where the texts part, at the start of
    // a whole character.
    const qsizetype most = std::min(before.size(), after.size()) - suffix;
    qsizetype start = std::min(m_changeAt, place);
    if (start < 0 || start > most ||
        QStringView(after).left(start) != QStringView(before).left(start)) {
        start = 0;
        while (start < most && before[start] == after[start])
            ++start;
        while (start > 0 && !betweenCharacters(after, start))
            --start;
    }

    const QString kept = before.left(start) + before.right(suffix);
    QString inserted = firstLine(after.mid(start, after.size() - suffix - start));
    if (m_maxLength > 0) {
        const qsizetype room = m_maxLength - characters(kept).size();
        inserted = room > 0 ? characters(inserted).mid(0, room).join(QString()) : QString();
    }
    *cursor = static_cast<int>(start + inserted.size());
    return before.left(start) + inserted + before.right(suffix);
}

QString TEdit::withinRules(const QString &text) const
{
    QString line = firstLine(text);
    if (m_maxLength > 0 && line.size() > m_maxLength)
        line = characters(line).mid(0, m_maxLength).join(QString());
    return line;
}

QString TEdit::filtered(const QString &typed)
{
    if (!OnKeyPress)
        return typed;
    QString kept;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // A character outside the basic plane is offered by its first half
        // and kept or dropped whole.
        const qsizetype length =
            typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate() ? 2
                                                                                                : 1;
        QChar key = typed[i];
        Application().guard([&] { OnKeyPress(this, key); });
        // A null character is ignored, whether the filter put it there or it
        // came so.
        if (!key.isNull())
            kept += key == typed[i] ? typed.mid(i, length) : QString(key);
        i += length - 1;
    }
    return kept;
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (typesNoCharacter(*event)) {
        QLineEdit::keyPressEvent(event);
    } else if (const QString kept = filtered(event->text()); kept == event->text()) {
        QLineEdit::keyPressEvent(event);
    } else if (!kept.isEmpty()) {
        QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                           event->nativeVirtualKey(), event->nativeModifiers(), kept,
                           event->isAutoRepeat(), event->count());
        QLineEdit::keyPressEvent(&replaced);
    }
    // A one-line edit keeps its keys: none goes on to scroll the window.
    event->accept();
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString typed = event->commitString();
    // A backspace the filter lets through erases as a key; committed, it is no
    // text to insert.
    const QString kept = filtered(typed).remove(QChar(u'\b'));
    if (kept == typed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    if (!kept.isEmpty())
        replaced.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
}
