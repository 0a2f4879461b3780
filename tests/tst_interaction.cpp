// The window in a person's hands: input methods, paste, the keys a cell keeps,
// Enter on a button, focus and view around a solve run, clicks and a close
// that arrive while a run holds the window, accessible names, and where the
// window goes on a small screen.

#include "platform/application.h"
#include "platform/edit.h"
#include "reportcatcher.h"
#include "testboard.h"
#include "testdata.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace testboard;

namespace {

// Queues a click on `target` as the window system delivers it: carried out the
// next time the program lets window messages run.
void queueClick(Thoofdblad &window, QWidget *target)
{
    const QPoint at = target->mapTo(&window, target->rect().center());
    QMetaObject::invokeMethod(
        &window,
        [&window, at] { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at); },
        Qt::QueuedConnection);
}

void showActive(Thoofdblad &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestInteraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Application().setTitle(QStringLiteral("vakkenwerk")); }
    void inputMethodTextPassesTheKeyFilter_data();
    void inputMethodTextPassesTheKeyFilter();
    void insertedTextStaysWholeAndOnOneLine_data();
    void insertedTextStaysWholeAndOnOneLine();
    void pastedEmojiIsReportedWhole();
    void keysACellHasNoUseForDoNotScroll_data();
    void keysACellHasNoUseForDoNotScroll();
    void enterOnAFocusedButtonClicksIt_data();
    void enterOnAFocusedButtonClicksIt();
    void runLeavesNoFocusAndTheViewWhereItWas();
    void clicksDuringARunAreDropped();
    void closeDuringARunWaitsForItsReport_data();
    void closeDuringARunWaitsForItsReport();
    void accessibleNamesSayWhereTheUserIs_data();
    void accessibleNamesSayWhereTheUserIs();
    void windowMovesJustEnoughToFitTheScreen_data();
    void windowMovesJustEnoughToFitTheScreen();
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

void TestInteraction::pastedEmojiIsReportedWhole()
{
    Thoofdblad window;
    QStringList reports;
    const auto previous =
        Application().setReporter([&](const QString &, const QString &text) { reports << text; });
    cell(window, 1)->insert(QStringLiteral("😀\n"));
    window.startknopClick(window.startknop);
    Application().setReporter(previous);
    QCOMPARE(reports, QStringList{QStringLiteral("'😀' is not a valid integer value.")});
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
    window.verticalScrollBar()->setValue(60); // Edit81 stays in view
    QLineEdit *edit = cell(window, 81);
    edit->setFocus();
    edit->setText(QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(window.verticalScrollBar()->value(), 60);
    QCOMPARE(window.horizontalScrollBar()->value(), 0);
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
    QSignalSpy clicks(window.opnieuwknop, &QPushButton::clicked);
    window.opnieuwknop->setFocus();
    QTest::keyClick(window.opnieuwknop, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(cellsText(window), QString(81, u'.'));
}

// Disabling the focused "starten" leaves no control focused: the focus is not
// handed along the cells, and the view does not follow it to the top left.
void TestInteraction::runLeavesNoFocusAndTheViewWhereItWas()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    window.startknop->setFocus();
    window.verticalScrollBar()->setValue(window.verticalScrollBar()->maximum()); // done flags
    const int scrolled = window.verticalScrollBar()->value();

    QTest::keyClick(window.startknop, Qt::Key_Return);
    QCOMPARE(cellsText(window), workedexample::solution);
    QCOMPARE(window.verticalScrollBar()->value(), scrolled);
    QCOMPARE(window.horizontalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QVERIFY(inputsEnabled(window));

    // Tab then starts at the first cell, which is scrolled into view.
    QTest::keyClick(&window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cell(window, 1));
    QCOMPARE(window.verticalScrollBar()->value(), 0);
}

// Clicks on "starten" and "opnieuw" that reach the window while a run holds it
// are dropped: no run inside the run, no reset of its result afterwards.
void TestInteraction::clicksDuringARunAreDropped()
{
    Thoofdblad window;
    showActive(window);
    QVERIFY(enter(window, workedexample::puzzle));
    QSignalSpy runs(window.startknop, &QPushButton::clicked);
    QSignalSpy resets(window.opnieuwknop, &QPushButton::clicked);

    // Before the run: delivered at its first message point. During the passes:
    // delivered at its last one, after the buttons are enabled again.
    queueClick(window, window.startknop);
    auto *changing = candidate(window, 1, 1, 2); // cleared in the first pass
    const auto connection = QObject::connect(changing, &QCheckBox::toggled, &window, [&] {
        queueClick(window, window.startknop);
        queueClick(window, window.opnieuwknop);
    });
    window.startknop->click();
    QCoreApplication::processEvents();

    QObject::disconnect(connection);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(cellsText(window), workedexample::solution);

    // Once the run is over, clicks are carried out again.
    queueClick(window, window.opnieuwknop);
    QCoreApplication::processEvents();
    QCOMPARE(resets.size(), 1);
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
        QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
    };
    if (duringPasses)
        QObject::connect(candidate(window, 1, 1, 2), &QCheckBox::toggled, &window, queueClose);
    else
        queueClose();

    QStringList reports;
    bool shownDuringReport = false;
    const auto previous = Application().setReporter([&](const QString &, const QString &text) {
        reports << text;
        shownDuringReport = window.isVisible();
    });
    window.startknop->click();
    Application().setReporter(previous);

    QCOMPARE(reports, QStringList{QStringLiteral("'x' is not a valid integer value.")});
    QVERIFY(shownDuringReport);
    QVERIFY(!window.isVisible());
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
        QAccessible::queryAccessibleInterface(window.FindComponent(control));
    QAccessible::setActive(false);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(window.FindComponent(control)->objectName(), control);
}

void TestInteraction::windowMovesJustEnoughToFitTheScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    // clang-format off
    QTest::newRow("fits where laid out") << QRect(189, 113, 312, 391) << QRect(0, 0, 1024, 768) << QPoint(189, 113);
    QTest::newRow("too low") << QRect(189, 113, 312, 391) << QRect(0, 0, 800, 480) << QPoint(189, 89);
    QTest::newRow("scaled twice on 1024 x 768") << QRect(189, 113, 312, 391) << QRect(0, 0, 512, 384) << QPoint(189, 0);
    QTest::newRow("too far right") << QRect(189, 113, 312, 391) << QRect(0, 0, 400, 768) << QPoint(88, 113);
    QTest::newRow("panel at the top") << QRect(189, 10, 312, 391) << QRect(0, 32, 1024, 736) << QPoint(189, 32);
    QTest::newRow("second screen") << QRect(189, 113, 312, 391) << QRect(1024, 0, 800, 600) << QPoint(1024, 113);
    // clang-format on
}

void TestInteraction::windowMovesJustEnoughToFitTheScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(TForm::fitOnScreen(frame, available), place);
}

QTEST_MAIN(TestInteraction)
#include "tst_interaction.moc"
