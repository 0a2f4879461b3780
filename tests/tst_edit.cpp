// The one-line edit's rule on its own text, however the text is written: keys,
// input methods, paste, drop, setText, the accessibility interface, undo and
// redo, with the edit enabled, disabled or locked. The paths that once broke
// it, as a table, and a property test: random sequences of every operation,
// the rule asserted after each step.

#include "platform/characters.h"
#include "platform/edit.h"
#include "platform/runhold.h"
#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

#include <optional>

namespace {

// One thing done to an edit.
struct Step
{
    enum Kind
    {
        Type,              // a key press that types `text`
        Key,               // key `a` with modifiers `b` (Backspace, Ctrl+Z, ...)
        Preedit,           // an input method composing `text`, replacing (a, b)
        Commit,            // an input method committing `text`, replacing (a, b)
        Paste,             // `text` pasted from the clipboard
        Drop,              // `text` dropped at a third `a` of the width
        Insert,            // QLineEdit::insert(text)
        SetText,           // QLineEdit::setText(text), as anything outside writes
        Write,             // TEdit::SetText(text), the program's own write
        AccessibleInsert,  // insertText(a, text) through the accessibility interface
        AccessibleDelete,  // deleteText(a, b)
        AccessibleReplace, // replaceText(a, b, text)
        AccessibleSet,     // setText(Value, text)
        Select,            // setSelection(a, b)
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
        return text + u' ' + quoted(step.text);
    case Step::Drop:
    case Step::AccessibleInsert:
        return text + u' ' + quoted(step.text) + QStringLiteral(" at %1").arg(step.a);
    case Step::Preedit:
    case Step::Commit:
    case Step::AccessibleReplace:
        return text + u' ' + quoted(step.text) +
               QStringLiteral(" over (%1, %2)").arg(step.a).arg(step.b);
    case Step::AccessibleDelete:
    case Step::Select:
        return text + QStringLiteral(" (%1, %2)").arg(step.a).arg(step.b);
    default:
        return text;
    }
}

// What is wrong with a cell's text, or nothing: a cell holds nothing or one
// whole character, which is no line break, no control character and no blank.
QString ruleBroken(const QString &text)
{
    const QStringList whole = characters(text);
    if (whole.size() > 1)
        return QStringLiteral("more than one character");
    bool visible = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isSurrogate(c))
            return QStringLiteral("half a character");
        if (QChar::category(c) == QChar::Other_Control)
            return QStringLiteral("a control character");
        if (QChar::isSpace(c))
            return QStringLiteral("a blank");
        visible = visible || QChar::category(c) != QChar::Other_Format;
    }
    return text.isEmpty() || visible ? QString() : QStringLiteral("a blank");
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
        edit.OnKeyPress = [](QObject *, QChar &key) {
            if (key.isLetter()) // as a key filter refuses what it has no use for
                key = QChar();
        };
        QObject::connect(&edit, &QLineEdit::textChanged,
                         [this](const QString &text) { announced = text; });
    }

    // Applies `step`; gives what the step broke of the rule, or nothing.
    QString apply(const Step &step)
    {
        const QString before = edit.text();
        const bool held = !edit.isEnabled() || lock.has_value();
        announced = before;
        carryOut(step);
        if (announced != edit.text())
            return QStringLiteral("the edit holds %1 but announced %2")
                .arg(quoted(edit.text()), quoted(announced));
        if (const QString broken = ruleBroken(edit.text()); !broken.isEmpty())
            return QStringLiteral("the edit holds %1: %2").arg(quoted(edit.text()), broken);
        if (held && step.kind != Step::Write && edit.text() != before)
            return QStringLiteral("held, the edit went from %1 to %2")
                .arg(quoted(before), quoted(edit.text()));
        return QString();
    }

    TEdit edit;
    std::optional<RunHold> lock;
    QString announced; // the text textChanged gave last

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
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            // Straight to the edit: QApplication hands a drop only to the
            // target of a drag in progress.
            static_cast<QObject &>(edit).event(&drop);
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
            step.a = m_random.bounded(-size - 2, size + 3);
            step.b = m_random.bounded(0, 4);
            break;
        case Step::Drop:
            step.a = m_random.bounded(0, 3);
            break;
        case Step::AccessibleInsert:
            step.a = m_random.bounded(0, size + 3);
            break;
        case Step::AccessibleDelete:
        case Step::AccessibleReplace:
            step.a = m_random.bounded(0, size + 1);
            step.b = m_random.bounded(step.a, size + 3);
            break;
        case Step::Select:
            step.a = m_random.bounded(0, size + 1);
            step.b = m_random.bounded(-step.a, size - step.a + 2);
            break;
        default:
            break;
        }
        return step;
    }

private:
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
        };
        QString text;
        for (int n = m_random.bounded(0, 4); n > 0; --n)
            text += pieces[m_random.bounded(int(pieces.size()))];
        return text;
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
    // Qt pads the text with spaces up to an offset past its end.
    QTest::newRow("accessible insert past the end") << Steps{{Step::AccessibleInsert, "7", 2}} << "";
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
    QTest::newRow("accessible set refused after a cut drop, then locked") << Steps{{Step::Drop, QStringLiteral("7\u200d5"), 1}, {Step::AccessibleSet, QStringLiteral("\u200d")}, {Step::Lock}, {Step::Insert, "1"}} << QStringLiteral("7\u200d");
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

// Random sequences of every operation an edit can receive, from a fixed seed;
// the rule is checked after every step. A failure shows the shortest sequence
// found that still breaks it.
void TestEdit::ruleHoldsWhateverArrives()
{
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
