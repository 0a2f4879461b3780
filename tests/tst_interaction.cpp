// The window in a person's hands: input methods, paste, the keys a cell keeps,
// Enter on a button, focus and view around a solve run, clicks and a close
// that arrive while a run holds the window, accessible names, and where the
// window goes on a small screen, with its frame.

#include "platform/qt/application.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/edit.h"
#include "platform/qt/peers.h"
#include "platform/qt/windowplacement.h"
#include "reportcatcher.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace testboard;

namespace {

// Queues a click on `target` as the window system delivers it: carried out the
// next time the program lets window messages run.
void queueClick(Thoofdblad &window, QWidget *target)
{
    const QPoint at = target->mapTo(&qtOf(window), target->rect().center());
    QMetaObject::invokeMethod(
        &qtOf(window),
        [&window, at] { QTest::mouseClick(qtOf(window).windowHandle(), Qt::LeftButton, {}, at); },
        Qt::QueuedConnection);
}

void showActive(Thoofdblad &window)
{
    qtOf(window).show();
    QApplication::setActiveWindow(&qtOf(window));
    QVERIFY(QTest::qWaitForWindowActive(&qtOf(window)));
}

// Clicks `button` one of the ways a click reaches it besides the mouse and
// the keyboard.
void clickBy(QPushButton *button, const QString &way)
{
    if (way == QLatin1String("accessible press")) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (way == QLatin1String("animated click")) {
        button->animateClick();
    } else {
        button->click();
    }
}

// The control that has the focus, if one has.
QObject *focusedControl(const Thoofdblad &window)
{
    QWidget *focused = QApplication::focusWidget();
    return focused && qtFind(window, focused->objectName()) == focused ? focused : nullptr;
}

// What a slider repeats while a mouse button holds one of its arrows (a
// protected member of QAbstractSlider, reached through a pointer to it). Qt
// 6.4's QScrollBar sets it on the press and clears it, with its repeat timer,
// on the release.
QAbstractSlider::SliderAction repeatActionOf(const QAbstractSlider *slider)
{
    struct Peek : QAbstractSlider
    {
        using QAbstractSlider::repeatAction;
    };
    return (slider->*&Peek::repeatAction)();
}

// Counts the solve runs: each disables "starten" once.
class RunCounter : public QObject
{
public:
    explicit RunCounter(Thoofdblad &window) : m_startknop(qtOf(window.startknop))
    {
        m_startknop->installEventFilter(this);
    }
    int runs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_startknop && event->type() == QEvent::EnabledChange &&
            !m_startknop->isEnabled())
            ++runs;
        return false;
    }

private:
    QPushButton *m_startknop;
};

} // namespace

class TestInteraction : public QObject
{
    Q_OBJECT

private slots:
    void inputMethodTextPassesTheKeyFilter_data();
    void inputMethodTextPassesTheKeyFilter();
    void insertedTextStaysWholeAndOnOneLine_data();
    void insertedTextStaysWholeAndOnOneLine();
    void textWrittenFromOutsideKeepsToOneCharacter_data();
    void textWrittenFromOutsideKeepsToOneCharacter();
    void keyWithNullTextIsIgnored();
    void pastedEmojiIsReportedWhole();
    void keysACellHasNoUseForDoNotScroll_data();
    void keysACellHasNoUseForDoNotScroll();
    void enterOnAFocusedButtonClicksIt_data();
    void enterOnAFocusedButtonClicksIt();
    void runLeavesNoFocusAndTheViewWhereItWas();
    void failedRunLeavesNoFocusOnceItsReportIsDismissed();
    void clicksDuringARunAreDropped();
    void clicksBegunDuringARunAreNotCarriedOut_data();
    void clicksBegunDuringARunAreNotCarriedOut();
    void releaseOfAPressBeforeARunIsDelivered();
    void writesDuringARunAreRefused_data();
    void writesDuringARunAreRefused();
    void closeDuringARunWaitsForItsReport_data();
    void closeDuringARunWaitsForItsReport();
    void accessibleNamesSayWhereTheUserIs_data();
    void accessibleNamesSayWhereTheUserIs();
    void windowMovesJustEnoughToFitTheScreen_data();
    void windowMovesJustEnoughToFitTheScreen();
    void windowShrunkToTheScreenStillScrollsToEveryControl();
};

void TestInteraction::inputMethodTextPassesTheKeyFilter_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("result");
    // clang-format off
    QTest::newRow("dead key acute e") << "" << QStringLiteral("é") << "";
    QTest::newRow("compose 1 2") << "" << QStringLiteral("½") << "";
    QTest::newRow("digit") << "" << "5" << "5";
    QTest::newRow("zero") << "" << "0" << "";
    QTest::newRow("arabic-indic three") << "" << QString(QChar(0x0663)) << "";
    QTest::newRow("emoji") << "" << QStringLiteral("😀") << "";
    QTest::newRow("letter then digit") << "" << "a7" << "7";
    QTest::newRow("digit into full cell") << "4" << "6" << "4";
    QTest::newRow("null character") << "" << QString(QChar(0)) << "";
    QTest::newRow("null character then digit") << "" << QString(QChar(0)) + u'7' << "7";
    QTest::newRow("backspace") << "" << "\b" << "";
    QTest::newRow("backspace then digit") << "" << "\b3" << "3";
    // clang-format on
}

void TestInteraction::inputMethodTextPassesTheKeyFilter()
{
    QFETCH(QString, start);
    QFETCH(QString, commit);
    QFETCH(QString, result);
    Thoofdblad window;
    QLineEdit *edit = cell(window, 30);
    edit->setText(start);
    edit->end(false);

    QInputMethodEvent composing(commit, {}); // shown while composing, not yet typed
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QApplication::sendEvent(edit, &committed);
    QCOMPARE(edit->text(), result);
}

void TestInteraction::insertedTextStaysWholeAndOnOneLine_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    // clang-format off
    QTest::newRow("emoji") << "" << false << false << QStringLiteral("😀") << QStringLiteral("😀");
    QTest::newRow("emoji and more") << "" << false << false << QStringLiteral("😀x") << QStringLiteral("😀");
    QTest::newRow("accented letter") << "" << false << false << QStringLiteral("e\u0301x") << QStringLiteral("e\u0301");
    QTest::newRow("two digits") << "" << false << false << "12" << "1";
    QTest::newRow("line break after") << "" << false << false << "a\nb" << "a";
    QTest::newRow("carriage return") << "" << false << false << "\r\n5" << "";
    QTest::newRow("line break first") << "" << false << false << "\n5" << "";
    QTest::newRow("paragraph separator") << "" << false << false << QStringLiteral("x\u2029y") << "x";
    QTest::newRow("into full cell") << "7" << false << false << "5" << "7";
    QTest::newRow("into full cell, before") << "7" << false << true << QStringLiteral("😀") << "7";
    QTest::newRow("over selected digit") << "7" << true << false << "5" << "5";
    QTest::newRow("emoji over selected digit") << "7" << true << false << QStringLiteral("😀1") << QStringLiteral("😀");
    // What is pasted may end with what the selection holds.
    QTest::newRow("two digits over selected digit") << "8" << true << false << "62" << "6";
    QTest::newRow("ending with the selected digit") << "5" << true << false << "35" << "3";
    QTest::newRow("emoji with a skin tone over it") << QStringLiteral("👍") << true << false << QStringLiteral("👍🏽") << QStringLiteral("👍🏽");
    QTest::newRow("flag over its first letter") << QStringLiteral("🇳") << true << false << QStringLiteral("🇳🇱") << QStringLiteral("🇳🇱");
    QTest::newRow("accented letter over its letter") << "e" << true << false << QStringLiteral("e\u0301") << QStringLiteral("e\u0301");
    // clang-format on
}

// Paste, drop and the middle button all insert text the key filter does not
// see; the cell takes it whole, up to its first line break.
void TestInteraction::insertedTextStaysWholeAndOnOneLine()
{
    QFETCH(QString, start);
    QFETCH(bool, selected);
    QFETCH(bool, atStart);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    Thoofdblad window;
    QLineEdit *edit = cell(window, 30);
    const auto prepare = [&] {
        edit->setText(start);
        if (selected)
            edit->selectAll();
        else if (atStart)
            edit->home(false);
        else
            edit->end(false);
    };

    prepare();
    edit->insert(pasted);
    QCOMPARE(edit->text(), result);

    prepare();
    QGuiApplication::clipboard()->setText(pasted);
    edit->paste();
    QCOMPARE(edit->text(), result);
}

void TestInteraction::textWrittenFromOutsideKeepsToOneCharacter_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("result");
    // clang-format off
    QTest::newRow("two digits over a digit") << "5" << "43" << "4";
    // The accessibility interface writes an insertion as setText of the whole
    // new text: a text that ends with what the cell holds is text put before
    // it, which a full cell does not take.
    QTest::newRow("digit before the digit it holds") << "5" << "45" << "5";
    QTest::newRow("digit then the digit it holds") << "5" << "55" << "5";
    QTest::newRow("line break first") << "" << "\n3" << "";
    // Nothing of it fits: refused, as a key a full cell does not take.
    QTest::newRow("line break first, over a digit") << "5" << "\n3" << "5";
    QTest::newRow("line break after") << "5" << "5\n" << "5";
    QTest::newRow("emoji and a digit") << "" << QStringLiteral("😀1") << QStringLiteral("😀");
    QTest::newRow("flag") << "" << QStringLiteral("🇳🇱") << QStringLiteral("🇳🇱");
    // The program's own writes: one digit, or empty.
    QTest::newRow("digit") << "" << "7" << "7";
    QTest::newRow("empty") << "7" << "" << "";
    // clang-format on
}

// The edit keeps whatever setText gives it, whatever its validator says; so
// does the accessibility interface, which writes through setText.
void TestInteraction::textWrittenFromOutsideKeepsToOneCharacter()
{
    QFETCH(QString, start);
    QFETCH(QString, written);
    QFETCH(QString, result);
    Thoofdblad window;
    QLineEdit *edit = cell(window, 30);
    QSignalSpy changes(edit, &QLineEdit::textChanged);

    edit->setText(start);
    edit->setText(written);
    QCOMPARE(edit->text(), result);
    QCOMPARE(changes.isEmpty() ? QString() : changes.last().at(0).toString(), result);

    edit->setText(start);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible && accessible->editableTextInterface());
    accessible->editableTextInterface()->replaceText(0, int(start.size()), written);
    QCOMPARE(edit->text(), result);

    // Typing goes on from there as ever.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("9"));
    QCOMPARE(edit->text(), QStringLiteral("9"));
}

// A key event whose text is the null character is no character and no
// shortcut: a Ctrl+V carrying it pastes nothing. Shift+Insert still pastes.
void TestInteraction::keyWithNullTextIsIgnored()
{
    Thoofdblad window;
    QLineEdit *edit = cell(window, 30);
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0)));
    QApplication::sendEvent(edit, &press);
    QCOMPARE(edit->text(), QString());

    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral("5"));
}

void TestInteraction::pastedEmojiIsReportedWhole()
{
    Thoofdblad window;
    ReportCatcher catcher;
    cell(window, 1)->insert(QStringLiteral("😀\n"));
    window.startknopClick(qtOf(window.startknop));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("'😀' is not a valid integer value.")});
}

void TestInteraction::keysACellHasNoUseForDoNotScroll_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    QTest::newRow("Page Up") << int(Qt::Key_PageUp);
    QTest::newRow("F5") << int(Qt::Key_F5);
}

void TestInteraction::keysACellHasNoUseForDoNotScroll()
{
    QFETCH(int, key);
    Thoofdblad window;
    showActive(window);
    qtOf(window).verticalScrollBar()->setValue(60); // Edit81 stays in view
    QLineEdit *edit = cell(window, 81);
    edit->setFocus();
    edit->setText(QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(qtOf(window).verticalScrollBar()->value(), 60);
    QCOMPARE(qtOf(window).horizontalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("3"));
}

void TestInteraction::enterOnAFocusedButtonClicksIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void TestInteraction::enterOnAFocusedButtonClicksIt()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Thoofdblad window;
    showActive(window);
    QTest::keyClicks(cell(window, 1), QStringLiteral("5"));
    QSignalSpy clicks(qtOf(window.opnieuwknop), &QPushButton::clicked);
    qtOf(window.opnieuwknop)->setFocus();
    QTest::keyClick(qtOf(window.opnieuwknop), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(cellsText(window), QString(81, u'.'));
}

// Disabling the focused "starten" leaves no control focused (the window itself
// has the focus): the focus is not handed along the cells, and the view does
// not follow it to the top left.
void TestInteraction::runLeavesNoFocusAndTheViewWhereItWas()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    qtOf(window.startknop)->setFocus();
    qtOf(window).verticalScrollBar()->setValue(
        qtOf(window).verticalScrollBar()->maximum()); // done flags
    const int scrolled = qtOf(window).verticalScrollBar()->value();

    QTest::keyClick(qtOf(window.startknop), Qt::Key_Return);
    QCOMPARE(cellsText(window), workedexample::solution);
    QCOMPARE(qtOf(window).verticalScrollBar()->value(), scrolled);
    QCOMPARE(qtOf(window).horizontalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), &qtOf(window));
    QCOMPARE(focusedControl(window), nullptr);
    QVERIFY(inputsEnabled(window));

    // Tab then starts at the first cell, which is scrolled into view.
    QTest::keyClick(&qtOf(window), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cell(window, 1));
    QCOMPARE(qtOf(window).verticalScrollBar()->value(), 0);
}

// The report of a failed run is a message box; once it is dismissed no control
// has the focus, as after a run that ends well.
void TestInteraction::failedRunLeavesNoFocusOnceItsReportIsDismissed()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    cell(window, 1)->setText(QStringLiteral("1"));
    cell(window, 81)->setText(QStringLiteral("x"));
    qtOf(window.startknop)->setFocus();

    QString report;
    QTimer dismiss; // the box comes after the run's own message points
    QObject::connect(&dismiss, &QTimer::timeout, &qtOf(window), [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            report = box->text();
            box->accept();
        }
    });
    dismiss.start(20);
    QTest::keyClick(qtOf(window.startknop), Qt::Key_Return);
    QCOMPARE(report, QStringLiteral("'x' is not a valid integer value."));
    // The desktop gives the window back its activation.
    QApplication::setActiveWindow(&qtOf(window));
    QVERIFY(QTest::qWaitForWindowActive(&qtOf(window)));
    QCOMPARE(focusedControl(window), nullptr);

    // Backspace erases no cell; Tab starts at the first cell.
    QTest::keyClick(qtOf(window).windowHandle(), Qt::Key_Backspace);
    QCOMPARE(cell(window, 1)->text(), QStringLiteral("1"));
    QTest::keyClick(qtOf(window).windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cell(window, 1));
}

// Clicks on "starten" and "opnieuw" that reach the window while a run holds it
// are dropped: no run inside the run, no reset of its result afterwards.
void TestInteraction::clicksDuringARunAreDropped()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    QSignalSpy runs(qtOf(window.startknop), &QPushButton::clicked);
    QSignalSpy resets(qtOf(window.opnieuwknop), &QPushButton::clicked);

    // Before the run: delivered at its first message point. During the passes:
    // delivered at its last one, after the buttons are enabled again.
    queueClick(window, qtOf(window.startknop));
    auto *changing = candidate(window, 1, 1, 2); // cleared in the first pass
    const auto connection = QObject::connect(changing, &QtCheckBox::toggled, &qtOf(window), [&] {
        queueClick(window, qtOf(window.startknop));
        queueClick(window, qtOf(window.opnieuwknop));
    });
    qtOf(window.startknop)->click();
    QCoreApplication::processEvents();

    QObject::disconnect(connection);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(cellsText(window), workedexample::solution);

    // Once the run is over, clicks are carried out again.
    queueClick(window, qtOf(window.opnieuwknop));
    QCoreApplication::processEvents();
    QCOMPARE(resets.size(), 1);
}

void TestInteraction::clicksBegunDuringARunAreNotCarriedOut_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("duringPasses");
    for (const char *button : {"startknop", "opnieuwknop"}) {
        for (const char *way : {"accessible press", "animated click", "click()"}) {
            QTest::addRow("%s, %s, at the first message point", button, way)
                << button << way << false;
            QTest::addRow("%s, %s, at the last message point", button, way)
                << button << way << true;
        }
    }
}

// A click that does not come as a mouse or key event, begun while a run holds
// the window, is not carried out: not during the run, and not once its
// animated click lets go after the run.
void TestInteraction::clicksBegunDuringARunAreNotCarriedOut()
{
    QFETCH(QString, button);
    QFETCH(QString, way);
    QFETCH(bool, duringPasses);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    auto *target = qobject_cast<QPushButton *>(qtFind(window, button));
    const RunCounter counter(window);

    const auto queueClick = [&] {
        QMetaObject::invokeMethod(
            &qtOf(window), [&] { clickBy(target, way); }, Qt::QueuedConnection);
    };
    QMetaObject::Connection connection;
    if (duringPasses) {
        connection =
            QObject::connect(candidate(window, 1, 1, 2), &QtCheckBox::toggled, &qtOf(window), [&] {
                QObject::disconnect(connection);
                queueClick();
            });
    } else {
        queueClick();
    }
    qtOf(window.startknop)->click();
    // An animated click (an accessible press is one too) lets go a moment
    // later, where it was begun at all.
    QTRY_VERIFY(!target->isDown());

    QCOMPARE(counter.runs, 1);
    QCOMPARE(cellsText(window), workedexample::solution);
    QVERIFY(inputsEnabled(window));

    // Once the run is over, the same click is carried out.
    clickBy(target, way);
    if (target == qtOf(window.startknop))
        QTRY_COMPARE(counter.runs, 2);
    else
        QTRY_COMPARE(cellsText(window), QString(81, u'.'));
    QTRY_VERIFY(!target->isDown());
}

// Held on a scroll bar's arrow before a run and let go during it, the mouse
// button lets go of the arrow: the view does not go on creeping.
void TestInteraction::releaseOfAPressBeforeARunIsDelivered()
{
    Thoofdblad window;
    showActive(window);
    QScrollBar *bar = qtOf(window).verticalScrollBar();
    const QPoint downArrow = bar->mapTo(&qtOf(window), QPoint(bar->width() / 2, bar->height() - 3));

    QTest::mousePress(qtOf(window).windowHandle(), Qt::LeftButton, {}, downArrow);
    QVERIFY(bar->value() > 0);
    QMetaObject::invokeMethod(
        &qtOf(window),
        [&] { QTest::mouseRelease(qtOf(window).windowHandle(), Qt::LeftButton, {}, downArrow); },
        Qt::QueuedConnection);
    qtOf(window.startknop)->click();
    const int afterRun = bar->value();
    // Let go of, the arrow repeats no more: it stops its repeat timer, which
    // would otherwise move the view on after its first delay.
    QCOMPARE(repeatActionOf(bar), QAbstractSlider::SliderNoAction);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), afterRun);

    // A press during a run is dropped with its release.
    QVERIFY(enter(window, workedexample::puzzle));
    QMetaObject::Connection connection;
    connection =
        QObject::connect(candidate(window, 1, 1, 2), &QtCheckBox::toggled, &qtOf(window), [&] {
            QObject::disconnect(connection);
            QTest::mousePress(qtOf(window).windowHandle(), Qt::LeftButton, {}, downArrow);
            QTest::mouseRelease(qtOf(window).windowHandle(), Qt::LeftButton, {}, downArrow);
        });
    qtOf(window.startknop)->click();
    QCOMPARE(repeatActionOf(bar), QAbstractSlider::SliderNoAction);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), afterRun);
}

void TestInteraction::writesDuringARunAreRefused_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("duringPasses");
    for (const char *way : {"accessible replace", "accessible set", "setText"}) {
        QTest::addRow("%s, at the first message point", way) << way << false;
        QTest::addRow("%s, at the last message point", way) << way << true;
    }
}

// Text written into a cell from outside (a screen reader, voice control) that
// reaches the window while a run holds it is refused: the greyed cell keeps
// what it holds, and the run neither uses the text nor ends in a report.
void TestInteraction::writesDuringARunAreRefused()
{
    QFETCH(QString, way);
    QFETCH(bool, duringPasses);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    QLineEdit *target = cell(window, 1); // empty in the puzzle

    const auto queueWrite = [&] {
        QMetaObject::invokeMethod(
            &qtOf(window),
            [target, way] {
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
                if (way == QLatin1String("accessible replace"))
                    accessible->editableTextInterface()->replaceText(0, int(target->text().size()),
                                                                     QStringLiteral("x"));
                else if (way == QLatin1String("accessible set"))
                    accessible->setText(QAccessible::Value, QStringLiteral("x"));
                else
                    target->setText(QStringLiteral("x"));
            },
            Qt::QueuedConnection);
    };
    QMetaObject::Connection connection;
    if (duringPasses) {
        connection =
            QObject::connect(candidate(window, 1, 1, 2), &QtCheckBox::toggled, &qtOf(window), [&] {
                QObject::disconnect(connection);
                queueWrite();
            });
    } else {
        queueWrite();
    }
    ReportCatcher catcher;
    qtOf(window.startknop)->click();
    QCOMPARE(catcher.texts, QStringList());
    QCOMPARE(cellsText(window), workedexample::solution);
    QVERIFY(inputsEnabled(window));

    // Once the run is over, the same write lands.
    target->setText(QStringLiteral("x"));
    QCOMPARE(target->text(), QStringLiteral("x"));
}

void TestInteraction::closeDuringARunWaitsForItsReport_data()
{
    QTest::addColumn<bool>("duringPasses");
    QTest::newRow("at the first message point") << false;
    QTest::newRow("at the last message point") << true;
}

// The close is carried out when the run is over: the report of a bad cell text
// is shown first, with the window still there.
void TestInteraction::closeDuringARunWaitsForItsReport()
{
    QFETCH(bool, duringPasses);
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    cell(window, 81)->setText(QStringLiteral("x"));

    const auto queueClose = [&] {
        QCoreApplication::postEvent(qtOf(window).windowHandle(), new QCloseEvent);
    };
    if (duringPasses)
        QObject::connect(candidate(window, 1, 1, 2), &QtCheckBox::toggled, &qtOf(window),
                         queueClose);
    else
        queueClose();

    bool shownDuringReport = false;
    {
        ReportCatcher catcher;
        catcher.whenReported = [&] { shownDuringReport = qtOf(window).isVisible(); };
        qtOf(window.startknop)->click();
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("'x' is not a valid integer value.")});
    }
    QVERIFY(shownDuringReport);
    QVERIFY(!qtOf(window).isVisible());
}

void TestInteraction::accessibleNamesSayWhereTheUserIs_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("first cell") << "Edit1" << "rij 1, kolom 1";
    QTest::newRow("cell (3, 5)") << "Edit23" << "rij 3, kolom 5";
    QTest::newRow("last cell") << "Edit81" << "rij 9, kolom 9";
    QTest::newRow("done flag (3, 5)") << "CheckBox23" << "klaar, rij 3, kolom 5";
    QTest::newRow("digit 1 of (4, 5)") << "CheckBox1013" << "cijfer 1, rij 4, kolom 5";
    QTest::newRow("digit 5 of (1, 1)") << "CheckBox202" << "cijfer 5, rij 1, kolom 1";
    QTest::newRow("digit 9 of (9, 9)") << "CheckBox2727" << "cijfer 9, rij 9, kolom 9";
    QTest::newRow("starten") << "startknop" << "starten";
    QTest::newRow("opnieuw") << "opnieuwknop" << "opnieuw";
    // clang-format on
}

// The window names its controls for a screen reader once accessibility is
// active; here the window exists first and a screen reader comes afterwards,
// as the desktop's accessibility bridge tells Qt.
void TestInteraction::accessibleNamesSayWhereTheUserIs()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    Thoofdblad window;
    QAccessible::setActive(true);
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(qtFind(window, control));
    QAccessible::setActive(false);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(qtFind(window, control)->objectName(), control);
}

void TestInteraction::windowMovesJustEnoughToFitTheScreen_data()
{
    // The window's inside, the frame the window manager puts around it (none on
    // a bare X server; a title bar and borders under a window manager), and the
    // free area of the screen; what comes out is the window's inside.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("place");
    const QMargins none;
    const QMargins openbox(1, 23, 1, 1);
    const QMargins wayland(3, 30, 3, 3);
    // clang-format off
    QTest::newRow("fits where laid out") << QRect(189, 113, 312, 391) << none << QRect(0, 0, 1024, 768) << QRect(189, 113, 312, 391);
    QTest::newRow("too low") << QRect(189, 113, 312, 391) << none << QRect(0, 0, 800, 480) << QRect(189, 89, 312, 391);
    QTest::newRow("too far right") << QRect(189, 113, 312, 391) << none << QRect(0, 0, 400, 768) << QRect(88, 113, 312, 391);
    QTest::newRow("panel at the top") << QRect(189, 10, 312, 391) << none << QRect(0, 32, 1024, 736) << QRect(189, 32, 312, 391);
    QTest::newRow("second screen") << QRect(189, 113, 312, 391) << none << QRect(1024, 0, 800, 600) << QRect(1024, 113, 312, 391);
    QTest::newRow("framed, fits where laid out") << QRect(189, 113, 310, 367) << openbox << QRect(0, 0, 1024, 768) << QRect(189, 113, 310, 367);
    QTest::newRow("framed, title bar counted on 640 x 480") << QRect(189, 113, 310, 367) << openbox << QRect(0, 0, 640, 480) << QRect(189, 112, 310, 367);
    QTest::newRow("framed, title bar above the screen") << QRect(189, 10, 310, 367) << openbox << QRect(0, 0, 1024, 768) << QRect(189, 23, 310, 367);
    QTest::newRow("framed, border beyond the left edge") << QRect(0, 113, 310, 367) << openbox << QRect(0, 0, 1024, 768) << QRect(1, 113, 310, 367);
    QTest::newRow("framed, too far right") << QRect(189, 113, 310, 367) << wayland << QRect(0, 0, 400, 768) << QRect(87, 113, 310, 367);
    // Smaller than the window: the frame fills the free area and no more.
    QTest::newRow("taller than the screen") << QRect(189, 113, 312, 391) << none << QRect(0, 0, 512, 384) << QRect(189, 0, 312, 384);
    QTest::newRow("framed, scaled 3 times on 1024 x 768") << QRect(189, 113, 310, 367) << openbox << QRect(0, 0, 341, 256) << QRect(30, 23, 310, 232);
    QTest::newRow("framed, narrower and lower than the window") << QRect(189, 113, 310, 367) << wayland << QRect(0, 24, 300, 300) << QRect(3, 54, 294, 267);
    // clang-format on
}

void TestInteraction::windowMovesJustEnoughToFitTheScreen()
{
    QFETCH(QRect, geometry);
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, place);
    QCOMPARE(WindowPlacement::fitOnScreen(geometry, frame, available), place);
}

void TestInteraction::windowShrunkToTheScreenStillScrollsToEveryControl()
{
    Thoofdblad window;
    qtOf(window).show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtOf(window)));
    const QSize laidOut = qtOf(window).size();
    const QMargins frame(qtOf(window).geometry().left() - qtOf(window).frameGeometry().left(),
                         qtOf(window).geometry().top() - qtOf(window).frameGeometry().top(),
                         qtOf(window).frameGeometry().right() - qtOf(window).geometry().right(),
                         qtOf(window).frameGeometry().bottom() - qtOf(window).geometry().bottom());
    // Three times as large on a screen of 1024 x 768.
    const QRect available(0, 0, 341, 256);
    qtOf(window).placement()->placeOnScreen(available);
    QTRY_VERIFY2(available.contains(qtOf(window).frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(qtOf(window).frameGeometry().x())
                                .arg(qtOf(window).frameGeometry().y())
                                .arg(qtOf(window).frameGeometry().width())
                                .arg(qtOf(window).frameGeometry().height())));
    QCOMPARE(qtOf(window).size(), QSize(laidOut.width(), 256 - frame.top() - frame.bottom()));
    QCOMPARE(qtOf(window).minimumSize(), qtOf(window).maximumSize());

    // Scrolled to the end, the last controls show whole; at the start, the first.
    const auto shows = [&window](const char *name) {
        QObject *found = qtFind(window, QString::fromLatin1(name));
        QRect place;
        if (const auto *box = qobject_cast<QtCheckBox *>(found)) {
            place = box->geometry().translated(
                box->panel()->mapTo(qtOf(window).viewport(), QPoint(0, 0)));
        } else {
            const auto *control = qobject_cast<QWidget *>(found);
            place = QRect(control->mapTo(qtOf(window).viewport(), QPoint(0, 0)), control->size());
        }
        return qtOf(window).viewport()->rect().contains(place);
    };
    QVERIFY(shows("Edit1"));
    qtOf(window).verticalScrollBar()->setValue(qtOf(window).verticalScrollBar()->maximum());
    for (const char *name : {"opnieuwknop", "CheckBox81"})
        QVERIFY2(shows(name), name);
    qtOf(window).horizontalScrollBar()->setValue(qtOf(window).horizontalScrollBar()->maximum());
    QVERIFY(shows("CheckBox2727"));
}

VAKKENWERK_TEST_MAIN(TestInteraction)
#include "tst_interaction.moc"
