#include "board/boardio.h"

#include "board/board.h"
#include "board/group.h"
#include "board/lookup.h"
#include "platform/qt/characters.h"
#include "window/puzzle.h"

namespace board {

namespace {

// The control of that name, which every name composed here has.
template <class Control> Control *find(const Thoofdblad &window, StringView name)
{
    return detail::as<Control>(window.FindComponent(name));
}

} // namespace

TEdit *cell(const Thoofdblad &window, int n)
{
    return find<TEdit>(window, cellName(n));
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
        if (isDigit(c)) {
            cells << c;
        } else if (c == u'.' || c == u'0' || c == u'-') {
            cells << QString();
        } else if (paste && printable) {
            cells << c;
        } else {
            *error = QStringLiteral("character %1: ").arg(i + 1) + notACell(c, false);
            return std::nullopt;
        }
    }
    return cells;
}

QString notACell(const QString &character, bool inGrid)
{
    return QStringLiteral("'%1' is not a cell (1–9, or %2 for an empty one)")
        .arg(character.isEmpty() ? QStringLiteral("\\u0000") : shownInMessage(character),
             inGrid ? QStringLiteral(". 0 - _") : QStringLiteral(". 0 -"));
}

bool isDigit(const QString &text)
{
    return text.size() == 1 && text[0] >= u'1' && text[0] <= u'9';
}

bool isDigit(StringView text)
{
    return text.size() == 1 && text[0] >= u'1' && text[0] <= u'9';
}

int openCells(const Thoofdblad &window)
{
    int open = 0;
    for (int n = 1; n <= 81; ++n)
        open += !isDigit(StringView(cell(window, n)->Text()));
    return open;
}

QStringList contradictions(const QStringList &cells)
{
    QStringList found;
    const auto digitAt = [&cells](int i) {
        const QString text = cells.value(i);
        return isDigit(text) ? text[0] : QChar();
    };
    for (int i = 0; i < 81; ++i) {
        const QChar d = digitAt(i);
        if (d.isNull())
            continue;
        const auto [row, column] = cellAt(i + 1);
        for (int j = i + 1; j < 81; ++j) {
            if (digitAt(j) != d)
                continue;
            const auto [otherRow, otherColumn] = cellAt(j + 1);
            QStringList groups;
            for (const Group group : board::groups) {
                const int number = groupOf(group, row, column);
                if (groupOf(group, otherRow, otherColumn) == number)
                    groups << QString::fromStdU16String(groupName(group, number));
            }
            if (groups.isEmpty())
                continue;
            found << QStringLiteral("r%1c%2 and r%3c%4 both hold %5 in %6")
                         .arg(row)
                         .arg(column)
                         .arg(otherRow)
                         .arg(otherColumn)
                         .arg(d)
                         .arg(groups.join(QStringLiteral(" and ")));
        }
    }
    return found;
}

QString gridText(const QStringList &cells)
{
    QString text;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            if (column > 0)
                text += column % 3 == 0 ? QStringLiteral(" | ") : QStringLiteral(" ");
            const QString cell = cells.value(row * 9 + column);
            text += cell.isEmpty() ? QStringLiteral(".") : cell;
        }
        text += u'\n';
    }
    return text;
}

void enterPuzzle(Thoofdblad &window, const std::vector<String> &cells)
{
    window.opnieuwknopClick(window.opnieuwknop);
    for (int n = 1; n <= 81; ++n)
        cell(window, n)->SetText(size_t(n - 1) < cells.size() ? cells[size_t(n - 1)] : String());
}

void enterPuzzle(Thoofdblad &window, const QStringList &cells)
{
    std::vector<String> texts;
    for (const QString &text : cells)
        texts.push_back(text.toStdU16String());
    enterPuzzle(window, texts);
}

String cellsText(const Thoofdblad &window)
{
    String text;
    text.reserve(81);
    for (int n = 1; n <= 81; ++n) {
        const String cellText = cell(window, n)->Text();
        text += cellText.empty() ? u"." : cellText;
    }
    return text;
}

std::vector<String> cellStrings(const Thoofdblad &window)
{
    std::vector<String> texts;
    texts.reserve(81);
    for (int n = 1; n <= 81; ++n)
        texts.push_back(cell(window, n)->Text());
    return texts;
}

QStringList cellTexts(const Thoofdblad &window)
{
    QStringList texts;
    texts.reserve(81);
    for (int n = 1; n <= 81; ++n)
        texts << QString::fromStdU16String(cell(window, n)->Text());
    return texts;
}

String doneFlagsText(const Thoofdblad &window)
{
    String text;
    text.reserve(81);
    for (int n = 1; n <= 81; ++n)
        text += doneFlag(window, n)->Checked() ? u'1' : u'0';
    return text;
}

String candidatesText(const Thoofdblad &window)
{
    String text;
    text.reserve(729);
    for (int P = 1; P <= 27; ++P)
        for (int Q = 1; Q <= 27; ++Q)
            text += find<TCheckBox>(window, candidateName(P, Q))->Checked() ? u'1' : u'0';
    return text;
}

String stateText(const Thoofdblad &window)
{
    return cellsText(window) + u' ' + doneFlagsText(window) + u' ' + candidatesText(window);
}

bool inputsEnabled(const Thoofdblad &window)
{
    if (!window.startknop->Enabled() || !window.stopknop->Enabled() ||
        !window.opnieuwknop->Enabled())
        return false;
    for (int n = 1; n <= 81; ++n)
        if (!cell(window, n)->Enabled())
            return false;
    return true;
}

} // namespace board
