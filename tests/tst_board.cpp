// The board store: names of the cells, done flags and candidates, lookups by
// name, and the reset.

#include "lookupreference.h"
#include "testboard.h"
#include "testdata.h"
#include "testmain.h"

#include <QPushButton>
#include <QtTest>

using namespace testboard;

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void namesAreComposedAsSpecified_data();
    void namesAreComposedAsSpecified();
    void lookupIgnoresCase_data();
    void lookupIgnoresCase();
    void blockPositionsHoldDigitsRowByRow();
    void startUpLeavesAClearBoard();
    void resetClearsAPlayedBoard();
    void resetLeavesStopAndAgainButtonsAlone();
    void clearedDoneCellStaysDoneUntilReset();
    void windowFindsEveryControlAsAWalkDoes();
    void windowAnswersOtherNamesAsAWalkDoes_data();
    void windowAnswersOtherNamesAsAWalkDoes();
    void namesOutsideAsciiFindNothing_data();
    void namesOutsideAsciiFindNothing();
};

void TestBoard::namesAreComposedAsSpecified_data()
{
    // clang-format off
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cell 10") << board::cellName(10).toString() << "edit10";
    QTest::newRow("done flag of cell 10") << board::doneFlagName(10).toString() << "checkbox10";
    QTest::newRow("digit 5 of (1,1)") << board::candidateNameOf(1, 1, 5).toString() << "checkbox202";
    QTest::newRow("digit 1 of (4,5)") << board::candidateNameOf(4, 5, 1).toString() << "checkbox1013";
    QTest::newRow("digit 9 of (9,9)") << board::candidateNameOf(9, 9, 9).toString() << "checkbox2727";
    QTest::newRow("cell (9,9)") << board::cellName(board::cellNumber(9, 9)).toString() << "edit81";
    QTest::newRow("cell (2,1)") << board::cellName(board::cellNumber(2, 1)).toString() << "edit10";
    // clang-format on
}

void TestBoard::namesAreComposedAsSpecified()
{
    QFETCH(QString, composed);
    QFETCH(QString, expected);
    QCOMPARE(composed, expected);
}

void TestBoard::lookupIgnoresCase_data()
{
    // clang-format off
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("lower cell") << "edit5" << "Edit5";
    QTest::newRow("upper candidate") << "CHECKBOX1013" << "CheckBox1013";
    QTest::newRow("mixed flag") << "cHeCkBoX81" << "CheckBox81";
    QTest::newRow("button") << "STARTKNOP" << "startknop";
    QTest::newRow("label") << "EmailAdres" << "emailadres";
    QTest::newRow("no such cell") << "edit82" << "";
    QTest::newRow("no such candidate") << "checkbox128" << "";
    // clang-format on
}

void TestBoard::lookupIgnoresCase()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    Thoofdblad window;
    QObject *component = window.FindComponent(asked);
    QCOMPARE(component ? component->objectName() : QString(), found);
}

void TestBoard::blockPositionsHoldDigitsRowByRow()
{
    // The block of cell (1, 1), walked row by row, is digits 1..9.
    const QStringList expected{"CheckBox101", "CheckBox102", "CheckBox103",
                               "CheckBox201", "CheckBox202", "CheckBox203",
                               "CheckBox301", "CheckBox302", "CheckBox303"};
    Thoofdblad window;
    for (int digit = 1; digit <= 9; ++digit)
        QCOMPARE(candidate(window, 1, 1, digit)->objectName(), expected[digit - 1]);
    QCOMPARE(window.ComponentCount(), 81 + 81 + 729 + 3 + 1);
}

void TestBoard::startUpLeavesAClearBoard()
{
    Thoofdblad window;
    QCOMPARE(cellsText(window), QString(81, u'.'));
    QCOMPARE(doneFlagsText(window), QString(81, u'0'));
    QCOMPARE(candidatesText(window), QString(729, u'1'));
    for (int n = 1; n <= 81; ++n)
        QVERIFY(cell(window, n)->isEnabled());
    QVERIFY(window.startknop->isEnabled());
}

void TestBoard::resetClearsAPlayedBoard()
{
    Thoofdblad window;
    QVERIFY(enter(window, workedexample::puzzle));
    window.startknop->click();
    QCOMPARE(filledCount(window), 81);
    cell(window, 7)->setEnabled(false);
    window.startknop->setEnabled(false);

    window.opnieuwknop->click();
    QCOMPARE(cellsText(window), QString(81, u'.'));
    QCOMPARE(doneFlagsText(window), QString(81, u'0'));
    QCOMPARE(candidatesText(window), QString(729, u'1'));
    QVERIFY(cell(window, 7)->isEnabled());
    QVERIFY(window.startknop->isEnabled());
}

void TestBoard::resetLeavesStopAndAgainButtonsAlone()
{
    Thoofdblad window;
    window.stopknop->setEnabled(false);
    window.opnieuwknop->setEnabled(false);
    window.initialiseren();
    QVERIFY(!window.stopknop->isEnabled());
    QVERIFY(!window.opnieuwknop->isEnabled());

    window.stopknop->setEnabled(true);
    window.initialiseren();
    QVERIFY(window.stopknop->isEnabled());
    QVERIFY(!window.opnieuwknop->isEnabled());
}

void TestBoard::clearedDoneCellStaysDoneUntilReset()
{
    Thoofdblad window;
    cell(window, 1)->setText(QStringLiteral("5"));
    window.ingevuldcontrole();
    cell(window, 1)->clear();
    const QString before = snapshot(window);
    window.ingevuldcontrole();
    window.controleuniekperrij();
    QCOMPARE(snapshot(window), before); // never visited again: stays empty
    QVERIFY(doneFlag(window, 1)->isChecked());

    window.initialiseren();
    QVERIFY(!doneFlag(window, 1)->isChecked());
}

// Every owned control of the real window, asked for in several cases, is found
// as a walk over the window's controls finds it.
void TestBoard::windowFindsEveryControlAsAWalkDoes()
{
    Thoofdblad window;
    QList<QObject *> controls;
    for (qsizetype i = 0; i < window.ComponentCount(); ++i)
        controls << window.Components(i);
    // The walk covers every named control of the window, whatever the window
    // was built with (Qt's own parts of a scroll area begin with "qt_").
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_"))
            QVERIFY2(controls.contains(child), qPrintable(child->objectName()));
    }

    for (QObject *control : controls) {
        for (const QString &asked : caseVariants(control->objectName())) {
            QObject *walked = findByWalk(controls, asked);
            QVERIFY2(walked == control, qPrintable(asked));
            QVERIFY2(window.FindComponent(asked) == walked, qPrintable(asked));
        }
    }
}

void TestBoard::windowAnswersOtherNamesAsAWalkDoes_data()
{
    addAskedNames();
}

void TestBoard::windowAnswersOtherNamesAsAWalkDoes()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    Thoofdblad window;
    QList<QObject *> controls;
    for (qsizetype i = 0; i < window.ComponentCount(); ++i)
        controls << window.Components(i);

    QObject *walked = findByWalk(controls, asked);
    QCOMPARE(nameOf(walked), found);
    QCOMPARE(window.FindComponent(asked), walked);
}

void TestBoard::namesOutsideAsciiFindNothing_data()
{
    addNamesOutsideAscii();
}

void TestBoard::namesOutsideAsciiFindNothing()
{
    QFETCH(QString, asked);
    Thoofdblad window;
    QCOMPARE(window.FindComponent(asked), nullptr);
}

VAKKENWERK_TEST_MAIN(TestBoard)
#include "tst_board.moc"
