// The stand-in for the class library: conversions, lookup by name and the
// application's error report.

#include "platform/application.h"
#include "platform/classicstyle.h"
#include "platform/componentindex.h"
#include "platform/componentname.h"
#include "platform/conversions.h"
#include "platform/exception.h"
#include "reportcatcher.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>

#include <memory>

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
    void reportAddsFullStopAndUsesTitle();
    void guardHandsEveryErrorToTheReport();
    void defaultReportIsAnErrorMessageBox();
    void classicStyleDrawsEditsAsTheWindowsStyleDoes_data();
    void classicStyleDrawsEditsAsTheWindowsStyleDoes();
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
    QTest::newRow("four digits") << "checkbox" << 2727 << "checkbox2727";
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
    const QByteArray latin1 = prefix.toLatin1();
    QCOMPARE(ComponentName(QLatin1String(latin1), number).toString(), name);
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

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
