#include "platform/edit.h"

#include "platform/application.h"
#include "platform/characters.h"

#include <QKeyEvent>
#include <QValidator>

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

// Applies MaxLength and the one-line rule to every change of the text: a
// change that would leave no room for what it inserts is refused, as a full
// edit refuses a typed character.
class TEdit::Limit : public QValidator
{
public:
    explicit Limit(TEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &cursor) const override
    {
        const QString &before = m_edit->m_accepted;
        if (input == before)
            return Acceptable;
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
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_accepted = text; });
    SetColor(palette().color(QPalette::Active, QPalette::Base));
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
    // The change replaced before[prefix, before.size() - suffix) by
    // after[prefix, after.size() - suffix).
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Do not split a character at either end of the change.
    const auto continuesCharacter = [](QChar c) { return c.isLowSurrogate() || c.isMark(); };
    while (prefix > 0 && prefix < after.size() && continuesCharacter(after[prefix]))
        --prefix;
    while (suffix > 0 && continuesCharacter(after[after.size() - suffix]))
        --suffix;

    const QString kept = before.left(prefix) + before.right(suffix);
    QString inserted = firstLine(after.mid(prefix, after.size() - suffix - prefix));
    if (m_maxLength > 0) {
        const qsizetype room = m_maxLength - characters(kept).size();
        inserted = room > 0 ? characters(inserted).mid(0, room).join(QString()) : QString();
    }
    if (cursor)
        *cursor = static_cast<int>(prefix + inserted.size());
    return before.left(prefix) + inserted + before.right(suffix);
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
        if (key == typed[i])
            kept += typed.mid(i, length);
        else if (!key.isNull())
            kept += key;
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
    const QString kept = filtered(typed);
    if (kept == typed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    if (!kept.isEmpty())
        replaced.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
}
