#include "board/boardio.h"

#include "board/board.h"
#include "platform/characters.h"
#include "platform/checkbox.h"
#include "window/puzzle.h"

#include <QLineEdit>
#include <QPushButton>

namespace board {

namespace {

// The control of that name if it is a `Control`, or nullptr.
template <class Control> Control *find(const Thoofdblad &window, QStringView name)
{
    return qobject_cast<Control *>(window.FindComponent(name));
}

} // namespace

QLineEdit *cell(const Thoofdblad &window, int n)
{
    return find<QLineEdit>(window, cellName(n));
}

TCheckBox *doneFlag(const Thoofdblad &window, int n)
{
    return find<TCheckBox>(window, doneFlagName(n));
}

TCheckBox *candidate(const Thoofdblad &window, int row, int column, int digit)
{
    return find<TCheckBox>(window, candidateNameOf(row, column, digit));
}

std::optional<QStringList> parsePuzzle(const QString &line, bool paste, QString *error)
{
    const QStringList shown = characters(line);
    if (shown.size() != 81) {
        *error = QStringLiteral("has %1 characters, a puzzle has 81").arg(shown.size());
        return std::nullopt;
    }
    QStringList cells;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString &c = shown[i];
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

void enterPuzzle(Thoofdblad &window, const QStringList &cells)
{
    window.opnieuwknopClick(window.opnieuwknop);
    for (int n = 1; n <= 81; ++n)
        cell(window, n)->setText(cells.value(n - 1));
}

QString cellsText(const Thoofdblad &window)
{
    QString text;
    text.reserve(81);
    for (int n = 1; n <= 81; ++n) {
        const QString cellText = cell(window, n)->text();
        text += cellText.isEmpty() ? QStringLiteral(".") : cellText;
    }
    return text;
}

QString doneFlagsText(const Thoofdblad &window)
{
    QString text;
    text.reserve(81);
    for (int n = 1; n <= 81; ++n)
        text += doneFlag(window, n)->isChecked() ? u'1' : u'0';
    return text;
}

QString candidatesText(const Thoofdblad &window)
{
    QString text;
    text.reserve(729);
    for (int P = 1; P <= 27; ++P)
        for (int Q = 1; Q <= 27; ++Q)
            text += find<TCheckBox>(window, candidateName(P, Q))->isChecked() ? u'1' : u'0';
    return text;
}

QString stateText(const Thoofdblad &window)
{
    return cellsText(window) + u' ' + doneFlagsText(window) + u' ' + candidatesText(window);
}

bool inputsEnabled(const Thoofdblad &window)
{
    if (!window.startknop->isEnabled() || !window.stopknop->isEnabled() ||
        !window.opnieuwknop->isEnabled())
        return false;
    for (int n = 1; n <= 81; ++n)
        if (!cell(window, n)->isEnabled())
            return false;
    return true;
}

} // namespace board
