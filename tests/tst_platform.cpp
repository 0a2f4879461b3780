// The stand-in for the class library: conversions, lookup by name and the
// application's error report.

#include "classlib/componentindex.h"
#include "classlib/componentname.h"
#include "classlib/sysutils.h"
#include "lookupreference.h"
#include "platform/qt/accessiblestates.h"
#include "platform/qt/application.h"
#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/classicstyle.h"
#include "platform/qt/edit.h"
#include "platform/qt/peers.h"
#include "reportcatcher.h"
#include "testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// A small index whose names are ASCII of odd shapes: names that differ only in
// case (the first added must answer), prefixes of one to nine letters, two
// prefixes that begin alike, leading zeros, five digits, no digits, no name.
// A control of a name and nothing else, for the index.
struct Named : TComponent
{
    using TComponent::TComponent;
};

// What a walk over `controls` in the order they were made answers (see
// lookupreference.h), for the class library's controls.
TComponent *findByWalk(const QList<TComponent *> &controls, const QString &asked)
{
    if (asked.isEmpty())
        return nullptr;
    for (TComponent *control : controls) {
        if (QString::compare(qString(control->Name()), asked, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}

QString nameOf(const TComponent *control)
{
    return control ? qString(control->Name()) : QString();
}

struct OddIndex
{
    OddIndex()
    {
        const QStringList names{
            "Edit5",  "EDIT5",     "CheckBox1013", "CheckBox5", "CHECKBOX9",     "checkbox9",
            "editx5", "ab12",      "xyz7",         "a5",        "checkboxx3",    "edit007",
            "Edit70", "startknop", "stopknop",     "",          "checkbox12345",
        };
        for (const QString &name : names) {
            owner.push_back(std::make_unique<Named>(fromQString(name)));
            index.add(owner.back().get());
            controls << owner.back().get();
        }
    }

    std::vector<std::unique_ptr<Named>> owner;
    ComponentIndex index;
    QList<TComponent *> controls;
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
    void indexAnswersOddNamesAsAWalkDoes_data();
    void indexAnswersOddNamesAsAWalkDoes();
    void indexFindsNothingForNamesOutsideAscii_data();
    void indexFindsNothingForNamesOutsideAscii();
    void indexFindsOddNamesAsAWalkDoes();
    void indexRefusesNamesOutsideAscii_data();
    void indexRefusesNamesOutsideAscii();
    void indexAnswersRandomNamesAsAWalkDoes();
    void reportAddsFullStopAndUsesTitle();
    void guardHandsEveryErrorToTheReport();
    void defaultReportIsAnErrorMessageBox();
    void editTextReadsOnItsBackgroundOnceShown_data();
    void editTextReadsOnItsBackgroundOnceShown();
    void editColoursKeepTheirSurroundings();
    void classicStyleDrawsEditsAsTheWindowsStyleDoes_data();
    void classicStyleDrawsEditsAsTheWindowsStyleDoes();
    void classicStyleDrawsPanelsWhereverTheyLie_data();
    void classicStyleDrawsPanelsWhereverTheyLie();
    void checkBoxPaintsAsACheckBoxWidgetDoes_data();
    void checkBoxPaintsAsACheckBoxWidgetDoes();
    void checkBoxRepaintsOnlyItsPlaceInView();
    void checkBoxTellsScreenReadersThroughItsPanel();
    void editControlsWhatItsTextDrives();
    void editShowsItsStateWhateverItRepaints_data();
    void editShowsItsStateWhateverItRepaints();
    void accessibleStatesAreReadByName();
    void windowGivesTheApplicationsFontBack();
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
    // The literal 2147483648 does not fit an int, so the value is formed as a long long and then
    // narrowed. The column holds int, and the streamed type has to match it.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    // clang-format on
}

void TestPlatform::strToIntAcceptsDecimalIntegers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(fromQString(text)), value);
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
    // One past the largest int, and the next row one below the smallest: the conversion has to
    // notice overflow instead of wrapping round.
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    // Qt's own QChar::digitValue() gives 3 for this character and 1 for the fullwidth one below,
    // so a conversion built on it would accept both. Only ASCII digits may count.
    QTest::newRow("arabic-indic three") << QString(QChar(0x0663));
    QTest::newRow("fullwidth one") << QString(QChar(0xFF11));
    // clang-format on
}

void TestPlatform::strToIntRejectsOtherText()
{
    QFETCH(QString, text);
    try {
        StrToInt(fromQString(text));
        QFAIL("no conversion error");
    } catch (const EConvertError &error) {
        QCOMPARE(qString(error.Message()),
                 QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestPlatform::intToStrWritesPlainDecimal()
{
    QCOMPARE(IntToStr(4), u"4");
    QCOMPARE(IntToStr(2727), u"2727");
    QCOMPARE(IntToStr(-15), u"-15");
    QCOMPARE(IntToStr(0), u"0");
    QCOMPARE(IntToStr(int(-2147483648LL)), u"-2147483648");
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
    // The zeros in the middle must survive: 1003 may not come out as 13 or 103.
    QTest::newRow("zero digits inside") << "checkbox" << 1003 << "checkbox1003";
    QTest::newRow("five digits") << "checkbox" << 10000 << "checkbox10000";
    QTest::newRow("nine digits") << "checkbox" << 999999999 << "checkbox999999999";
    QTest::newRow("negative") << "x" << -40 << "x-40";
    QTest::newRow("largest") << "checkbox" << 2147483647 << "checkbox2147483647";
    // The magnitude 2147483648 is one more than an int can hold, so writing the digits after a
    // plain int negation would overflow on this row.
    QTest::newRow("smallest") << "checkbox" << int(-2147483648LL) << "checkbox-2147483648";
    // clang-format on
}

void TestPlatform::componentNameComposesPrefixAndNumber()
{
    QFETCH(QString, prefix);
    QFETCH(int, number);
    QFETCH(QString, name);
    const ComponentName composed(fromQString(prefix), number);
    QCOMPARE(qString(composed.toString()), name);
    // A short name reads as whole words: zeros after it.
    for (std::size_t i = composed.size(); i < ComponentName::padded; ++i)
        QCOMPARE(int(composed.data()[i]), 0);
}

void TestPlatform::indexFindsNamesWithoutRegardToCase()
{
    ComponentIndex index;
    std::vector<std::unique_ptr<Named>> made;
    for (int n = 1; n <= 2000; ++n) { // enough to make the table grow many times
        made.push_back(std::make_unique<Named>(u"CheckBox" + IntToStr(n)));
        index.add(made.back().get());
    }
    QCOMPARE(index.size(), 2000);
    QCOMPARE(index.find(u"checkbox1013"), made[1012].get());
    QCOMPARE(index.find(u"CHECKBOX1013"), made[1012].get());
    QCOMPARE(index.find(u"CheckBox1"), made[0].get());
    QCOMPARE(index.find(u"checkbox2000"), made[1999].get());
    QCOMPARE(index.find(u"checkbox2001"), nullptr);
    QCOMPARE(index.find(u"checkbox101x"), nullptr);
    QCOMPARE(index.find(u""), nullptr);
    QCOMPARE(ComponentIndex().find(u"edit1"), nullptr);
}

// The names of the table above, and more, asked of an index of odd names
// (OddIndex).
void TestPlatform::indexAnswersOddNamesAsAWalkDoes_data()
{
    // This call has to come first: it sets up the "asked" and "found" columns that the rows below
    // fill. In those rows an empty second string means that no control is expected.
    addAskedNames();
    // clang-format off
    QTest::newRow("capitals stored first") << "checkbox9" << "CHECKBOX9";
    QTest::newRow("capitals stored later") << "edit5" << "Edit5";
    QTest::newRow("prefix that begins alike") << "EDITX5" << "editx5";
    QTest::newRow("two letters") << "AB12" << "ab12";
    // "ab1" is the beginning of the stored "ab12" but not the whole of it, so it finds nothing.
    QTest::newRow("two letters, another number") << "ab1" << "";
    QTest::newRow("three letters") << "XyZ7" << "xyz7";
    QTest::newRow("three letters, two asked") << "xy7" << "";
    QTest::newRow("one letter") << "A5" << "a5";
    QTest::newRow("nine letters") << "CHECKBOXX3" << "checkboxx3";
    QTest::newRow("two digits") << "EDIT70" << "Edit70";
    QTest::newRow("leading zeros stored") << "EDIT007" << "edit007";
    // Digits count as written, not by their value: "edit007" and "edit7" both end in the number 7
    // but are different names.
    QTest::newRow("leading zeros stored, asked without") << "edit7" << "";
    QTest::newRow("five digits stored") << "CHECKBOX12345" << "checkbox12345";
    // clang-format on
}

void TestPlatform::indexAnswersOddNamesAsAWalkDoes()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    const OddIndex fixture;
    TComponent *walked = findByWalk(fixture.controls, asked);
    QCOMPARE(nameOf(walked), found);
    QCOMPARE(fixture.index.find(fromQString(asked)), walked);
}

void TestPlatform::indexFindsNothingForNamesOutsideAscii_data()
{
    addNamesOutsideAscii();
}

void TestPlatform::indexFindsNothingForNamesOutsideAscii()
{
    QFETCH(QString, asked);
    const OddIndex fixture;
    QCOMPARE(fixture.index.find(fromQString(asked)), nullptr);
}

void TestPlatform::indexFindsOddNamesAsAWalkDoes()
{
    const OddIndex fixture;
    for (TComponent *control : fixture.controls) {
        for (const QString &asked : caseVariants(qString(control->Name())))
            QVERIFY2(fixture.index.find(fromQString(asked)) == findByWalk(fixture.controls, asked),
                     qPrintable(asked));
    }
}

// The window names its controls in ASCII; a name outside it is a fault of the
// program, refused where it is added.
void TestPlatform::indexRefusesNamesOutsideAscii_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    // Unicode case folding turns the Kelvin sign into a plain k, so a general comparison without
    // regard to case would take this name for "checkbox9".
    QTest::newRow("Kelvin sign") << QString::fromUtf16(u"chec\u212Abox9");
    QTest::newRow("letter of Latin-1") << QString::fromUtf16(u"\u00E9dit5");
    QTest::newRow("sharp s") << QString::fromUtf16(u"Stra\u00DFe1");
    QTest::newRow("dotless i") << QString::fromUtf16(u"\u0131rmak2");
    // In UTF-16 this character is a surrogate pair, so the name reaches the index as three code
    // units, the first two outside ASCII.
    QTest::newRow("outside the basic plane") << QString::fromUtf16(u"\U00010400x");
    QTest::newRow("fullwidth digit") << QStringLiteral("edit") + QChar(0xFF15);
    // clang-format on
}

void TestPlatform::indexRefusesNamesOutsideAscii()
{
    QFETCH(QString, name);
    ComponentIndex index;
    Named first(u"edit1");
    index.add(&first);
    Named refused(fromQString(name));

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, index.add(&refused));
    QCOMPARE(index.size(), 1);
    QCOMPARE(index.find(fromQString(name)), nullptr);
    QCOMPARE(index.find(u"EDIT1"), &first);
}

// One step of the property test below: a control added under a name, or a
// name asked.
struct IndexStep
{
    bool add;
    QString name;
};

// Names near the window's own: its prefixes and others in any case, numbers
// with and without leading zeros, characters that set bit 5 turns into
// letters or digits (control characters, "@", "[", "`", "{"), characters
// outside ASCII whose low byte is an ASCII letter or digit; every length from
// nothing to past the longest the index hashes.
QString randomName(QRandomGenerator &random, bool asciiOnly)
{
    static const QStringList prefixes{"edit", "checkbox", "ab", "x", "startknop", "stopknop", ""};
    static const char16_t oddCharacters[] = u"aAzZ09@[`{ _-\x10\x15\x19\0\u0165\u212A\u0131"
                                            u"\u0130\uFF15\u0435";
    static const QString odd = QStringView(oddCharacters, std::size(oddCharacters) - 1).toString();
    QString name = prefixes[random.bounded(int(prefixes.size()))];
    switch (random.bounded(3)) {
    case 0: // a number the window could have
        name += QString::number(random.bounded(1, 3000));
        break;
    case 1: // with leading zeros, or beyond
        name += QString::number(random.bounded(100000)).rightJustified(random.bounded(1, 7), u'0');
        break;
    default:
        break;
    }
    for (int changes = random.bounded(4); changes > 0; --changes) {
        const qsizetype at = random.bounded(int(name.size()) + 1);
        const QChar c = odd[random.bounded(int(odd.size()))];
        switch (random.bounded(4)) {
        case 0:
            name.insert(at, c);
            break;
        case 1:
            if (at < name.size())
                name[at] = c;
            break;
        case 2:
            if (at < name.size())
                name.remove(at, 1);
            break;
        default:
            if (at < name.size())
                name[at] = name[at].isUpper() ? name[at].toLower() : name[at].toUpper();
            break;
        }
    }
    if (asciiOnly)
        name.removeIf([](QChar c) { return c.unicode() >= 0x80; });
    return name;
}

// What the index must answer for `asked`, the controls named `added` in that
// order: the first whose name is equal to it where ASCII letters are taken
// without regard to case (Qt's comparison, which on ASCII text does just
// that); nothing for an empty name or one outside ASCII. The index of the
// control in `added`, or -1.
qsizetype answerByWalk(const QStringList &added, const QString &asked)
{
    if (asked.isEmpty() ||
        std::any_of(asked.cbegin(), asked.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        return -1;
    for (qsizetype i = 0; i < added.size(); ++i) {
        if (QString::compare(added[i], asked, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// `name` as the program would compose it, a prefix of at most 16 characters
// and a number as IntToStr writes it, where it is one.
std::optional<ComponentName> composedAs(const QString &name)
{
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9')
        --digits;
    if (digits > 0 && name[digits - 1] == u'-' && digits < name.size())
        --digits;
    bool isNumber = false;
    const int number = name.mid(digits).toInt(&isNumber);
    if (!isNumber || digits > 16 || QString::number(number) != name.mid(digits))
        return std::nullopt;
    return ComponentName(fromQString(name.left(digits)), number);
}

// Runs `steps` on a fresh index; gives what went wrong at the first step where
// the index answered otherwise than the walk, or nothing.
QString firstWrongAnswer(const QList<IndexStep> &steps)
{
    ComponentIndex index;
    std::vector<std::unique_ptr<Named>> made;
    QStringList added;
    for (const IndexStep &step : steps) {
        if (step.add) {
            made.push_back(std::make_unique<Named>(fromQString(step.name)));
            index.add(made.back().get());
            added << step.name;
        }
        // After each step, the name of the step is asked, added or not.
        const qsizetype expected = answerByWalk(added, step.name);
        TComponent *found = index.find(fromQString(step.name));
        if (found != (expected < 0 ? nullptr : made[size_t(expected)].get()))
            return QStringLiteral("asked \"%1\", found %2, where the walk finds %3")
                .arg(step.name, found ? '"' + nameOf(found) + '"' : QStringLiteral("nothing"),
                     expected < 0 ? QStringLiteral("nothing") : '"' + added[expected] + '"');
        // A name that the program could compose, asked as it composes it.
        if (const std::optional<ComponentName> composed = composedAs(step.name)) {
            TComponent *asComposed = index.findPadded(composed->data(), composed->size());
            if (asComposed != found)
                return QStringLiteral("asked \"%1\" as composed, found %2, where its text finds %3")
                    .arg(step.name, nameOf(asComposed), nameOf(found));
        }
    }
    return {};
}

QString shown(const QList<IndexStep> &steps)
{
    QStringList lines;
    for (const IndexStep &step : steps) {
        QString name;
        for (QChar c : step.name)
            name += c.unicode() >= 0x20 && c.unicode() < 0x7F
                        ? QString(c)
                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        lines << QStringLiteral("  %1 \"%2\"").arg(step.add ? "add" : "ask", name);
    }
    return lines.join(u'\n');
}

// Whatever controls a window adds (ASCII names, growing the table many times)
// and whatever name is asked, the index answers as the walk does. Each
// sequence adds up to 1,200 names and asks as many; a failure shows the
// shortest sequence found that still fails.
void TestPlatform::indexAnswersRandomNamesAsAWalkDoes()
{
    QRandomGenerator random(20270105);
    for (int sequence = 0; sequence < 40; ++sequence) {
        QList<IndexStep> steps;
        const int length = random.bounded(1, 2400);
        for (int n = 0; n < length; ++n) {
            const bool add = random.bounded(2) == 0;
            steps.append({add, randomName(random, add)});
        }
        if (firstWrongAnswer(steps).isEmpty())
            continue;
        // Shorter: leave out one step after another while it still fails.
        for (qsizetype i = steps.size() - 1; i >= 0; --i) {
            QList<IndexStep> fewer = steps;
            fewer.removeAt(i);
            if (!firstWrongAnswer(fewer).isEmpty())
                steps = fewer;
        }
        QFAIL(qPrintable(firstWrongAnswer(steps) + QStringLiteral(", after:\n") + shown(steps)));
    }
}

void TestPlatform::reportAddsFullStopAndUsesTitle()
{
    ReportCatcher catcher;
    qtApplication().SetTitle(u"vakkenwerk");

    qtApplication().HandleException(EConvertError(u"'a' is not a valid integer value"));
    qtApplication().HandleException(Exception(u"Already ends."));

    QCOMPARE(catcher.reports, (QStringList{"vakkenwerk|'a' is not a valid integer value.",
                                           "vakkenwerk|Already ends."}));
}

void TestPlatform::guardHandsEveryErrorToTheReport()
{
    ReportCatcher catcher;

    qtApplication().guard([] { StrToInt(u"x"); });
    qtApplication().guard([] { throw std::runtime_error("plain"); });
    qtApplication().guard([] { throw 42; });
    bool ran = false;
    qtApplication().guard([&] { ran = true; });

    QVERIFY(ran);
    QCOMPARE(catcher.texts.size(), 3);
    QCOMPARE(catcher.texts[0], QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(catcher.texts[1], QStringLiteral("plain."));
}

void TestPlatform::defaultReportIsAnErrorMessageBox()
{
    qtApplication().SetTitle(u"vakkenwerk");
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
    qtApplication().HandleException(EConvertError(u"'?' is not a valid integer value"));

    QCOMPARE(caption, QStringLiteral("vakkenwerk"));
    QCOMPARE(text, QStringLiteral("'?' is not a valid integer value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestPlatform::editTextReadsOnItsBackgroundOnceShown_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("dark on dark") << QColor(30, 30, 30) << QColor(40, 40, 40) << QColor(Qt::white);
    QTest::newRow("light on light")
        << QColor(250, 250, 240) << QColor(Qt::white) << QColor(Qt::black);
}

// An edit that no one gives a colour takes, by the time it is shown, the text
// colours that read on the background its surroundings give it.
void TestPlatform::editTextReadsOnItsBackgroundOnceShown()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QFETCH(QColor, expected);
    QWidget surroundings;
    QPalette theme = surroundings.palette();
    theme.setColor(QPalette::Base, base);
    theme.setColor(QPalette::Text, text);
    surroundings.setPalette(theme);
    auto *edit = new QtEdit(&surroundings);
    surroundings.show();
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), expected);
    QCOMPARE(edit->palette().color(QPalette::Disabled, QPalette::Base), base);
}

// Edits given colours one after another, in surroundings of different
// palettes, each take the colour asked for and keep the rest of their own
// surroundings' palette.
void TestPlatform::editColoursKeepTheirSurroundings()
{
    const QColor green(192, 220, 192);
    const QColor white(Qt::white);
    const QColor dark(20, 20, 60);
    QWidget light;
    QWidget night;
    QPalette nightColours = night.palette();
    nightColours.setColor(QPalette::Window, QColor(30, 30, 30));
    nightColours.setColor(QPalette::Dark, QColor(10, 10, 10));
    night.setPalette(nightColours);
    QWidget ready; // the colours a green cell takes, already
    QPalette readyColours = ready.palette();
    readyColours.setColor(QPalette::Base, green);
    readyColours.setColor(QPalette::Text, Qt::black);
    readyColours.setColor(QPalette::Disabled, QPalette::Text, QColor(190, 190, 190));
    ready.setPalette(readyColours);
    struct Case
    {
        QWidget *surroundings;
        QColor base;
        QColor text;
    };
    const Case cases[] = {{&ready, green, Qt::black}, {&light, green, Qt::black},
                          {&night, green, Qt::black}, {&light, green, Qt::black},
                          {&light, green, Qt::black}, {&night, green, Qt::black},
                          {&light, white, Qt::black}, {&night, dark, Qt::white},
                          {&light, green, Qt::black}, {&night, green, Qt::black}};
    for (const Case &c : cases) {
        auto *edit = new QtEdit(c.surroundings);
        edit->SetColor(c.base);
        const QPalette &got = edit->palette();
        const QPalette &around = c.surroundings->palette();
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(got.color(group, QPalette::Base), c.base);
            QCOMPARE(got.color(group, QPalette::Window), around.color(group, QPalette::Window));
            QCOMPARE(got.color(group, QPalette::Dark), around.color(group, QPalette::Dark));
        }
        QCOMPARE(got.color(QPalette::Active, QPalette::Text), c.text);
    }
}

void TestPlatform::classicStyleDrawsEditsAsTheWindowsStyleDoes_data()
{
    // clang-format off
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QBrush>("base");    // none: the palette's own
    QTest::addColumn<QString>("text");
    const QColor green(192, 220, 192);
    QTest::newRow("cell") << QSize(25, 28) << true << QBrush(green) << "7";
    QTest::newRow("disabled cell") << QSize(25, 28) << false << QBrush(green) << "7";
    QTest::newRow("plain cell") << QSize(25, 28) << true << QBrush() << "";
    QTest::newRow("disabled plain cell") << QSize(25, 28) << false << QBrush() << "3";
    QTest::newRow("wide field") << QSize(120, 21) << true << QBrush() << "vakkenwerk";
    QTest::newRow("tiny field") << QSize(5, 5) << true << QBrush() << "";
    QTest::newRow("translucent background") << QSize(25, 28) << true << QBrush(QColor(0, 0, 255, 100)) << "7";
    QTest::newRow("patterned background") << QSize(25, 28) << true << QBrush(Qt::red, Qt::Dense4Pattern) << "7";
    QTest::newRow("field larger than any kept") << QSize(400, 60) << true << QBrush() << "";
    // clang-format on
}

// Each edit, drawn again and beside an edit of another look by the same
// style (which keeps the panels it drew), shows the Windows style's pixels.
void TestPlatform::classicStyleDrawsEditsAsTheWindowsStyleDoes()
{
    QFETCH(QSize, size);
    QFETCH(bool, enabled);
    QFETCH(QBrush, base);
    QFETCH(QString, text);
    ClassicStyle classic;
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);

    const auto render = [&](QStyle *style, const QBrush &background) {
        QWidget window; // a background for a translucent edit to show
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, QColor(40, 90, 40));
        window.setPalette(dark);
        window.setAutoFillBackground(true);
        window.resize(size + QSize(3, 1));
        QLineEdit edit(&window);
        edit.setStyle(style);
        edit.setGeometry(QRect(QPoint(3, 1), size)); // off the pattern's grid
        edit.setText(text);
        edit.setEnabled(enabled);
        if (background.style() != Qt::NoBrush) {
            QPalette palette = edit.palette();
            palette.setBrush(QPalette::Base, background);
            edit.setPalette(palette);
        }
        QImage image(window.size(), QImage::Format_RGB32);
        window.render(&image);
        return image;
    };
    const QImage expected = render(windows.get(), base);
    QCOMPARE(render(&classic, base), expected);
    QCOMPARE(render(&classic, base), expected); // drawn again
    const QBrush other(QColor(250, 250, 200));
    QCOMPARE(render(&classic, other), render(windows.get(), other)); // another look
    QCOMPARE(render(&classic, base), expected);
}

void TestPlatform::classicStyleDrawsPanelsWhereverTheyLie_data()
{
    QTest::addColumn<QBrush>("base");
    QLinearGradient gradient(0, 0, 30, 0);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    QTest::newRow("plain colour") << QBrush(QColor(192, 220, 192));
    QTest::newRow("pattern") << QBrush(Qt::red, Qt::Dense4Pattern);
    QTest::newRow("gradient") << QBrush(gradient);
}

// An edit field's panel drawn away from the painter's origin, where a pattern
// or a gradient lies otherwise than at the origin, shows the Windows style's
// pixels, drawn once and again.
void TestPlatform::classicStyleDrawsPanelsWhereverTheyLie()
{
    QFETCH(QBrush, base);
    ClassicStyle classic;
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QStyleOptionFrame panel;
    panel.rect = QRect(3, 2, 25, 28);
    panel.lineWidth = 2;
    panel.state = QStyle::State_Enabled | QStyle::State_Sunken;
    panel.palette.setBrush(QPalette::Base, base);
    const auto draw = [&](const QStyle *style) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter);
        return image;
    };
    const QImage expected = draw(windows.get());
    QCOMPARE(draw(&classic), expected);
    QCOMPARE(draw(&classic), expected);
}

void TestPlatform::checkBoxPaintsAsACheckBoxWidgetDoes_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("clear, disabled") << false << false;
    QTest::newRow("checked, disabled") << true << false;
    QTest::newRow("clear, enabled") << false << true;
    QTest::newRow("checked, enabled") << true << true;
}

// A check box drawn by its panel shows the pixels of a check box widget at the
// same place, in every state.
void TestPlatform::checkBoxPaintsAsACheckBoxWidgetDoes()
{
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    const QRect place(5, 3, 17, 17);
    QWidget drawn;
    drawn.resize(30, 24);
    auto *panel = new QtCheckBoxPanel(&drawn);
    panel->setGeometry(2, 1, 26, 22);
    auto *box = new QtCheckBox(panel, place.translated(-2, -1));
    box->setChecked(checked);
    box->setEnabled(enabled);

    QWidget widget;
    widget.resize(30, 24);
    auto *reference = new QCheckBox(&widget);
    reference->setGeometry(place);
    reference->setChecked(checked);
    reference->setEnabled(enabled);

    const QImage expected = widget.grab().toImage();
    QCOMPARE(drawn.grab().toImage(), expected);
    // The reference shows a check box at all.
    bool shown = false;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            shown |= expected.pixel(x, y) != expected.pixel(0, 0);
    QVERIFY(shown);
}

// A change repaints the check box's own place, and nothing where the panel is
// out of view.
void TestPlatform::checkBoxRepaintsOnlyItsPlaceInView()
{
    QWidget window;
    window.resize(80, 30);
    auto *panel = new QtCheckBoxPanel(&window);
    panel->setGeometry(0, 0, 80, 30);
    auto *first = new QtCheckBox(panel, QRect(2, 2, 17, 17));
    auto *second = new QtCheckBox(panel, QRect(22, 2, 17, 17));
    auto *hidden = new QtCheckBox(panel, QRect(60, 2, 17, 17));
    panel->setShownArea(QRect(0, 0, 50, 30));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QRegion painted;
    struct PaintSpy : QObject
    {
        QRegion *painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                *painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } spy;
    spy.painted = &painted;
    QCoreApplication::processEvents();
    panel->installEventFilter(&spy);

    second->setChecked(true);
    QTRY_VERIFY(!painted.isEmpty());
    QCOMPARE(painted, QRegion(second->geometry()));

    painted = QRegion();
    hidden->setChecked(true);
    first->setChecked(false); // no change: nothing to repaint
    QTest::qWait(50);
    QCoreApplication::processEvents();
    QCOMPARE(painted, QRegion());
}

// Screen readers see each check box as a check box of its panel, with its
// name, state and place.
void TestPlatform::checkBoxTellsScreenReadersThroughItsPanel()
{
    QWidget window;
    window.move(40, 30);
    window.resize(80, 30);
    auto *panel = new QtCheckBoxPanel(&window);
    panel->setGeometry(3, 4, 70, 24);
    new QtCheckBox(panel, QRect(0, 0, 17, 17));
    auto *box = new QtCheckBox(panel, QRect(20, 2, 17, 17));
    box->setObjectName(QStringLiteral("CheckBox7"));
    box->setEnabled(false);
    box->setChecked(true);
    box->setAccessibleName(QStringLiteral("klaar, rij 1, kolom 7"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("klaar, rij 1, kolom 7"));
    QCOMPARE(accessible->rect(), QRect(panel->mapToGlobal(QPoint(20, 2)), QSize(17, 17)));
    QVERIFY(accessible->state().checked);
    QVERIFY(accessible->state().disabled);
    box->setChecked(false);
    box->setEnabled(true);
    QVERIFY(!accessible->state().checked);
    QVERIFY(!accessible->state().disabled);

    QAccessibleInterface *parent = accessible->parent();
    QVERIFY(parent);
    QCOMPARE(parent->object(), panel);
    QCOMPARE(parent->childCount(), 2);
    QCOMPARE(parent->child(1), accessible);
    QCOMPARE(parent->indexOfChild(accessible), 1);
    const QPoint inside = panel->mapToGlobal(QPoint(25, 8));
    QCOMPARE(parent->childAt(inside.x(), inside.y()), accessible);
}

void TestPlatform::editShowsItsStateWhateverItRepaints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("open cell") << ""
                               << "";
    QTest::newRow("a digit") << "5"
                             << "";
    QTest::newRow("a placeholder") << ""
                                   << "?";
}

// However an edit goes greyed and back, the window shows what a repaint of
// all of it would: the frame and the text take the disabled colours and give
// them back.
void TestPlatform::editShowsItsStateWhateverItRepaints()
{
    QFETCH(QString, text);
    QFETCH(QString, placeholder);
    QWidget window;
    window.resize(40, 40);
    auto *edit = new QtEdit(&window);
    edit->setGeometry(5, 5, 25, 28);
    edit->SetMaxLength(1);
    edit->SetColor(QColor(192, 220, 192));
    edit->SetText(text);
    edit->setPlaceholderText(placeholder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const bool enabled : {false, true, false, true}) {
        edit->setEnabled(enabled);
        QCoreApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QImage whole = window.grab().toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 whole.convertToFormat(QImage::Format_RGB32));
    }
}

// An edit controls, to a screen reader, the widgets connected to its
// textChanged and returnPressed (as with Qt's own interface for a line edit),
// also where its interface was made for an event before anyone asked.
void TestPlatform::editControlsWhatItsTextDrives()
{
    QWidget window;
    auto *edit = new QtEdit(&window, u"Edit1");
    auto *byText = new QLabel(&window);
    auto *byReturn = new QLabel(&window);
    auto *other = new QLabel(&window);
    connect(edit, &QLineEdit::textChanged, byText, &QLabel::setText);
    connect(edit, &QLineEdit::returnPressed, byReturn, &QLabel::clear);
    connect(edit, &QLineEdit::editingFinished, other, &QLabel::clear);
    edit->SetText(QStringLiteral("5")); // an event names the edit: its interface is made
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);

    QList<QObject *> controlled;
    for (const auto &[target, relation] : accessible->relations(QAccessible::Controlled)) {
        QCOMPARE(relation, QAccessible::Controlled);
        controlled.append(target->object());
    }
    std::sort(controlled.begin(), controlled.end());
    QList<QObject *> expected{byText, byReturn};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(controlled, expected);
    // Asked again, the same, each once.
    QCOMPARE(accessible->relations(QAccessible::Controlled).size(), 2);
}

VAKKENWERK_TEST_MAIN(TestPlatform)
// Each of Qt 6.4's accessible states, set by its own name, is one bit of its
// own, and comes back from that bit alone; bits beyond them are no state.
// A window borrows the application's font while its controls are made, and
// gives it back once they are laid out, or as it goes if they never are.
void TestPlatform::windowGivesTheApplicationsFontBack()
{
    struct Window : TForm
    {
        explicit Window(bool laidOut) : TForm(u"window")
        {
            Peer().SetFont({u"MS Sans Serif", -16});
            if (laidOut)
                Peer().FixLayout(100, 100);
        }
    };
    const QFont before = QApplication::font();
    for (const bool laidOut : {true, false}) {
        {
            const Window window(laidOut);
            QCOMPARE(QApplication::font() == before, laidOut);
        }
        QCOMPARE(QApplication::font(), before);
    }
}

void TestPlatform::accessibleStatesAreReadByName()
{
    using accessiblestates::bitsOf;
    using accessiblestates::stateFromBits;
    const std::vector<std::pair<const char *, void (*)(QAccessible::State &)>> setters = {
        {"disabled", [](QAccessible::State &s) { s.disabled = true; }},
        {"selected", [](QAccessible::State &s) { s.selected = true; }},
        {"focusable", [](QAccessible::State &s) { s.focusable = true; }},
        {"focused", [](QAccessible::State &s) { s.focused = true; }},
        {"pressed", [](QAccessible::State &s) { s.pressed = true; }},
        {"checkable", [](QAccessible::State &s) { s.checkable = true; }},
        {"checked", [](QAccessible::State &s) { s.checked = true; }},
        {"checkStateMixed", [](QAccessible::State &s) { s.checkStateMixed = true; }},
        {"readOnly", [](QAccessible::State &s) { s.readOnly = true; }},
        {"hotTracked", [](QAccessible::State &s) { s.hotTracked = true; }},
        {"defaultButton", [](QAccessible::State &s) { s.defaultButton = true; }},
        {"expanded", [](QAccessible::State &s) { s.expanded = true; }},
        {"collapsed", [](QAccessible::State &s) { s.collapsed = true; }},
        {"busy", [](QAccessible::State &s) { s.busy = true; }},
        {"expandable", [](QAccessible::State &s) { s.expandable = true; }},
        {"marqueed", [](QAccessible::State &s) { s.marqueed = true; }},
        {"animated", [](QAccessible::State &s) { s.animated = true; }},
        {"invisible", [](QAccessible::State &s) { s.invisible = true; }},
        {"offscreen", [](QAccessible::State &s) { s.offscreen = true; }},
        {"sizeable", [](QAccessible::State &s) { s.sizeable = true; }},
        {"movable", [](QAccessible::State &s) { s.movable = true; }},
        {"selfVoicing", [](QAccessible::State &s) { s.selfVoicing = true; }},
        {"selectable", [](QAccessible::State &s) { s.selectable = true; }},
        {"linked", [](QAccessible::State &s) { s.linked = true; }},
        {"traversed", [](QAccessible::State &s) { s.traversed = true; }},
        {"multiSelectable", [](QAccessible::State &s) { s.multiSelectable = true; }},
        {"extSelectable", [](QAccessible::State &s) { s.extSelectable = true; }},
        {"passwordEdit", [](QAccessible::State &s) { s.passwordEdit = true; }},
        {"hasPopup", [](QAccessible::State &s) { s.hasPopup = true; }},
        {"modal", [](QAccessible::State &s) { s.modal = true; }},
        {"active", [](QAccessible::State &s) { s.active = true; }},
        {"invalid", [](QAccessible::State &s) { s.invalid = true; }},
        {"editable", [](QAccessible::State &s) { s.editable = true; }},
        {"multiLine", [](QAccessible::State &s) { s.multiLine = true; }},
        {"selectableText", [](QAccessible::State &s) { s.selectableText = true; }},
        {"supportsAutoCompletion", [](QAccessible::State &s) { s.supportsAutoCompletion = true; }},
        {"searchEdit", [](QAccessible::State &s) { s.searchEdit = true; }},
    };
    quint64 seen = 0;
    for (const auto &[name, set] : setters) {
        QAccessible::State state;
        set(state);
        const quint64 bits = bitsOf(state);
        QVERIFY2(bits != 0 && (bits & (bits - 1)) == 0, name);
        QVERIFY2(!(seen & bits), name);
        seen |= bits;
        QVERIFY2(bitsOf(stateFromBits(bits)) == bits, name);
    }
    QCOMPARE(seen, (quint64(1) << setters.size()) - 1);
    QCOMPARE(bitsOf(stateFromBits(~quint64(0))), seen);
    QCOMPARE(bitsOf(QAccessible::State()), quint64(0));
}

#include "tst_platform.moc"
