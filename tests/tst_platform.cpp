// The stand-in for the class library: conversions, lookup by name and the
// application's error report.

#include "app/startup.h"
#include "platform/application.h"
#include "platform/classicstyle.h"
#include "platform/componentindex.h"
#include "platform/componentname.h"
#include "platform/conversions.h"
#include "platform/exception.h"
#include "reportcatcher.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The answer that a walk over the controls, in the order they were made, gives
// when it compares each name with the asked one without regard to case.
QObject *findByWalk(const QList<QObject *> &controls, const QString &asked)
{
    if (asked.isEmpty())
        return nullptr;
    for (QObject *control : controls) {
        if (QString::compare(control->objectName(), asked, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}

// A name as it is, in small letters, in capitals, case-folded, in alternating
// case and with the case of every letter swapped.
QStringList caseVariants(const QString &name)
{
    QString alternating = name;
    QString swapped = name;
    for (qsizetype i = 0; i < name.size(); ++i) {
        alternating[i] = i % 2 ? name[i].toLower() : name[i].toUpper();
        swapped[i] = name[i].isUpper() ? name[i].toLower() : name[i].toUpper();
    }
    return {name, name.toLower(), name.toUpper(), name.toCaseFolded(), alternating, swapped};
}

QString nameOf(const QObject *control)
{
    return control ? control->objectName() : QString();
}

// Names that differ from the window's names in ways a lookup must not paper
// over, and names that equal one of them without regard to case only through
// letters outside ASCII. "found" is the name of the control that must answer,
// or empty.
void addAskedNames()
{
    // clang-format off
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");
    QTest::newRow("capitals") << "EDIT5" << "Edit5";
    QTest::newRow("leading zero") << "edit05" << "";
    QTest::newRow("leading zero, candidate") << "checkbox0101" << "";
    QTest::newRow("zero") << "checkbox0" << "";
    QTest::newRow("zero, cell") << "edit0" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("prefix only") << "edit" << "";
    QTest::newRow("prefix only, flag") << "CheckBox" << "";
    QTest::newRow("digits only") << "5" << "";
    QTest::newRow("digits only, candidate") << "1013" << "";
    QTest::newRow("cell beyond the last") << "edit82" << "";
    QTest::newRow("candidate between rows") << "checkbox128" << "";
    QTest::newRow("candidate beyond the last") << "checkbox2728" << "";
    QTest::newRow("five digits") << "checkbox10000" << "";
    QTest::newRow("wraps to 1 in 32 bits") << "checkbox4294967297" << "";
    QTest::newRow("wraps to 101 in 32 bits") << "checkbox4294967397" << "";
    QTest::newRow("trailing letter") << "edit5x" << "";
    QTest::newRow("trailing blank") << "edit5 " << "";
    QTest::newRow("leading blank") << " edit5" << "";
    QTest::newRow("blank inside") << "edit 5" << "";
    QTest::newRow("trailing nul") << QStringLiteral("checkbox1013") + QChar(0) << "";
    QTest::newRow("minus") << "edit-5" << "";
    QTest::newRow("plus") << "edit+5" << "";
    QTest::newRow("decimal point") << "edit5.0" << "";
    QTest::newRow("prefix too long") << "editt5" << "";
    QTest::newRow("prefix too short") << "edi5" << "";
    QTest::newRow("letter before") << "xedit5" << "";
    QTest::newRow("character before A") << "CHECKB@X5" << "";
    QTest::newRow("character after z") << "checkbo{5" << "";
    QTest::newRow("no number, capitals") << "STARTKNOP" << "startknop";
    QTest::newRow("fullwidth digit") << QStringLiteral("edit") + QChar(0xFF15) << "";
    QTest::newRow("arabic-indic digit") << QStringLiteral("edit") + QChar(0x0665) << "";
    QTest::newRow("fullwidth letters") << QString::fromUtf16(u"\uFF45dit5") << "";
    // Case folding keeps the Turkish dotless i and capital dotted I apart
    // from i and I, although toLower() makes the dotted capital an i.
    QTest::newRow("dotless i") << QString::fromUtf16(u"ed\u0131t5") << "";
    QTest::newRow("dotted capital I") << QString::fromUtf16(u"ED\u0130T5") << "";
    // The Kelvin sign and the long s fold to k and s, although toLower()
    // keeps the long s.
    QTest::newRow("Kelvin sign") << QString::fromUtf16(u"chec\u212Abox1013") << "CheckBox1013";
    QTest::newRow("Kelvin sign, capitals") << QString::fromUtf16(u"CHEC\u212ABOX5") << "CheckBox5";
    QTest::newRow("long s") << QString::fromUtf16(u"\u017Ftartknop") << "startknop";
    QTest::newRow("long s, other button") << QString::fromUtf16(u"\u017Ftopknop") << "stopknop";
    QTest::newRow("sharp s") << QString::fromUtf16(u"\u00DFtartknop") << "";
    // clang-format on
}

// A small index whose names hold letters outside ASCII, names of the short
// way's shape among them, and names that differ only in case, where the first
// added must answer.
struct MixedIndex
{
    MixedIndex()
    {
        const QStringList names{
            "Edit5",
            "EDIT5",
            "CheckBox1013",
            "CheckBox5",
            QString::fromUtf16(u"CHEC\u212ABOX9"),
            "checkbox9",
            QString::fromUtf16(u"\u212Aelvin7"),
            QString::fromUtf16(u"Stra\u00DFe1"),
            QString::fromUtf16(u"\u03C3\u03BF\u03C6\u03BF\u03C23"),
            QString::fromUtf16(u"\u0131rmak2"),
            QString::fromUtf16(u"\u0130stanbul1"),
            QString::fromUtf16(u"\U00010400x"),
            "edit007",
            "checkbox12345",
            "startknop",
            "stopknop",
            "",
        };
        for (const QString &name : names) {
            auto *control = new QObject(&owner);
            control->setObjectName(name);
            index.add(control);
            controls << control;
        }
    }

    QObject owner;
    ComponentIndex index;
    QList<QObject *> controls;
};

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void strToIntAcceptsDecimalIntegers_data();
    void strToIntAcceptsDecimalIntegers();
    void strToIntRejectsOtherText_data();
    void strToIntRejectsOtherText();
    void intToStrWritesPlainDecimal();
    void componentNameComposesPrefixAndNumber_data();
    void componentNameComposesPrefixAndNumber();
    void indexFindsNamesWithoutRegardToCase();
    void windowFindsEveryControlAsAWalkDoes();
    void windowAnswersOtherNamesAsAWalkDoes_data();
    void windowAnswersOtherNamesAsAWalkDoes();
    void indexAnswersNamesOutsideAsciiAsAWalkDoes_data();
    void indexAnswersNamesOutsideAsciiAsAWalkDoes();
    void indexFindsNamesOutsideAsciiAsAWalkDoes();
    void reportAddsFullStopAndUsesTitle();
    void guardHandsEveryErrorToTheReport();
    void defaultReportIsAnErrorMessageBox();
    void classicStyleDrawsEditsAsTheWindowsStyleDoes_data();
    void classicStyleDrawsEditsAsTheWindowsStyleDoes();
    void x11IsPreferredWhereWaylandOffersItToo_data();
    void x11IsPreferredWhereWaylandOffersItToo();
};

void TestPlatform::strToIntAcceptsDecimalIntegers_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digit") << "7" << 7;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-12" << -12;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    // clang-format on
}

void TestPlatform::strToIntAcceptsDecimalIntegers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
}

void TestPlatform::strToIntRejectsOtherText_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "a";
    QTest::newRow("empty") << "";
    QTest::newRow("sign only") << "-";
    QTest::newRow("space") << " ";
    QTest::newRow("leading blank") << " 1";
    QTest::newRow("trailing blank") << "1 ";
    QTest::newRow("digit then letter") << "1a";
    QTest::newRow("decimal point") << "1.0";
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    QTest::newRow("arabic-indic three") << QString(QChar(0x0663));
    QTest::newRow("fullwidth one") << QString(QChar(0xFF11));
    // clang-format on
}

void TestPlatform::strToIntRejectsOtherText()
{
    QFETCH(QString, text);
    try {
        StrToInt(text);
        QFAIL("no conversion error");
    } catch (const EConvertError &error) {
        QCOMPARE(error.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestPlatform::intToStrWritesPlainDecimal()
{
    QCOMPARE(IntToStr(4), QStringLiteral("4"));
    QCOMPARE(IntToStr(2727), QStringLiteral("2727"));
    QCOMPARE(IntToStr(-15), QStringLiteral("-15"));
}

void TestPlatform::componentNameComposesPrefixAndNumber_data()
{
    // clang-format off
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("one digit") << "edit" << 5 << "edit5";
    QTest::newRow("zero") << "edit" << 0 << "edit0";
    QTest::newRow("two digits") << "edit" << 10 << "edit10";
    QTest::newRow("three digits") << "checkbox" << 101 << "checkbox101";
    QTest::newRow("four digits") << "checkbox" << 2727 << "checkbox2727";
    QTest::newRow("zero digits inside") << "checkbox" << 1003 << "checkbox1003";
    QTest::newRow("five digits") << "checkbox" << 10000 << "checkbox10000";
    QTest::newRow("nine digits") << "checkbox" << 999999999 << "checkbox999999999";
    QTest::newRow("negative") << "x" << -40 << "x-40";
    QTest::newRow("largest") << "checkbox" << 2147483647 << "checkbox2147483647";
    QTest::newRow("smallest") << "checkbox" << int(-2147483648LL) << "checkbox-2147483648";
    // clang-format on
}

void TestPlatform::componentNameComposesPrefixAndNumber()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(ComponentName(prefix, number).toString(), name);
}

void TestPlatform::indexFindsNamesWithoutRegardToCase()
{
    ComponentIndex index;
    QObject owner;
    QList<QObject *> made;
    for (int n = 1; n <= 2000; ++n) { // enough to make the table grow many times
        auto *object = new QObject(&owner);
        object->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        index.add(object);
        made << object;
    }
    QCOMPARE(index.size(), 2000);
    QCOMPARE(index.find(u"checkbox1013"), made[1012]);
    QCOMPARE(index.find(u"CHECKBOX1013"), made[1012]);
    QCOMPARE(index.find(u"CheckBox1"), made[0]);
    QCOMPARE(index.find(u"checkbox2000"), made[1999]);
    QCOMPARE(index.find(u"checkbox2001"), nullptr);
    QCOMPARE(index.find(u"checkbox101x"), nullptr);
    QCOMPARE(index.find(u""), nullptr);
    QCOMPARE(ComponentIndex().find(u"edit1"), nullptr);
}

// Every owned control of the real window, asked for in several cases, is found
// as a walk over the window's controls finds it.
void TestPlatform::windowFindsEveryControlAsAWalkDoes()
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

void TestPlatform::windowAnswersOtherNamesAsAWalkDoes_data()
{
    addAskedNames();
}

void TestPlatform::windowAnswersOtherNamesAsAWalkDoes()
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

// The names of the table above, and more, asked of an index that holds names
// outside ASCII (MixedIndex).
void TestPlatform::indexAnswersNamesOutsideAsciiAsAWalkDoes_data()
{
    addAskedNames();
    // clang-format off
    QTest::newRow("Kelvin sign stored, k asked") << "kelvin7" << QString::fromUtf16(u"\u212Aelvin7");
    QTest::newRow("Kelvin sign stored, K asked") << "KELVIN7" << QString::fromUtf16(u"\u212Aelvin7");
    QTest::newRow("Kelvin sign stored first") << "checkbox9" << QString::fromUtf16(u"CHEC\u212ABOX9");
    QTest::newRow("capitals stored later") << "edit5" << "Edit5";
    QTest::newRow("sharp s") << QString::fromUtf16(u"STRA\u00DFE1") << QString::fromUtf16(u"Stra\u00DFe1");
    QTest::newRow("capital sharp s") << QString::fromUtf16(u"STRA\u1E9EE1") << QString::fromUtf16(u"Stra\u00DFe1");
    QTest::newRow("sharp s as ss") << "strasse1" << "";
    QTest::newRow("final sigma") << QString::fromUtf16(u"\u03A3\u039F\u03A6\u039F\u03A33") << QString::fromUtf16(u"\u03C3\u03BF\u03C6\u03BF\u03C23");
    QTest::newRow("dotless i stored, I asked") << "IRMAK2" << "";
    QTest::newRow("dotless i stored, as stored") << QString::fromUtf16(u"\u0131RMAK2") << QString::fromUtf16(u"\u0131rmak2");
    QTest::newRow("dotted capital stored, i asked") << "istanbul1" << "";
    QTest::newRow("dotted capital stored, as stored") << QString::fromUtf16(u"\u0130STANBUL1") << QString::fromUtf16(u"\u0130stanbul1");
    QTest::newRow("outside the basic plane") << QString::fromUtf16(u"\U00010428x") << QString::fromUtf16(u"\U00010400x");
    QTest::newRow("leading zeros stored") << "EDIT007" << "edit007";
    QTest::newRow("leading zeros stored, asked without") << "edit7" << "";
    QTest::newRow("five digits stored") << "CHECKBOX12345" << "checkbox12345";
    // clang-format on
}

void TestPlatform::indexAnswersNamesOutsideAsciiAsAWalkDoes()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    const MixedIndex fixture;
    QObject *walked = findByWalk(fixture.controls, asked);
    QCOMPARE(nameOf(walked), found);
    QCOMPARE(fixture.index.find(asked), walked);
}

void TestPlatform::indexFindsNamesOutsideAsciiAsAWalkDoes()
{
    const MixedIndex fixture;
    for (QObject *control : fixture.controls) {
        for (const QString &asked : caseVariants(control->objectName()))
            QVERIFY2(fixture.index.find(asked) == findByWalk(fixture.controls, asked),
                     qPrintable(asked));
    }
}

void TestPlatform::reportAddsFullStopAndUsesTitle()
{
    ReportCatcher catcher;
    Application().setTitle(QStringLiteral("vakkenwerk"));

    Application().HandleException(
        EConvertError(QStringLiteral("'a' is not a valid integer value")));
    Application().HandleException(Exception(QStringLiteral("Already ends.")));

    QCOMPARE(catcher.reports, (QStringList{"vakkenwerk|'a' is not a valid integer value.",
                                           "vakkenwerk|Already ends."}));
}

void TestPlatform::guardHandsEveryErrorToTheReport()
{
    ReportCatcher catcher;

    Application().guard([] { StrToInt(u"x"); });
    Application().guard([] { throw std::runtime_error("plain"); });
    Application().guard([] { throw 42; });
    bool ran = false;
    Application().guard([&] { ran = true; });

    QVERIFY(ran);
    QCOMPARE(catcher.texts.size(), 3);
    QCOMPARE(catcher.texts[0], QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(catcher.texts[1], QStringLiteral("plain."));
}

void TestPlatform::defaultReportIsAnErrorMessageBox()
{
    Application().setTitle(QStringLiteral("vakkenwerk"));
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        box->accept();
    });
    Application().HandleException(
        EConvertError(QStringLiteral("'?' is not a valid integer value")));

    QCOMPARE(caption, QStringLiteral("vakkenwerk"));
    QCOMPARE(text, QStringLiteral("'?' is not a valid integer value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestPlatform::classicStyleDrawsEditsAsTheWindowsStyleDoes_data()
{
    // clang-format off
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QString>("text");
    QTest::newRow("cell") << QSize(25, 28) << true << QColor(192, 220, 192) << "7";
    QTest::newRow("disabled cell") << QSize(25, 28) << false << QColor(192, 220, 192) << "7";
    QTest::newRow("plain cell") << QSize(25, 28) << true << QColor() << "";
    QTest::newRow("disabled plain cell") << QSize(25, 28) << false << QColor() << "3";
    QTest::newRow("wide field") << QSize(120, 21) << true << QColor() << "vakkenwerk";
    QTest::newRow("tiny field") << QSize(5, 5) << true << QColor() << "";
    // clang-format on
}

void TestPlatform::classicStyleDrawsEditsAsTheWindowsStyleDoes()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    QFETCH(QColor, base);
    QFETCH(QString, text);
    ClassicStyle classic;
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);

    const auto render = [&](QStyle *style) {
        QLineEdit edit;
        edit.setStyle(style);
        edit.resize(size);
        edit.setText(text);
        edit.setEnabled(enabled);
        if (base.isValid()) {
            QPalette palette = edit.palette();
            palette.setColor(QPalette::Base, base);
            edit.setPalette(palette);
        }
        return edit.grab().toImage();
    };
    QCOMPARE(render(&classic), render(windows.get()));
}

void TestPlatform::x11IsPreferredWhereWaylandOffersItToo_data()
{
    // The environment and command line the program starts with, and the
    // platform it then asks Qt for ("" where it leaves Qt's own choice).
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("asked");
    const QStringList none;
    // clang-format off
    QTest::newRow("both offered") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << none << QByteArray("xcb;wayland");
    QTest::newRow("X11 only") << QByteArray() << QByteArray(":0") << QByteArray() << none << QByteArray();
    QTest::newRow("Wayland only") << QByteArray() << QByteArray() << QByteArray("wayland-0") << none << QByteArray();
    QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray() << none << QByteArray();
    QTest::newRow("both, Wayland asked for") << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << none << QByteArray("wayland");
    QTest::newRow("both, -platform given") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"-platform", "wayland"} << QByteArray();
    QTest::newRow("both, --platform given") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"--platform", "wayland"} << QByteArray();
    QTest::newRow("both, other arguments") << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QStringList{"-style", "fusion"} << QByteArray("xcb;wayland");
    // clang-format on
}

void TestPlatform::x11IsPreferredWhereWaylandOffersItToo()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, asked);
    const QByteArray names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(names[i]);
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 3; ++i)
            qputenv(names[i], saved[i]);
    });
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);

    std::vector<QByteArray> storage{QByteArray("vakkenwerk")};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    choosePlatform(int(storage.size()), argv.data());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), asked.isEmpty() ? platform : asked);
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
