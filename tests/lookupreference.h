#pragma once

// The reference a lookup by name is compared with: a walk over the controls
// in the order they were made, comparing names without regard to case; and
// the names to ask it.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

namespace {

// The answer that a walk over the controls, in the order they were made, gives
// when it compares each name with the asked one without regard to case.
[[maybe_unused]] QObject *findByWalk(const QList<QObject *> &controls, const QString &asked)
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

// The named controls of a window, found by a walk over its whole object tree
// (Qt's own parts of a scroll area, whose names begin with "qt_", left out).
[[maybe_unused]] QList<QObject *> namedControls(const QObject &window)
{
    QList<QObject *> controls;
    for (QObject *child : window.findChildren<QObject *>()) {
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_"))
            controls << child;
    }
    return controls;
}

[[maybe_unused]] QString nameOf(const QObject *control)
{
    return control ? control->objectName() : QString();
}

// ASCII names that differ from the window's names in ways a lookup must not
// paper over. "found" is the name of the control that must answer, or empty.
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
    QTest::newRow("trailing nul, short name") << QStringLiteral("edit5") + QChar(0) << "";
    QTest::newRow("minus") << "edit-5" << "";
    QTest::newRow("plus") << "edit+5" << "";
    QTest::newRow("decimal point") << "edit5.0" << "";
    QTest::newRow("prefix too long") << "editt5" << "";
    QTest::newRow("prefix too short") << "edi5" << "";
    QTest::newRow("letter before") << "xedit5" << "";
    QTest::newRow("character before A") << "CHECKB@X5" << "";
    QTest::newRow("character after z") << "checkbo{5" << "";
    QTest::newRow("control character where a digit stands") << QStringLiteral("edit") + QChar(0x15) << "";
    QTest::newRow("control character among the digits") << QStringLiteral("checkbox1") + QChar(0x10) + "13" << "";
    QTest::newRow("letter outside ASCII whose low byte is a digit") << QStringLiteral("edit") + QChar(0x0435) << "";
    QTest::newRow("no number, capitals") << "STARTKNOP" << "startknop";
    // clang-format on
}

// Names outside ASCII, which the program never asks for: they find nothing,
// also where Unicode's case folding would make them equal to a name of the
// window (the Kelvin sign and the long s fold to k and s).
void addNamesOutsideAscii()
{
    // clang-format off
    QTest::addColumn<QString>("asked");
    QTest::newRow("fullwidth digit") << QStringLiteral("edit") + QChar(0xFF15);
    QTest::newRow("arabic-indic digit") << QStringLiteral("edit") + QChar(0x0665);
    QTest::newRow("fullwidth letters") << QString::fromUtf16(u"\uFF45dit5");
    QTest::newRow("dotless i") << QString::fromUtf16(u"ed\u0131t5");
    QTest::newRow("dotted capital I") << QString::fromUtf16(u"ED\u0130T5");
    QTest::newRow("Kelvin sign") << QString::fromUtf16(u"chec\u212Abox1013");
    QTest::newRow("Kelvin sign, capitals") << QString::fromUtf16(u"CHEC\u212ABOX5");
    QTest::newRow("long s") << QString::fromUtf16(u"\u017Ftartknop");
    QTest::newRow("sharp s") << QString::fromUtf16(u"\u00DFtartknop");
    QTest::newRow("letter whose low byte is K") << QString::fromUtf16(u"chec\u014Bbox5");
    // clang-format on
}

} // namespace
