#include "tools/batchrun.h"

#include "board/board.h"
#include "window/puzzle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace batch {

namespace {

template <class Control> Control *control(const Thoofdblad &window, QStringView name)
{
    return qobject_cast<Control *>(window.FindComponent(name));
}

} // namespace

QStringList characters(const QString &text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1;
         start = end, end = finder.toNextBoundary())
        result << text.mid(start, end - start);
    return result;
}

std::optional<QStringList> parsePuzzle(const QString &line, bool paste, QString *error)
{
    const QStringList characters = batch::characters(line);
    if (characters.size() != 81) {
        *error = QStringLiteral("has %1 characters, a puzzle has 81").arg(characters.size());
        return std::nullopt;
    }
    QStringList cells;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString &c = characters[i];
        const char32_t first = c.toUcs4().constFirst();
        const bool printable = QChar::isPrint(first) && !QChar::isSpace(first);
        if (c.size() == 1 && c[0] >= u'1' && c[0] <= u'9') {
            cells << c;
        } else if (c == u'.' || c == u'0' || c == u'-') {
            cells << QString();
        } else if (paste && printable) {
            cells << c;
        } else {
            *error =
                QStringLiteral("character %1 is '%2', not a digit 1-9 or one of . 0 -")
                    .arg(i + 1)
                    .arg(QChar::isPrint(first)
                             ? c
                             : QStringLiteral("\\u%1").arg(uint(first), 4, 16, QLatin1Char('0')));
            return std::nullopt;
        }
    }
    return cells;
}

QString describe(const Thoofdblad &window)
{
    QString out;
    out.reserve(81 + 1 + 81 + 1 + 729);
    for (int n = 1; n <= 81; ++n) {
        const QString text = control<QLineEdit>(window, board::cellName(n))->text();
        out += text.isEmpty() ? QStringLiteral(".") : text;
    }
    out += u' ';
    for (int n = 1; n <= 81; ++n)
        out += control<QCheckBox>(window, board::doneFlagName(n))->isChecked() ? u'1' : u'0';
    out += u' ';
    for (int P = 1; P <= 27; ++P)
        for (int Q = 1; Q <= 27; ++Q)
            out +=
                control<QCheckBox>(window, board::candidateName(P, Q))->isChecked() ? u'1' : u'0';
    return out;
}

bool filledCompletely(const Thoofdblad &window)
{
    for (int n = 1; n <= 81; ++n)
        if (control<QLineEdit>(window, board::cellName(n))->text().isEmpty())
            return false;
    return true;
}

bool inputsEnabled(const Thoofdblad &window)
{
    if (!window.startknop->isEnabled() || !window.stopknop->isEnabled() ||
        !window.opnieuwknop->isEnabled())
        return false;
    for (int n = 1; n <= 81; ++n)
        if (!control<QLineEdit>(window, board::cellName(n))->isEnabled())
            return false;
    return true;
}

void enterPuzzle(Thoofdblad &window, const QStringList &cells)
{
    window.opnieuwknopClick(window.opnieuwknop);
    for (int n = 1; n <= 81; ++n)
        control<QLineEdit>(window, board::cellName(n))->setText(cells.value(n - 1));
}

} // namespace batch
