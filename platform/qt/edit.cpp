#include "platform/qt/edit.h"

#include "classlib/forms.h"
#include "platform/qt/application.h"
#include "platform/qt/characters.h"
#include "platform/qt/form.h"
#include "platform/qt/qtypes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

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

// What screen readers and voice control see of an edit and write into it
// (the accessibility interface): what Qt 6.4's own interface for a line edit
// gives (QAccessibleLineEdit, which cannot be derived from), but for an
// insertion past the end of the text, and lengths (end - start) reckoned
// without overflow, the offsets coming from outside. Qt's pads the text with spaces up to
// the offset before setting it (at INT_MAX, 4 GB and seconds); this one
// inserts at the end, the offset being past it. Every write ends in setText
// of the whole new text, as Qt's does, where the edit's rule meets it.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit EditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    static QAccessibleInterface *factory(const QString &className, QObject *object)
    {
        if (className != QLatin1String("QtEdit") || !object->isWidgetType())
            return nullptr;
        return new EditAccessible(static_cast<QLineEdit *>(object));
    }

    // The edit controls what is connected to its textChanged and
    // returnPressed, as with Qt's. Qt 6.4 makes an edit's interface for every
    // event that names the edit, a screen reader listening or not: the signals
    // are looked up when the relations are first asked for, not as each cell's
    // interface is made.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        if (!m_controllingSignalsAdded) {
            auto *self = const_cast<EditAccessible *>(this);
            self->m_controllingSignalsAdded = true;
            self->addControllingSignal(QStringLiteral("textChanged(const QString&)"));
            self->addControllingSignal(QStringLiteral("returnPressed()"));
        }
        return QAccessibleWidget::relations(match);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        QString text = type == QAccessible::Value ? edit()->displayText() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(type);
        if (text.isEmpty() && type == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
            return;
        }
        QString checked = text;
        int position = 0;
        if (const QValidator *validator = edit()->validator();
            validator && validator->validate(checked, position) != QValidator::Acceptable)
            return;
        edit()->setText(checked);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index != 0)
            return;
        *start = edit()->selectionStart();
        *end = *start + int(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            edit()->setSelection(start,
                                 int(std::clamp<qint64>(qint64(end) - start, INT_MIN, INT_MAX)));
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        return start > end ? QString() : edit()->displayText().mid(start, qsizetype(end) - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                             int *end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset,
                                                          boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                            int *end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset,
                                                         boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start,
                         int *end) const override
    {
        return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset,
                                                      boundary, start, end);
    }
    int characterCount() const override { return int(edit()->displayText().size()); }
    QRect characterRect(int offset) const override
    {
        // As Qt's: the character's place along the text's line, from the
        // edit's top text margin.
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return QRect();
        QTextLayout layout(edit()->displayText(), edit()->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QFontMetrics metrics(edit()->font());
        const QRect rect(int(line.cursorToX(offset)), edit()->textMargins().top(),
                         metrics.horizontalAdvance(character), metrics.height());
        return rect.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override
    {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset; // a line edit has none
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override
    {
        edit()->setText(edit()->text().remove(start, qsizetype(end) - start));
    }
    void insertText(int offset, const QString &text) override
    {
        const QString now = edit()->text();
        edit()->setText(QString(now).insert(std::min<qsizetype>(offset, now.size()), text));
    }
    void replaceText(int start, int end, const QString &text) override
    {
        edit()->setText(edit()->text().replace(start, qsizetype(end) - start, text));
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    bool m_controllingSignalsAdded = false;
};

} // namespace

// The one place where the rule is kept: Qt 6.4's QWidgetLineControl asks the
// validator, in finishChange, about every change of the text, whatever made
// it (a key, an input method, paste, drop, insert, setText, undo, redo; the
// accessibility interface writes through setText), with the text the change
// left and the cursor after it. Given back a changed text, it sets that text
// instead, starting its undo history afresh. The accessibility interface's
// setText (EditAccessible's, as Qt's own) asks it once beforehand too, about
// the text it is about to set: that question is let by, and the rule kept when
// the text is set. The validator never says
// Invalid: for setText, undo and redo Qt 6.4 keeps an invalid text all the
// same.
class QtEdit::Rule : public QValidator
{
public:
    explicit Rule(QtEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &cursor) const override
    {
        if (input == m_edit->text())
            m_edit->keepToRule(input, cursor);
        return Acceptable;
    }

private:
    QtEdit *m_edit;
};

QtEdit::QtEdit(QWidget *parent, String name) : QLineEdit(parent), TEdit(std::move(name))
{
    setObjectName(qString(Name()));
    static const bool accessible = [] {
        QAccessible::installFactory(&EditAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    setValidator(new Rule(this));
    // Qt tells of a change of the selection after the rule has seen the
    // change of the text that goes with it: what is kept here is the
    // selection the change met.
    connect(this, &QLineEdit::selectionChanged, this, &QtEdit::noteSelection);
    // Every change of the text, however it came, is told here: the text the
    // program reads (Text()) is kept from it.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { TextChanged(stringView(text)); });
    // The text colours that go with the background are set as the edit is
    // polished (before it is first shown), unless SetColor gave them first:
    // a cell given its colour as it is made sets its palette once.
}

bool QtEdit::event(QEvent *event)
{
    if (event->type() == QEvent::Polish && !m_colorSet)
        SetColor(palette().color(QPalette::Active, QPalette::Base));
    return QLineEdit::event(event);
}

void QtEdit::SetMaxLength(int characters)
{
    m_maxLength = characters;
}

void QtEdit::SetText(const QString &text)
{
    const QScopedValueRollback own(m_ownWrite, true);
    setText(text);
}

void QtEdit::SetText(StringView text)
{
    SetText(qString(text));
}

void QtEdit::SetColor(TColor color)
{
    SetColor(qColor(color));
}

void QtEdit::SetAccessibleName(StringView name)
{
    setAccessibleName(qString(name));
}

String QtEdit::AccessibleDescription() const
{
    return fromQString(accessibleDescription());
}

void QtEdit::SetAccessibleDescription(StringView description)
{
    setAccessibleDescription(qString(description));
}

void QtEdit::SetColor(const QColor &color)
{
    m_colorSet = true;
    // Edits made one after another start from the same palette (their
    // surroundings') and take one of a few colours (the cells' two): the
    // palette of the last two such pairs is kept, shared by the edits that
    // take it.
    struct Made
    {
        qint64 from;
        QRgba64 color;
        QPalette colours;
        bool changes;
    };
    static Made last[2] = {{-1, {}, {}, false}, {-1, {}, {}, false}};
    const QPalette current = palette();
    for (const Made &made : last) {
        if (made.from == current.cacheKey() && made.color == color.rgba64()) {
            if (made.changes)
                setPalette(made.colours);
            return;
        }
    }
    QPalette colours = current;
    colours.setColor(QPalette::Base, color); // every group, the disabled one too
    if (isLight(color)) {
        colours.setColor(QPalette::Text, Qt::black);
        colours.setColor(QPalette::Disabled, QPalette::Text, QColor(190, 190, 190));
    } else {
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    }
    // Setting a palette that changes nothing still costs a palette change of
    // the edit (a new edit in a light theme mostly has its colours already).
    const bool changes = colours != current;
    last[1] = last[0];
    last[0] = {current.cacheKey(), color.rgba64(), colours, changes};
    if (changes)
        setPalette(colours);
}

QtEdit::Change QtEdit::changeKept(const QString &before, const QString &after, int cursor) const
{
    const Change refused{before.size(), before.size(), QString()}; // the cursor to the end
    if ((!isEnabled() || RunHold::holding()) && !m_ownWrite)
        return refused;
    if (after == before)
        return {0, 0, QString()};

    // The change replaced before[start, end) by what lies between the same two
    // stretches of `after`. The program's own write replaces the whole text.
    // Otherwise the edit leaves its cursor after what it inserted: what
    // follows it is kept text. setText, through which the accessibility
    // interface writes too (an insertion at any place becomes setText of the
    // whole new text), starts the undo history afresh and leaves the cursor at
    // the end, which says nothing of where the change was: it is taken as the
    // least change from the one text to the other, so that text put before,
    // within or after a full edit's text is an insertion, not a replacement.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    if (!m_ownWrite) {
        const bool setText = !isUndoAvailable();
        if (!setText) {
            const QStringView tail =
                QStringView(after).mid(std::clamp<qsizetype>(cursor, 0, after.size()));
            suffix = QStringView(before).endsWith(tail) ? tail.size() : 0;
        }
        while (prefix < shorter - suffix && before[prefix] == after[prefix])
            ++prefix;
        while (setText && suffix < shorter - prefix &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        // Text put over a selection replaced all of it, even where it begins
        // or ends as the selection did ("👍🏽" over a selected "👍").
        if (!setText && m_selectionStart < m_selectionEnd && m_selectionEnd <= before.size()) {
            prefix = std::min(prefix, m_selectionStart);
            suffix = std::min(suffix, before.size() - m_selectionEnd);
        }
    }
    const QString inserted = after.mid(prefix, after.size() - suffix - prefix);
    // A selection that split a character took all of it; an insertion within
    // a character goes before it.
    Change change{prefix, before.size() - suffix, QString()};
    const bool insertion = change.start == change.end;
    while (change.start > 0 && !betweenCharacters(before, change.start))
        --change.start;
    if (insertion)
        change.end = change.start;
    while (change.end < before.size() && !betweenCharacters(before, change.end))
        ++change.end;

    // What arrived is cut at its first character that breaks the rule; text
    // that arrives and is cut to nothing changes nothing, as a key the edit
    // refuses.
    const QString kept = before.left(change.start) + before.mid(change.end);
    const qsizetype room = m_maxLength == 0
                               ? inserted.size()
                               : m_maxLength - qsizetype(characterCount(stringView(kept)));
    change.inserted = admissible(inserted, room);
    if (change.inserted.isEmpty() && !inserted.isEmpty())
        return refused;
    // Where what arrived joins what was there into other characters (a
    // regional indicator beside another), the result is held to the rule
    // whole.
    const QString result = before.left(change.start) + change.inserted + before.mid(change.end);
    const qsizetype limit = m_maxLength == 0 ? result.size() : m_maxLength;
    return admissible(result, limit) == result ? change : refused;
}

void QtEdit::keepToRule(QString &after, int &cursor)
{
    // The rule's own steps towards the text it keeps (below) are taken as
    // they come.
    if (m_correcting) {
        m_accepted = after;
        return;
    }
    // Whatever the change did to the selection, Qt tells of it later, or
    // (while the change is corrected below, its signals blocked) not at all.
    const auto noteAfterwards = qScopeGuard([this] { noteSelection(); });
    const QString before = m_accepted;
    const Change change = changeKept(before, after, cursor);
    const QString rightful = before.left(change.start) + change.inserted + before.mid(change.end);
    if (rightful == after) {
        m_accepted = after;
        return;
    }
    // Qt 6.4 marks the text changed until the change is finished: undo with
    // nothing to undo would ask the validator about the same change again.
    if (!isUndoAvailable()) {
        // Set from outside (setText, which starts the history afresh).
        after = rightful;
        cursor = int(change.start + change.inserted.size());
        m_accepted = after;
        return;
    }
    // The change is taken back through the undo history and made again as it
    // may be, as an edit: it stays one step of the history, which Qt 6.4 would
    // start afresh for a text given back from the validator. One step back
    // gives the text before the change, or (Qt groups insertions that follow
    // each other) an earlier one. A refused change announces nothing; one let
    // through, cut, is announced once, even where the step back gave it.
    const QScopedValueRollback correcting(m_correcting, true);
    QSignalBlocker quiet(this);
    undo();
    if (rightful != before)
        quiet.unblock();
    if (const QString now = text(); now != rightful || rightful != before) {
        const qsizetype shorter = std::min(now.size(), rightful.size());
        qsizetype head = 0; // what the two texts share at the start
        while (head < shorter && now[head] == rightful[head])
            ++head;
        qsizetype tail = 0; // and at the end
        while (tail < shorter - head &&
               now[now.size() - 1 - tail] == rightful[rightful.size() - 1 - tail])
            ++tail;
        setSelection(int(head), int(now.size() - tail - head));
        insert(rightful.mid(head, rightful.size() - tail - head));
    }
    after = text();
    cursor = cursorPosition();
    m_accepted = after;
}

void QtEdit::noteSelection()
{
    m_selectionStart = hasSelectedText() ? selectionStart() : 0;
    m_selectionEnd = hasSelectedText() ? selectionEnd() : 0;
}

QString QtEdit::filtered(const QString &typed)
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
        Char key = typed[i].unicode();
        qtApplication().guard([&] { OnKeyPress(this, key); });
        // A null character is ignored, whether the filter put it there or it
        // came so.
        if (key != 0)
            kept += key == typed[i].unicode() ? typed.mid(i, length) : QString(QChar(key));
        i += length - 1;
    }
    return kept;
}

void QtEdit::holdCursorToText()
{
    // Qt 6.4 lets an arrow key move the cursor over an input method's text in
    // the making (the preedit), past the end of the text, where its next edit
    // (Backspace) reads beyond the text.
    if (cursorPosition() > text().size())
        end(false);
}

void QtEdit::keyPressEvent(QKeyEvent *event)
{
    holdCursorToText();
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
    holdCursorToText();
    // A one-line edit keeps its keys: none goes on to scroll the window.
    event->accept();
}

bool QtEdit::keyWorks(QKeyCombination key)
{
    const int code = key.key();
    if (code >= Qt::Key_Escape)
        return true; // types nothing (Delete too: see typesNoCharacter)
    // What the key types: with Ctrl, a letter (or one of @ [ ] ^ _) gives
    // its control character.
    QChar typed = QChar(code);
    if (key.keyboardModifiers() & Qt::ControlModifier)
        typed = QChar(code & 0x1f);
    else if (!(key.keyboardModifiers() & Qt::ShiftModifier))
        typed = typed.toLower();
    return filtered(QString(typed)) == QString(typed);
}

void QtEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Qt's own menu names beside an entry the first key of its standard
    // binding; each entry names instead a key of that binding that works
    // here, or none.
    static const QKeySequence::StandardKey bound[] = {
        QKeySequence::Undo,  QKeySequence::Redo,   QKeySequence::Cut,      QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll};
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        const QString shown = action->text().section(u'\t', 1);
        if (shown.isEmpty())
            continue;
        for (const QKeySequence::StandardKey standardKey : bound) {
            if (QKeySequence(standardKey).toString(QKeySequence::NativeText) != shown)
                continue;
            // Of the keys that work, the one with the fewest modifiers
            // (Shift+Ins rather than Ctrl+Shift+Ins), the first of those; not
            // the function keys past F12 that X11 binds too (F18 pastes),
            // which a PC's keyboard lacks.
            QString key;
            int fewest = 0;
            for (const QKeySequence &binding : QKeySequence::keyBindings(standardKey)) {
                if (binding.count() != 1 || !keyWorks(binding[0]))
                    continue;
                const int code = binding[0].key();
                if (code >= Qt::Key_F13 && code <= Qt::Key_F35)
                    continue;
                const int modifiers = qPopulationCount(binding[0].keyboardModifiers().toInt());
                if (key.isEmpty() || modifiers < fewest) {
                    key = binding.toString(QKeySequence::NativeText);
                    fewest = modifiers;
                }
            }
            const QString entry = action->text().section(u'\t', 0, 0);
            action->setText(key.isEmpty() ? entry : entry + u'\t' + key);
            break;
        }
    }
    if (event->reason() == QContextMenuEvent::Keyboard) {
        for (QAction *action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                menu->setActiveAction(action);
                break;
            }
        }
    }
    // Qt gives the edit its focus back as the menu closes, while its window is
    // not yet active again: a screen reader that follows only the active
    // window misses it. Said again once the menu is gone.
    connect(menu, &QObject::destroyed, this, [this] {
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    });
    menu->popup(event->globalPos());
    event->accept();
}

void QtEdit::inputMethodEvent(QInputMethodEvent *event)
{
    holdCursorToText();
    const QString typed = event->commitString();
    // A backspace the filter lets through erases as a key; committed, it is no
    // text to insert.
    const QString kept = filtered(typed).remove(QChar(u'\b'));
    // Qt 6.4's QWidgetLineControl::processInputMethodEvent moves the cursor by
    // the replacement start without bound (past the end, inserting pads the
    // text with spaces) and replaces only what lies within the text. The
    // replacement is held to the text; a commit the filter refuses whole
    // replaces nothing.
    // The offsets come from outside, anywhere in int's range: they are
    // reckoned in 64 bits, where nothing overflows.
    const qint64 at = hasSelectedText() ? selectionStart() : cursorPosition();
    const qint64 rest = text().size() - selectedText().size();
    const qint64 start = std::clamp<qint64>(at + event->replacementStart(), 0, rest);
    const qint64 length = kept.isEmpty() && !typed.isEmpty()
                              ? 0
                              : std::clamp<qint64>(event->replacementLength(), 0, rest - start);
    QInputMethodEvent held(event->preeditString(), event->attributes());
    held.setCommitString(kept, int(start - at), int(length));
    QLineEdit::inputMethodEvent(&held);
}

void QtEdit::dropEvent(QDropEvent *event)
{
    // Qt 6.4's QLineEdit::dropEvent moves the cursor to the drop point,
    // dropping the selection, and afterwards puts the cursor after all of the
    // dropped text, past the end of what the edit kept of it.
    // A drop the rule refuses is ignored: a source that moves what it gives
    // keeps it.
    const QString before = text();
    if (!hasSelectedText())
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insert(event->mimeData()->text());
    if (text() == before) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
}

void QtEdit::changeEvent(QEvent *event)
{
    // Qt 6.4's QLineEdit leaves a change of the enabled state to QWidget, which
    // repaints the edit and tells screen readers, building the edit's
    // accessible interface to do so whether or not one listens. Here the
    // window may take over the repaint (many cells change at once), and
    // nothing is built for nobody.
    if (event->type() != QEvent::EnabledChange) {
        QLineEdit::changeEvent(event);
        return;
    }
    if (!QtForm::holdRepaint(this))
        update();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.disabled = true;
        QAccessibleStateChangeEvent accessible(this, changed);
        QAccessible::updateAccessibility(&accessible);
    }
}
