// The one-line edit's rule on its own text, however the text is written: keys,
// input methods, paste, drop, setText, the accessibility interface, undo and
// redo, with the edit enabled, disabled or locked. The paths that once broke
// it, as a table, and a property test: random sequences of every operation,
// the rule asserted after each step by an oracle of the test's own, which
// reads Unicode's properties from a table made from the Unicode Character
// Database (tests/data/unicode-cell.txt, tools/unicode_cell_table.py) and
// finds the characters by its own reading of Unicode's grapheme rules; the
// program's reading of the characters is held to Unicode's own test of them
// (GraphemeBreakTest.txt).

#include "classlib/forms.h"
#include "platform/qt/characters.h"
#include "platform/qt/edit.h"
#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace {

// One thing done to an edit.
struct Step
{
    enum Kind
    {
        Type,               // a key press that types `text`
        Key,                // key `a` with modifiers `b` (Backspace, Ctrl+Z, ...)
        Preedit,            // an input method composing `text`, replacing (a, b)
        Commit,             // an input method committing `text`, replacing (a, b)
        Paste,              // `text` pasted from the clipboard
        Drop,               // `text` dropped at a third `a` of the width
        Insert,             // QLineEdit::insert(text)
        SetText,            // QLineEdit::setText(text), as anything outside writes
        Write,              // QtEdit::SetText(text), the program's own write
        AccessibleInsert,   // insertText(a, text) through the accessibility interface
        AccessibleDelete,   // deleteText(a, b)
        AccessibleReplace,  // replaceText(a, b, text)
        AccessibleSet,      // setText(Value, text)
        SetContents,        // the bus's SetTextContents(text): replaceText of the whole text
        AccessiblePaste,    // the bus's PasteText(a), `text` on the clipboard: insertText(a, ...)
        AccessibleCut,      // the bus's CutText(a, b): deleteText(a, b)
        AccessibleCursor,   // setCursorPosition(a) through the accessible text interface
        AccessibleSelect,   // setSelection(0, a, b) through it
        AccessibleDeselect, // removeSelection(0)
        AccessibleAddSelection, // addSelection(a, b)
        AccessibleScroll,       // scrollToSubstring(a, b)
        Select,                 // setSelection(a, b)
        Undo,
        Redo,
        Enable,
        Disable,
        Lock,   // a RunHold begins to hold the application
        Unlock, // and ends
    };
    Kind kind;
    QString text = QString();
    int a = 0;
    int b = 0;
};

const char *const kindNames[] = {
    "type",
    "key",
    "preedit",
    "commit",
    "paste",
    "drop",
    "insert",
    "setText",
    "SetText",
    "accessible insert",
    "accessible delete",
    "accessible replace",
    "accessible set",
    "SetTextContents",
    "PasteText",
    "CutText",
    "accessible cursor",
    "accessible select",
    "accessible deselect",
    "accessible add selection",
    "accessible scroll",
    "select",
    "undo",
    "redo",
    "enable",
    "disable",
    "lock",
    "unlock",
};

QString quoted(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            shown += text.mid(i++, 2);
        } else if (c.isPrint() && !c.isSpace() && !c.isSurrogate() && !c.isMark()) {
            shown += c;
        } else {
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        }
    }
    return u'"' + shown + u'"';
}

QString describe(const Step &step)
{
    QString text = QString::fromLatin1(kindNames[step.kind]);
    switch (step.kind) {
    case Step::Key:
        return text + u' ' +
               QKeySequence(QKeyCombination(Qt::KeyboardModifiers(step.b), Qt::Key(step.a)))
                   .toString();
    case Step::Type:
    case Step::Paste:
    case Step::Insert:
    case Step::SetText:
    case Step::Write:
    case Step::AccessibleSet:
    case Step::SetContents:
        return text + u' ' + quoted(step.text);
    case Step::Drop:
    case Step::AccessibleInsert:
    case Step::AccessiblePaste:
        return text + u' ' + quoted(step.text) + QStringLiteral(" at %1").arg(step.a);
    case Step::Preedit:
    case Step::Commit:
    case Step::AccessibleReplace:
        return text + u' ' + quoted(step.text) +
               QStringLiteral(" over (%1, %2)").arg(step.a).arg(step.b);
    case Step::AccessibleDelete:
    case Step::AccessibleCut:
    case Step::AccessibleSelect:
    case Step::AccessibleAddSelection:
    case Step::AccessibleScroll:
    case Step::Select:
        return text + QStringLiteral(" (%1, %2)").arg(step.a).arg(step.b);
    case Step::AccessibleCursor:
        return text + QStringLiteral(" %1").arg(step.a);
    default:
        return text;
    }
}

// Unicode's properties of each code point, as tests/data/unicode-cell.txt
// gives them (see tools/unicode_cell_table.py, which makes it).
class UnicodeTable
{
public:
    enum Break
    {
        Other,
        CR,
        LF,
        Control,
        Extend,
        ZWJ,
        RegionalIndicator,
        Prepend,
        SpacingMark,
        L,
        V,
        T,
        LV,
        LVT,
    };
    struct Range
    {
        char32_t first;
        char32_t last;
        Break breaks;
        QByteArray flags; // the table's letters: I, W, C, S, F, M, B, P, E, K, U
        QByteArray age;   // the version of Unicode that assigned them, or "-"
    };

    static const UnicodeTable &instance()
    {
        static const UnicodeTable table(QStringLiteral(VAKKENWERK_TEST_DATA "/unicode-cell.txt"));
        return table;
    }

    bool loaded() const { return !m_ranges.isEmpty(); }
    const QList<Range> &ranges() const { return m_ranges; }

    const Range &of(char32_t c) const
    {
        const auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), c,
                                            [](char32_t c, const Range &r) { return c < r.first; });
        return *(after - 1);
    }
    bool has(char32_t c, char flag) const { return of(c).flags.contains(flag); }

private:
    explicit UnicodeTable(const QString &path)
    {
        static const QHash<QByteArray, Break> breaks{
            {"Other", Other},
            {"CR", CR},
            {"LF", LF},
            {"Control", Control},
            {"Extend", Extend},
            {"ZWJ", ZWJ},
            {"Regional_Indicator", RegionalIndicator},
            {"Prepend", Prepend},
            {"SpacingMark", SpacingMark},
            {"L", L},
            {"V", V},
            {"T", T},
            {"LV", LV},
            {"LVT", LVT},
        };
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 5 || !breaks.contains(fields[2])) {
                m_ranges.clear();
                return;
            }
            m_ranges << Range{char32_t(fields[0].toUInt(nullptr, 16)),
                              char32_t(fields[1].toUInt(nullptr, 16)), breaks[fields[2]],
                              fields[3] == "-" ? QByteArray() : fields[3], fields[4]};
        }
    }

    QList<Range> m_ranges;
};

// The code points of a UTF-16 text; a half of a character outside the basic
// plane stands for itself.
QList<char32_t> codePoints(const QString &text)
{
    QList<char32_t> result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
            text[i + 1].unicode() >= 0xDC00 && text[i + 1].unicode() < 0xE000) {
            result << 0x10000 + ((char32_t(unit) - 0xD800) << 10) +
                          (text[i + 1].unicode() - 0xDC00);
            ++i;
        } else {
            result << unit;
        }
    }
    return result;
}

// How many characters a person sees in `text`: extended grapheme clusters by
// Unicode's rules (UAX #29, GB3 to GB999).
qsizetype graphemeCount(const QList<char32_t> &text)
{
    const UnicodeTable &table = UnicodeTable::instance();
    using U = UnicodeTable;
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 0) {
            ++count;
            continue;
        }
        const U::Break a = table.of(text[i - 1]).breaks;
        const U::Break b = table.of(text[i]).breaks;
        bool joined = false;
        if (a == U::CR && b == U::LF) // GB3
            joined = true;
        else if (a == U::Control || a == U::CR || a == U::LF) // GB4
            joined = false;
        else if (b == U::Control || b == U::CR || b == U::LF) // GB5
            joined = false;
        else if (a == U::L && (b == U::L || b == U::V || b == U::LV || b == U::LVT)) // GB6
            joined = true;
        else if ((a == U::LV || a == U::V) && (b == U::V || b == U::T)) // GB7
            joined = true;
        else if ((a == U::LVT || a == U::T) && b == U::T) // GB8
            joined = true;
        else if (b == U::Extend || b == U::ZWJ || b == U::SpacingMark || a == U::Prepend)
            joined = true;                                 // GB9, GB9a, GB9b
        else if (a == U::ZWJ && table.has(text[i], 'P')) { // GB11
            qsizetype j = i - 2;
            while (j >= 0 && table.of(text[j]).breaks == U::Extend)
                --j;
            joined = j >= 0 && table.has(text[j], 'P');
        } else if (a == U::RegionalIndicator && b == U::RegionalIndicator) { // GB12, GB13
            qsizetype before = 0;
            for (qsizetype j = i - 1; j >= 0 && table.of(text[j]).breaks == U::RegionalIndicator;
                 --j)
                ++before;
            joined = before % 2 == 1;
        }
        if (!joined)
            ++count;
    }
    return count;
}

// The Hangul a character may hold, by the Grapheme_Cluster_Break values of
// its jamo and syllables in order: one jamo, or one syllable of a leading
// consonant, a vowel and at most one trailing consonant.
bool oneSyllable(const QList<UnicodeTable::Break> &hangul)
{
    using U = UnicodeTable;
    static const QList<QList<U::Break>> syllables{
        {},           {U::L},        {U::V},
        {U::T},       {U::LV},       {U::LVT},
        {U::L, U::V}, {U::LV, U::T}, {U::L, U::V, U::T},
    };
    return syllables.contains(hangul);
}

// What is wrong with a cell's text, or nothing: a cell holds nothing or one
// whole character (as a person sees it), in which no code point is a control
// character, half of a character, white space, default-ignorable or a
// character that draws no glyph, which does not begin with a combining mark,
// and which is not format characters alone; nor does it draw apart: at most
// 30 combining marks, a skin tone only straight after an emoji that takes
// one, at most one prepended mark, and its Hangul one syllable.
QString ruleBroken(const QString &text)
{
    const UnicodeTable &table = UnicodeTable::instance();
    const QList<char32_t> points = codePoints(text);
    if (points.isEmpty())
        return QString();
    if (graphemeCount(points) > 1)
        return QStringLiteral("more than one character");
    bool visible = false;
    for (const char32_t c : points) {
        const QByteArray &flags = table.of(c).flags;
        if (flags.contains('S'))
            return QStringLiteral("half a character");
        if (flags.contains('C'))
            return QStringLiteral("a control character");
        if (flags.contains('W'))
            return QStringLiteral("a blank");
        if (flags.contains('I'))
            return QStringLiteral("a default-ignorable code point, U+%1").arg(uint(c), 4, 16);
        if (flags.contains('B'))
            return QStringLiteral("a character that draws no glyph, U+%1").arg(uint(c), 4, 16);
        visible = visible || !flags.contains('F');
    }
    if (table.has(points.first(), 'M'))
        return QStringLiteral("a combining mark with no character of its own");
    if (!visible)
        return QStringLiteral("format characters alone");
    qsizetype marks = 0;
    qsizetype prepended = 0;
    QList<UnicodeTable::Break> hangul;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const UnicodeTable::Range &range = table.of(points[i]);
        marks += range.flags.contains('M');
        prepended += range.breaks == UnicodeTable::Prepend;
        if (range.breaks >= UnicodeTable::L)
            hangul << range.breaks;
        if (range.flags.contains('K') && i > 0 && !table.has(points[i - 1], 'E'))
            return QStringLiteral("a skin tone after U+%1, which takes none")
                .arg(uint(points[i - 1]), 4, 16, QChar(u'0'));
    }
    if (marks > 30)
        return QStringLiteral("%1 combining marks, more than Unicode's stream-safe 30").arg(marks);
    if (prepended > 1)
        return QStringLiteral("%1 prepended marks").arg(prepended);
    if (!oneSyllable(hangul))
        return QStringLiteral("jamo that make no syllable");
    return QString();
}

// Whether an input method's replacement lies wholly past the end of the text
// (`size` long, the cursor at `cursor`), or is empty: it replaces nothing.
bool replacesNothing(const Step &step, int cursor, qsizetype size)
{
    return step.b <= 0 || qint64(cursor) + step.a >= size;
}

// Whether `step` only adds text where it is given (`selected`: the edit had
// text selected), so that it leaves a full cell as it is.
bool onlyAdds(const Step &step, bool selected, int cursor, qsizetype size)
{
    switch (step.kind) {
    case Step::AccessibleInsert:
    case Step::AccessiblePaste:
        return true; // at an offset, whatever is selected
    case Step::AccessibleReplace:
        return step.a == step.b;
    case Step::Type:
    case Step::Paste:
    case Step::Insert:
    case Step::Drop:
        return !selected;
    case Step::Commit:
        return !selected && replacesNothing(step, cursor, size);
    case Step::Key:
        return !selected && (step.a == Qt::Key_5 || (step.a == Qt::Key_V && step.b != 0) ||
                             (step.a == Qt::Key_Insert && step.b != 0));
    default:
        return false;
    }
}

// A one-character edit on its own, as the window's cells are, and what is
// done to it.
class Subject
{
public:
    Subject()
    {
        edit.SetMaxLength(1);
        edit.resize(25, 28);
        edit.OnKeyPress = [](TObject *, Char &key) {
            if (QChar(key).isLetter()) // as a key filter refuses what it has no use for
                key = 0;
        };
        QObject::connect(&edit, &QLineEdit::textChanged,
                         [this](const QString &text) { announced = text; });
    }

    // Applies `step`; gives what the step broke of the rule, or nothing.
    QString apply(const Step &step)
    {
        const QString before = edit.text();
        const bool held = !edit.isEnabled() || lock.has_value();
        const bool full = graphemeCount(codePoints(before)) == edit.MaxLength();
        const bool selected = edit.hasSelectedText();
        const int cursor = edit.cursorPosition();
        announced = before;
        carryOut(step);
        if (announced != edit.text())
            return QStringLiteral("the edit holds %1 but announced %2")
                .arg(quoted(edit.text()), quoted(announced));
        if (const QString read = QString::fromStdU16String(edit.Text()); read != edit.text())
            return QStringLiteral("the edit holds %1 but the program reads %2")
                .arg(quoted(edit.text()), quoted(read));
        if (const QString broken = ruleBroken(edit.text()); !broken.isEmpty())
            return QStringLiteral("the edit holds %1: %2").arg(quoted(edit.text()), broken);
        if (step.kind == Step::Drop && dropTaken != (edit.text() != before))
            return dropTaken ? QStringLiteral("a drop that changed nothing was accepted: its "
                                              "source would delete what it gave")
                             : QStringLiteral("a drop that changed the text was refused");
        if (step.kind == Step::Preedit && !selected &&
            replacesNothing(step, cursor, before.size()) && edit.text() != before)
            return QStringLiteral("text in the making, replacing nothing, changed %1 to %2")
                .arg(quoted(before), quoted(edit.text()));
        if (full && onlyAdds(step, selected, cursor, before.size()) && edit.text() != before)
            return QStringLiteral("full, the edit went from %1 to %2")
                .arg(quoted(before), quoted(edit.text()));
        if (held && step.kind != Step::Write && edit.text() != before)
            return QStringLiteral("held, the edit went from %1 to %2")
                .arg(quoted(before), quoted(edit.text()));
        return QString();
    }

    QtEdit edit;
    std::optional<RunHold> lock;
    QString announced;      // the text textChanged gave last
    bool dropTaken = false; // whether the last drop was accepted

private:
    void carryOut(const Step &step)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
        switch (step.kind) {
        case Step::Type: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, step.text);
            QApplication::sendEvent(&edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, step.text);
            QApplication::sendEvent(&edit, &release);
            break;
        }
        case Step::Key: {
            // With the text X11 gives these keys: a control character for
            // Backspace, Delete and a letter with Ctrl.
            QGuiApplication::clipboard()->setText(step.text); // what Ctrl+V pastes
            QString typed;
            if (step.a == Qt::Key_Backspace)
                typed = QStringLiteral("\b");
            else if (step.a == Qt::Key_Delete)
                typed = QStringLiteral("\x7f");
            else if (step.b & Qt::ControlModifier)
                typed = QChar(step.a - Qt::Key_A + 1);
            else if (step.a == Qt::Key_5)
                typed = QStringLiteral("5");
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, step.a, Qt::KeyboardModifiers(step.b), typed);
                QApplication::sendEvent(&edit, &key);
            }
            break;
        }
        case Step::Preedit: {
            QInputMethodEvent event(step.text, {});
            event.setCommitString(QString(), step.a, step.b);
            QApplication::sendEvent(&edit, &event);
            break;
        }
        case Step::Commit: {
            QInputMethodEvent event;
            event.setCommitString(step.text, step.a, step.b);
            QApplication::sendEvent(&edit, &event);
            break;
        }
        case Step::Paste:
            QGuiApplication::clipboard()->setText(step.text);
            edit.paste();
            break;
        case Step::Drop: {
            QMimeData data;
            data.setText(step.text);
            const QPoint at(step.a * edit.width() / 2, edit.height() / 2);
            // From a source that moves what it gives, unless told otherwise.
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton,
                            Qt::NoModifier);
            drop.setDropAction(Qt::MoveAction);
            // Straight to the edit: QApplication hands a drop only to the
            // target of a drag in progress.
            static_cast<QObject &>(edit).event(&drop);
            dropTaken = drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
            break;
        }
        case Step::Insert:
            edit.insert(step.text);
            break;
        case Step::SetText:
            edit.setText(step.text);
            break;
        case Step::Write:
            edit.SetText(step.text);
            break;
        case Step::AccessibleInsert:
            accessible->editableTextInterface()->insertText(step.a, step.text);
            break;
        case Step::AccessibleDelete:
            accessible->editableTextInterface()->deleteText(step.a, step.b);
            break;
        case Step::AccessibleReplace:
            accessible->editableTextInterface()->replaceText(step.a, step.b, step.text);
            break;
        case Step::AccessibleSet:
            accessible->setText(QAccessible::Value, step.text);
            break;
        case Step::SetContents:
            accessible->editableTextInterface()->replaceText(
                0, accessible->textInterface()->characterCount(), step.text);
            break;
        case Step::AccessiblePaste:
            QGuiApplication::clipboard()->setText(step.text);
            accessible->editableTextInterface()->insertText(step.a,
                                                            QGuiApplication::clipboard()->text());
            break;
        case Step::AccessibleCut:
            QGuiApplication::clipboard()->setText(
                accessible->textInterface()->text(step.a, step.b));
            accessible->editableTextInterface()->deleteText(step.a, step.b);
            break;
        case Step::AccessibleCursor:
            accessible->textInterface()->setCursorPosition(step.a);
            break;
        case Step::AccessibleSelect:
            accessible->textInterface()->setSelection(0, step.a, step.b);
            break;
        case Step::AccessibleDeselect:
            accessible->textInterface()->removeSelection(0);
            break;
        case Step::AccessibleAddSelection:
            accessible->textInterface()->addSelection(step.a, step.b);
            break;
        case Step::AccessibleScroll:
            accessible->textInterface()->scrollToSubstring(step.a, step.b);
            break;
        case Step::Select:
            edit.setSelection(step.a, step.b);
            break;
        case Step::Undo:
            edit.undo();
            break;
        case Step::Redo:
            edit.redo();
            break;
        case Step::Enable:
            edit.setEnabled(true);
            break;
        case Step::Disable:
            edit.setEnabled(false);
            break;
        case Step::Lock:
            lock.emplace();
            break;
        case Step::Unlock:
            lock.reset();
            break;
        }
    }
};

using Steps = QList<Step>;

// Runs `steps` on a fresh edit; gives the first fault, naming its step.
QString faultOf(const Steps &steps)
{
    Subject subject;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (const QString fault = subject.apply(steps[i]); !fault.isEmpty())
            return QStringLiteral("after step %1 (%2): %3")
                .arg(i + 1)
                .arg(describe(steps[i]), fault);
    }
    return QString();
}

// The shortest sequence found that still fails: steps left out one at a time
// for as long as one can be.
Steps shortened(Steps steps)
{
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            Steps fewer = steps;
            fewer.removeAt(i);
            if (!faultOf(fewer).isEmpty()) {
                steps = fewer;
                shorter = true;
                break;
            }
        }
    }
    return steps;
}

// Random steps: texts from pieces that have broken a cell before, offsets a
// little beyond either end of the text.
class StepSource
{
public:
    explicit StepSource(quint32 seed) : m_random(seed) {}

    Step next(const QString &current)
    {
        const int size = int(current.size());
        Step step{Step::Kind(m_random.bounded(int(Step::Unlock) + 1)), text()};
        switch (step.kind) {
        case Step::Key: {
            static const int keys[][2] = {
                {Qt::Key_Backspace, 0},
                {Qt::Key_Delete, 0},
                {Qt::Key_Left, 0},
                {Qt::Key_Right, 0},
                {Qt::Key_Home, 0},
                {Qt::Key_End, 0},
                {Qt::Key_Left, Qt::ShiftModifier},
                {Qt::Key_Right, Qt::ShiftModifier},
                {Qt::Key_A, Qt::ControlModifier},
                {Qt::Key_Z, Qt::ControlModifier},
                {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_Y, Qt::ControlModifier},
                {Qt::Key_V, Qt::ControlModifier},
                {Qt::Key_X, Qt::ControlModifier},
                {Qt::Key_Insert, Qt::ShiftModifier},
                {Qt::Key_5, 0},
            };
            const auto &key = keys[m_random.bounded(int(std::size(keys)))];
            step.a = key[0];
            step.b = key[1];
            break;
        }
        case Step::Preedit:
        case Step::Commit:
            step.a = offset(-size - 2, size + 3);
            step.b = m_random.bounded(3) == 0 ? offset(-1, 4) : m_random.bounded(0, 4);
            break;
        case Step::Drop:
            step.a = m_random.bounded(0, 3);
            break;
        case Step::AccessibleInsert:
        case Step::AccessiblePaste:
            step.a = offset(0, size + 3);
            break;
        case Step::AccessibleDelete:
        case Step::AccessibleCut:
        case Step::AccessibleReplace:
            step.a = offset(-1, size + 2);
            step.b = offset(-1, size + 3);
            // Qt reckons the length as end - start, in int.
            if (qint64(step.b) - step.a > INT_MAX || qint64(step.b) - step.a < INT_MIN)
                step.b = step.a;
            // QString::replace takes no negative length.
            if (step.kind == Step::AccessibleReplace && step.b < step.a)
                std::swap(step.a, step.b);
            break;
        case Step::AccessibleCursor:
            step.a = offset(-2, size + 3);
            break;
        case Step::AccessibleScroll:
            step.a = offset(-2, size + 3);
            step.b = offset(-2, size + 3);
            break;
        case Step::Select:
        case Step::AccessibleSelect:
        case Step::AccessibleAddSelection:
            // A start outside the text only makes Qt warn; the end (or the
            // length) goes anywhere Qt's start + length does not overflow.
            step.a = m_random.bounded(0, size + 1);
            if (step.kind == Step::Select) // a length
                step.b = m_random.bounded(4) == 0 ? INT_MAX - step.a
                                                  : m_random.bounded(-step.a, size - step.a + 2);
            else // an end
                step.b = m_random.bounded(4) == 0 ? INT_MAX : m_random.bounded(0, size + 2);
            break;
        default:
            break;
        }
        return step;
    }

private:
    // An offset from outside: one of the extremes or one near the text.
    int offset(int low, int high)
    {
        switch (m_random.bounded(8)) {
        case 0:
            return 0;
        case 1:
            return -1;
        case 2:
            return INT_MAX;
        case 3:
            return INT_MIN;
        default:
            return m_random.bounded(low, high);
        }
    }

    // A piece of text: one that has broken a cell before, or a code point of
    // one of the kinds the rule names, drawn from the table.
    QString text()
    {
        static const QStringList pieces{
            "5",
            "7",
            "1",
            "0",
            "a",
            QStringLiteral("😀"),
            QStringLiteral("🇳🇱"),
            QStringLiteral("👍🏽"),
            QStringLiteral("e\u0301"),
            QStringLiteral("\u0301"),
            "\n",
            "\r",
            "\t",
            " ",
            QStringLiteral("\u00a0"),
            QStringLiteral("\u2028"),
            QStringLiteral("\u200b"),
            QStringLiteral("\u200d"),
            QString(QChar(0)),
            "\b",
            "\x7f",
            QString(QChar(0xD83D)), // half an emoji: its first
            QString(QChar(0xDE00)), // and its second
            QStringLiteral("🏽"), // a skin tone, after anything
            QStringLiteral("\u0600"),
            QStringLiteral("\u1100\u1100"),
            QStringLiteral("\u1161"),
            QStringLiteral("\u11a8"),
            QString(16, QChar(0x0301)),
            QStringLiteral("\U0001D159"),
        };
        QString text;
        for (int n = m_random.bounded(0, 4); n > 0; --n) {
            if (m_random.bounded(2) == 0) {
                text += pieces[m_random.bounded(int(pieces.size()))];
            } else {
                const QList<UnicodeTable::Range> &kind =
                    kinds()[m_random.bounded(int(kinds().size()))];
                const UnicodeTable::Range &range = kind[m_random.bounded(int(kind.size()))];
                const char32_t c =
                    range.first + char32_t(m_random.bounded(quint32(range.last - range.first) + 1));
                text += QString::fromUcs4(&c, 1);
            }
        }
        return text;
    }

    // The table's ranges by kind: default-ignorable, white space, control,
    // format, combining mark, no glyph, pictographic, taking a skin tone, a
    // skin tone, regional indicator, Hangul, prepended, spacing mark, and
    // everything else; and by the version of Unicode that assigned them, one
    // kind each, so that what each version added is drawn as often as the
    // rest. Unassigned code points are left out.
    static const QList<QList<UnicodeTable::Range>> &kinds()
    {
        static const QList<QList<UnicodeTable::Range>> result = [] {
            using U = UnicodeTable;
            const QList<std::function<bool(const U::Range &)>> tests{
                [](const U::Range &r) { return r.flags.contains('I'); },
                [](const U::Range &r) { return r.flags.contains('W'); },
                [](const U::Range &r) { return r.flags.contains('C'); },
                [](const U::Range &r) { return r.flags == "F"; },
                [](const U::Range &r) { return r.flags == "M"; },
                [](const U::Range &r) { return r.flags.contains('B'); },
                [](const U::Range &r) { return r.flags.contains('P'); },
                [](const U::Range &r) { return r.flags.contains('E'); },
                [](const U::Range &r) { return r.flags.contains('K'); },
                [](const U::Range &r) { return r.breaks == U::RegionalIndicator; },
                [](const U::Range &r) { return r.breaks >= U::L && r.flags.isEmpty(); },
                [](const U::Range &r) { return r.breaks == U::Prepend; },
                [](const U::Range &r) { return r.breaks == U::SpacingMark; },
                [](const U::Range &r) { return r.breaks == U::Other && r.flags.isEmpty(); },
            };
            QList<QList<U::Range>> kinds;
            for (const auto &test : tests) {
                QList<U::Range> ranges;
                for (const U::Range &range : U::instance().ranges()) {
                    if (test(range) && !range.flags.contains('U'))
                        ranges << range;
                }
                if (!ranges.isEmpty())
                    kinds << ranges;
            }
            QMap<QByteArray, QList<U::Range>> byAge;
            for (const U::Range &range : U::instance().ranges()) {
                if (!range.flags.contains('U'))
                    byAge[range.age] << range;
            }
            for (const QList<U::Range> &ranges : std::as_const(byAge))
                kinds << ranges;
            return kinds;
        }();
        return result;
    }

    QRandomGenerator m_random;
};

// The property test's length: steps in all, and the steps of one sequence (on
// a fresh edit). VAKKENWERK_EDIT_STEPS sets a longer run (the soak tier's).
constexpr qint64 unitSteps = 80000;
constexpr int sequenceLength = 25;
constexpr quint32 seed = 20261215;

} // namespace

Q_DECLARE_METATYPE(Step)

class TestEdit : public QObject
{
    Q_OBJECT

private slots:
    void pathsThatBrokeTheRule_data();
    void pathsThatBrokeTheRule();
    void refusedKeyChangesNothing();
    void codePointsAsUnicodeDefinesThem();
    void charactersAsUnicodeTestsThem();
    void ruleHoldsWhateverArrives();
};

void TestEdit::pathsThatBrokeTheRule_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("result");
    const QString emoji = QStringLiteral("😀");
    const QString nul(QChar(0));
    const int ctrl = Qt::ControlModifier;
    // clang-format off
    // An insertion from outside past the end goes at the end: Qt would pad
    // the text with spaces up to the offset first, gigabytes of them at
    // INT_MAX.
    QTest::newRow("accessible insert past the end") << Steps{{Step::AccessibleInsert, "7", 2}} << "7";
    QTest::newRow("InsertText at INT_MAX") << Steps{{Step::AccessibleInsert, "7", INT_MAX}} << "7";
    QTest::newRow("PasteText at INT_MAX") << Steps{{Step::AccessiblePaste, "7", INT_MAX}} << "7";
    QTest::newRow("full, InsertText at INT_MAX") << Steps{{Step::SetText, "5"}, {Step::AccessibleInsert, "7", INT_MAX}} << "5";
    QTest::newRow("emptied, InsertText at INT_MAX") << Steps{{Step::SetText, "5"}, {Step::AccessibleDelete, "", 0, 1}, {Step::AccessibleInsert, "7", INT_MAX}} << "7";
    QTest::newRow("commit past the end of an empty edit") << Steps{{Step::Commit, "7", 1, 0}} << "7";
    QTest::newRow("commit at start 1 after a digit") << Steps{{Step::SetText, "5"}, {Step::Commit, "7", 1, 0}} << "5";
    QTest::newRow("commit at start 3, length 2, after a digit") << Steps{{Step::SetText, "5"}, {Step::Commit, "7", 3, 2}} << "5";
    QTest::newRow("commit the key filter refuses, replacing a digit") << Steps{{Step::SetText, "5"}, {Step::Commit, "a", -1, 1}} << "5";
    // A selection that splits a character takes the whole character.
    QTest::newRow("half an emoji deleted, undone, redone, inserted over, committed to")
        << Steps{{Step::SetText, emoji}, {Step::Select, "", 1, 1}, {Step::Key, "", Qt::Key_Delete},
                 {Step::Undo}, {Step::Redo}, {Step::Insert, "1\n2"}, {Step::Commit, "7"}} << "1";
    QTest::newRow("half an emoji typed over") << Steps{{Step::SetText, emoji}, {Step::Select, "", 1, 1}, {Step::Type, "4"}} << "4";
    QTest::newRow("half a flag selected, an input method replacing around it") << Steps{{Step::Drop, QStringLiteral("🇳🇱"), 0}, {Step::Select, "", 4, -1}, {Step::Preedit, QStringLiteral("e\u03010"), -2, 2}} << "";
    // What arrives is cut at the place it arrives, to what fits.
    QTest::newRow("drop over a selected digit") << Steps{{Step::SetText, "5"}, {Step::Select, "", 0, 1}, {Step::Drop, "98", 2}} << "9";
    QTest::newRow("drop into an empty edit, then a key") << Steps{{Step::Drop, "98", 0}, {Step::Key, "", Qt::Key_Backspace}, {Step::Type, "3"}} << "3";
    QTest::newRow("paste over a selected digit, undone") << Steps{{Step::SetText, "5"}, {Step::Select, "", 0, 1}, {Step::Paste, "35"}, {Step::Key, "", Qt::Key_Z, ctrl}} << "5";
    QTest::newRow("paste over a selected digit, undone, redone") << Steps{{Step::SetText, "5"}, {Step::Select, "", 0, 1}, {Step::Paste, "35"}, {Step::Undo}, {Step::Redo}} << "3";
    QTest::newRow("accessible set refused after a cut drop, then locked") << Steps{{Step::Drop, QStringLiteral("7\u200d5"), 1}, {Step::AccessibleSet, QStringLiteral("\u200d")}, {Step::Lock}, {Step::Insert, "1"}} << "7";
    QTest::newRow("half an emoji erased by Backspace") << Steps{{Step::SetText, emoji}, {Step::Select, "", 1, 0}, {Step::Key, "", Qt::Key_Backspace}} << "";
    // No control character, however it arrives.
    QTest::newRow("NUL pasted") << Steps{{Step::Paste, nul}} << "";
    QTest::newRow("backspace pasted over a digit") << Steps{{Step::SetText, "5"}, {Step::Select, "", 0, 1}, {Step::Paste, "\b"}} << "5";
    QTest::newRow("NUL dropped") << Steps{{Step::Drop, nul, 0}} << "";
    QTest::newRow("backspace set") << Steps{{Step::SetText, "5"}, {Step::SetText, "\b"}} << "5";
    QTest::newRow("NUL written by the program") << Steps{{Step::Write, nul}} << "";
    QTest::newRow("NUL through the accessibility interface") << Steps{{Step::SetText, "5"}, {Step::AccessibleReplace, nul, 0, 1}} << "5";
    QTest::newRow("backspace inserted through the accessibility interface") << Steps{{Step::AccessibleInsert, "\b", 0}} << "";
    QTest::newRow("invisible character pasted") << Steps{{Step::Paste, QStringLiteral("\u200b")}} << "";
    QTest::newRow("no-break space set") << Steps{{Step::SetText, QStringLiteral("\u00a0")}} << "";
    // A greyed or locked edit takes nothing but the program's own writes.
    QTest::newRow("disabled, set from outside") << Steps{{Step::SetText, "5"}, {Step::Disable}, {Step::SetText, "x"}} << "5";
    QTest::newRow("disabled, accessible replace") << Steps{{Step::SetText, "5"}, {Step::Disable}, {Step::AccessibleReplace, "x", 0, 1}} << "5";
    QTest::newRow("disabled, accessible set") << Steps{{Step::Disable}, {Step::AccessibleSet, "x"}} << "";
    QTest::newRow("locked, accessible insert") << Steps{{Step::Lock}, {Step::AccessibleInsert, "x", 0}} << "";
    QTest::newRow("locked and disabled, the program writes") << Steps{{Step::Lock}, {Step::Disable}, {Step::Write, "7"}} << "7";
    QTest::newRow("unlocked and enabled again, set") << Steps{{Step::Lock}, {Step::Disable}, {Step::Unlock}, {Step::Enable}, {Step::SetText, "7"}} << "7";
    // A full cell takes nothing more, at any offset: Qt writes an insertion
    // through the accessibility interface as setText of the whole new text.
    QTest::newRow("full, InsertText at the front") << Steps{{Step::SetText, "5"}, {Step::AccessibleInsert, "7", 0}} << "5";
    QTest::newRow("full, InsertText at the end") << Steps{{Step::SetText, "5"}, {Step::AccessibleInsert, "7", 1}} << "5";
    QTest::newRow("full, PasteText at the front") << Steps{{Step::SetText, "5"}, {Step::AccessiblePaste, "9", 0}} << "5";
    QTest::newRow("full, a combining mark inserted after it") << Steps{{Step::SetText, "5"}, {Step::AccessibleInsert, QStringLiteral("\u0301"), 1}} << "5";
    QTest::newRow("full, a combining mark pasted after it") << Steps{{Step::SetText, "5"}, {Step::Paste, QStringLiteral("\u0301")}} << "5";
    QTest::newRow("full, forty combining marks pasted after it") << Steps{{Step::SetText, "5"}, {Step::Paste, QString(40, QChar(0x0301))}} << "5";
    QTest::newRow("full, a skin tone pasted after an emoji") << Steps{{Step::SetText, QStringLiteral("👍")}, {Step::Paste, QStringLiteral("🏽")}} << QStringLiteral("👍");
    // Text over a selection replaces it, even where it begins as the
    // selection does.
    QTest::newRow("full, emoji with a skin tone pasted over the emoji") << Steps{{Step::SetText, QStringLiteral("👍")}, {Step::Select, "", 0, 2}, {Step::Paste, QStringLiteral("👍🏽")}} << QStringLiteral("👍🏽");
    QTest::newRow("full, accented letter dropped over its letter") << Steps{{Step::SetText, "e"}, {Step::Select, "", 0, 1}, {Step::Drop, QStringLiteral("e\u0301"), 1}} << QStringLiteral("e\u0301");
    // Nothing that shows nothing: default-ignorable code points (fillers,
    // variation selectors, joiners, tags) and characters that draw no glyph
    // of their own, alone or after what they would join.
    for (const char32_t blank : {0x3164, 0x115F, 0x1160, 0xFFA0, 0x2800, 0x034F, 0x180B, 0xFE0F, 0xE0100, 0x1D159, 0x13441}) {
        const QString text = QString::fromUcs4(&blank, 1);
        const QByteArray name = "U+" + QByteArray::number(quint32(blank), 16).toUpper();
        QTest::newRow(name + " through SetTextContents") << Steps{{Step::SetContents, text}} << "";
        QTest::newRow(name + " pasted") << Steps{{Step::Paste, text}} << "";
        QTest::newRow(name + " by Shift+Insert over a digit") << Steps{{Step::SetText, "5"}, {Step::Select, "", 0, 1}, {Step::Key, text, Qt::Key_Insert, Qt::ShiftModifier}} << "5";
    }
    QTest::newRow("a digit and a joiner pasted") << Steps{{Step::Paste, QStringLiteral("5\u200d")}} << "5";
    QTest::newRow("a digit and a joiner through SetTextContents") << Steps{{Step::SetContents, QStringLiteral("5\u200d")}} << "5";
    QTest::newRow("a digit and a variation selector dropped") << Steps{{Step::Drop, QStringLiteral("5\ufe0f"), 0}} << "5";
    QTest::newRow("an emoji and a tag dropped") << Steps{{Step::Drop, QStringLiteral("🏴\U000E0067"), 0}} << QStringLiteral("🏴");
    QTest::newRow("a combining mark alone through SetTextContents") << Steps{{Step::SetContents, QStringLiteral("\u0301")}} << "";
    // Unicode 15.0, which the program ships, decides, not the toolkit's
    // older tables: the combining marks it added are refused alone, and its
    // hieroglyph format controls are format characters alone, as the older
    // ones are.
    for (const char32_t mark : {0x0CF3, 0x11F00, 0x1E08F, 0x10EFD, 0x13455, 0x13439, 0x13430}) {
        const QString text = QString::fromUcs4(&mark, 1);
        const QByteArray name = "U+" + QByteArray::number(quint32(mark), 16).toUpper() + " alone";
        QTest::newRow(name + " through SetTextContents") << Steps{{Step::SetContents, text}} << "";
        QTest::newRow(name + " by Shift+Insert over a digit") << Steps{{Step::SetText, "5"}, {Step::Select, "", 0, 1}, {Step::Key, text, Qt::Key_Insert, Qt::ShiftModifier}} << "5";
        QTest::newRow(name + " pasted") << Steps{{Step::Paste, text}} << "";
    }
    QTest::newRow("a digit and U+0CF3 pasted: one character") << Steps{{Step::Paste, QStringLiteral("5\u0cf3")}} << QStringLiteral("5\u0cf3");
    // Nothing that draws apart: the text is cut where it would.
    QTest::newRow("a digit and a skin tone") << Steps{{Step::SetContents, QStringLiteral("5🏽")}} << "5";
    QTest::newRow("a skin tone alone: its swatch") << Steps{{Step::Paste, QStringLiteral("🏽")}} << QStringLiteral("🏽");
    QTest::newRow("thumbs up with three skin tones") << Steps{{Step::SetContents, QStringLiteral("👍🏽🏿🏻")}} << QStringLiteral("👍🏽");
    QTest::newRow("a woman astronaut with a skin tone: the woman with hers") << Steps{{Step::Paste, QStringLiteral("👩🏽\u200d🚀")}} << QStringLiteral("👩🏽");
    QTest::newRow("thirty acutes on an a") << Steps{{Step::Paste, u'a' + QString(30, QChar(0x0301))}} << u'a' + QString(30, QChar(0x0301));
    QTest::newRow("fifty acutes on an a") << Steps{{Step::SetContents, u'a' + QString(50, QChar(0x0301))}} << u'a' + QString(30, QChar(0x0301));
    QTest::newRow("a number sign over a digit") << Steps{{Step::Paste, QStringLiteral("\u06005")}} << QStringLiteral("\u06005");
    QTest::newRow("three number signs and a digit") << Steps{{Step::SetContents, QStringLiteral("\u0600\u0600\u06005")}} << "";
    QTest::newRow("eight leading jamo") << Steps{{Step::SetContents, QString(8, QChar(0x1100))}} << QStringLiteral("\u1100");
    QTest::newRow("a syllable in jamo") << Steps{{Step::Paste, QStringLiteral("\u1100\u1161\u11a8")}} << QStringLiteral("\u1100\u1161\u11a8");
    QTest::newRow("a syllable and a second vowel") << Steps{{Step::Drop, QStringLiteral("\uac00\u1161"), 0}} << QStringLiteral("\uac00");
    QTest::newRow("a full syllable and a trailing consonant") << Steps{{Step::Paste, QStringLiteral("\uac01\u11a8")}} << QStringLiteral("\uac01");
    // Offsets from outside at the extremes: nothing overflows.
    QTest::newRow("commit of nothing at INT_MAX, length 1") << Steps{{Step::SetText, "5"}, {Step::Commit, "", INT_MAX, 1}} << "5";
    QTest::newRow("commit at INT_MAX, length INT_MAX") << Steps{{Step::SetText, "5"}, {Step::Commit, "7", INT_MAX, INT_MAX}} << "5";
    QTest::newRow("preedit at INT_MAX, length 1") << Steps{{Step::SetText, "5"}, {Step::Preedit, "7", INT_MAX, 1}} << "5";
    QTest::newRow("accessible replace over (INT_MIN, 0)") << Steps{{Step::SetText, "5"}, {Step::AccessibleReplace, "7", INT_MIN, 0}} << "5";
    QTest::newRow("accessible delete of (INT_MIN, INT_MAX)") << Steps{{Step::SetText, "5"}, {Step::AccessibleDelete, "", INT_MIN, INT_MAX}} << "5";
    QTest::newRow("accessible select of (-1, INT_MAX), then typed over") << Steps{{Step::SetText, "5"}, {Step::AccessibleSelect, "", -1, INT_MAX}, {Step::Type, "7"}} << "5";
    QTest::newRow("accessible text of (INT_MIN, INT_MAX) cut") << Steps{{Step::SetText, "5"}, {Step::AccessibleCut, "", INT_MIN, INT_MAX}} << "5";
    // Qt 6.4 moves the cursor past the end of the text by an arrow key over an
    // input method's text in the making, where Backspace reads past the text.
    QTest::newRow("Left over a preedit, then Backspace") << Steps{{Step::Preedit, QStringLiteral("\U0001DA39")}, {Step::Key, "", Qt::Key_Left}, {Step::Key, "", Qt::Key_Backspace}} << "";
    // A drop the edit refuses is ignored, so that a source that moves what it
    // gives keeps it.
    QTest::newRow("drop into a full cell") << Steps{{Step::SetText, "5"}, {Step::Drop, "7", 2}} << "5";
    QTest::newRow("blank braille pattern dropped") << Steps{{Step::Drop, QStringLiteral("\u2800"), 0}} << "";
    // clang-format on
}

// Each row once broke the rule, or left a text other than a one-character edit
// of the original platform leaves.
void TestEdit::pathsThatBrokeTheRule()
{
    QFETCH(Steps, steps);
    QFETCH(QString, result);
    Subject subject;
    for (const Step &step : steps) {
        const QString fault = subject.apply(step);
        QVERIFY2(fault.isEmpty(), qPrintable(describe(step) + QStringLiteral(": ") + fault));
    }
    QCOMPARE(subject.edit.text(), result);
}

// A key a full edit refuses leaves no trace: no change announced, and Undo
// takes back what was typed before it.
void TestEdit::refusedKeyChangesNothing()
{
    Subject subject;
    subject.edit.SetText(QStringLiteral("5"));
    subject.edit.selectAll();
    QTest::keyClicks(&subject.edit, QStringLiteral("6"));
    QSignalSpy changes(&subject.edit, &QLineEdit::textChanged);
    QTest::keyClicks(&subject.edit, QStringLiteral("7"));
    QCOMPARE(subject.edit.text(), QStringLiteral("6"));
    QCOMPARE(changes.size(), 0);
    subject.edit.home(false);
    QTest::keyClicks(&subject.edit, QStringLiteral("7"));
    QCOMPARE(subject.edit.text(), QStringLiteral("6"));
    QCOMPARE(subject.edit.cursorPosition(), 0);
    QCOMPARE(changes.size(), 0);
    subject.edit.undo();
    QCOMPARE(subject.edit.text(), QStringLiteral("5"));
}

// The edit's reading of every code point agrees with the Unicode Character
// Database's, the version the program ships: default-ignorable, and showing
// nothing on its own (default-ignorable, white space or a glyph empty by
// design).
void TestEdit::codePointsAsUnicodeDefinesThem()
{
    const UnicodeTable &table = UnicodeTable::instance();
    QVERIFY2(table.loaded(), "tests/data/unicode-cell.txt cannot be read");
    QStringList wrong;
    for (const UnicodeTable::Range &range : table.ranges()) {
        const bool ignorable = range.flags.contains('I');
        const bool nothing = ignorable || range.flags.contains('W') || range.flags.contains('B');
        for (char32_t c = range.first; c <= range.last && wrong.size() < 20; ++c) {
            if (isDefaultIgnorable(c) != ignorable || showsNothing(c) != nothing)
                wrong << QStringLiteral("U+%1 (%2)")
                             .arg(uint(c), 4, 16)
                             .arg(QString::fromLatin1(range.flags));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u", ")));
}

// The characters a person sees, as the program finds them, are those of
// Unicode's own test of grapheme clusters for the version the program ships
// (Debian's unicode-data, auxiliary/GraphemeBreakTest.txt).
void TestEdit::charactersAsUnicodeTestsThem()
{
    QFile file(QStringLiteral("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"));
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("no /usr/share/unicode/auxiliary/GraphemeBreakTest.txt (Debian's unicode-data)");
    QVERIFY(file.readLine().contains("-15.0.0"));
    int cases = 0;
    QStringList wrong;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().split('#').first().trimmed();
        if (line.isEmpty())
            continue;
        QString text;
        QStringList expected;
        for (const QByteArray &field : line.split(' ')) {
            if (field == "\xc3\xb7") { // ÷, a boundary
                if (!text.isEmpty())
                    expected << QString();
            } else if (field != "\xc3\x97") { // ×, none
                const char32_t c = field.toUInt(nullptr, 16);
                const QString unit = c >= 0xD800 && c < 0xE000 ? QString(QChar(char16_t(c)))
                                                               : QString::fromUcs4(&c, 1);
                text += unit;
                if (expected.isEmpty())
                    expected << QString();
                expected.last() += unit;
            }
        }
        expected.removeAll(QString());
        ++cases;
        if (characters(text) != expected && wrong.size() < 10)
            wrong << QString::fromUtf8(line);
    }
    QVERIFY(cases > 500);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Random sequences of every operation an edit can receive, from a fixed seed;
// the rule is checked after every step. A failure shows the shortest sequence
// found that still breaks it.
void TestEdit::ruleHoldsWhateverArrives()
{
    QVERIFY2(UnicodeTable::instance().loaded(), "tests/data/unicode-cell.txt cannot be read");
    bool parsed = false;
    qint64 steps = qEnvironmentVariableIntValue("VAKKENWERK_EDIT_STEPS", &parsed);
    if (!parsed || steps <= 0)
        steps = unitSteps;
    StepSource source(seed);
    QElapsedTimer timer;
    timer.start();
    for (qint64 done = 0; done < steps; done += sequenceLength) {
        Steps sequence;
        QString fault;
        {
            Subject subject;
            while (sequence.size() < sequenceLength && fault.isEmpty()) {
                sequence << source.next(subject.edit.text());
                fault = subject.apply(sequence.last());
            }
        } // its lock let go
        if (!fault.isEmpty()) {
            const Steps shortest = shortened(sequence);
            QStringList lines;
            for (const Step &step : shortest)
                lines << QStringLiteral("  ") + describe(step);
            QFAIL(qPrintable(QStringLiteral("seed %1, steps %2 to %3: %4\nshortest sequence found "
                                            "(%5 steps), %6:\n%7")
                                 .arg(seed)
                                 .arg(done + 1)
                                 .arg(done + sequence.size())
                                 .arg(fault)
                                 .arg(shortest.size())
                                 .arg(faultOf(shortest), lines.join(u'\n'))));
        }
    }
    qInfo("%lld steps from seed %u in %lld ms", steps, seed, timer.elapsed());
}

VAKKENWERK_TEST_MAIN(TestEdit)
#include "tst_edit.moc"
