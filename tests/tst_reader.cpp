// Reading puzzles as people write them, whatever arrives: real puzzles in
// every form (a spreadsheet's among them), one after another, some spoilt by one slip of the
// keyboard. Each spoilt puzzle gets one refusal, at the line of the slip, and every other puzzle is
// read as it was written.

#include "board/puzzlereader.h"
#include "readpuzzles.h"
#include "testdata.h"
#include "testmain.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// One puzzle as a person wrote it, and what reading it must give.
struct Written
{
    QString puzzle; // 81 characters, '.' empty
    int form = 0;
    int slip = -1;  // which slip spoils it, -1 none
    int row = 0;    // the row (grid) or character (line) where it is
    int column = 0; // in a spreadsheet's grid, the field of that row
    QChar letter;
};

// line, spaced line, readable grid, compact grid, framed grid, and a grid as a
// spreadsheet saves it, between commas and between tabs
constexpr int forms_ = 7;
constexpr int slips = 3; // a letter for a cell, a cell left out, a cell too many

QString framed(const QString &puzzle)
{
    QString text = QStringLiteral("+-------+-------+-------+\n");
    for (int row = 0; row < 9; ++row) {
        if (row == 3 || row == 6)
            text += QStringLiteral("+-------+-------+-------+\n");
        text += u'|';
        for (int column = 0; column < 9; ++column) {
            text += u' ';
            text += puzzle[row * 9 + column];
            if (column % 3 == 2)
                text += QStringLiteral(" |");
        }
        text += u'\n';
    }
    return text + QStringLiteral("+-------+-------+-------+\n");
}

// The text of one written puzzle, and the line (counted from 0 within it) of
// its slip.
QString textOf(const Written &w, int *slipLine)
{
    QString text;
    *slipLine = 0;
    if (w.form >= 5) {
        // A field a cell, an empty field an empty cell.
        QStringList lines;
        for (int row = 0; row < 9; ++row) {
            QStringList fields;
            for (int column = 0; column < 9; ++column) {
                const QChar c = w.puzzle[row * 9 + column];
                fields << (c == u'.' ? QString() : QString(c));
            }
            if (w.slip >= 0 && row == w.row) {
                *slipLine = row;
                if (w.slip == 0)
                    fields[w.column] = w.letter;
                else if (w.slip == 1)
                    fields.removeAt(w.column);
                else
                    fields.insert(w.column, QStringLiteral("5"));
            }
            lines << fields.join(w.form == 5 ? u',' : u'\t');
        }
        return lines.join(u'\n') + u'\n';
    }
    if (w.form <= 1) {
        QString line = w.puzzle;
        if (w.slip == 0)
            line[w.row] = w.letter;
        else if (w.slip == 1)
            line.remove(w.row, 1);
        else if (w.slip == 2)
            line.insert(w.row, u'5');
        if (w.form == 1)
            line = QStringList(line.split(QString(), Qt::SkipEmptyParts)).join(u' ');
        return line + u'\n';
    }
    const QString grid = w.form == 2   ? forms::readableGrid(w.puzzle)
                         : w.form == 3 ? forms::plainGrid(w.puzzle)
                                       : framed(w.puzzle);
    QStringList lines = grid.split(u'\n');
    lines.removeLast();
    int seen = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString &line = lines[i];
        // A row holds the puzzle's characters; borders and separators do not.
        if (line.contains(u'+') || line.startsWith(u'-'))
            continue;
        if (++seen != w.row || w.slip < 0)
            continue;
        *slipLine = i;
        const qsizetype cell = line.indexOf(QRegularExpression(QStringLiteral("[1-9.]")));
        if (w.slip == 0)
            line[cell] = w.letter;
        else if (w.slip == 1)
            line.remove(cell, 1);
        else
            line.insert(cell, u'5');
    }
    return lines.join(u'\n') + u'\n';
}

// Reads the written puzzles, one after another with a blank line between, and
// says what is wrong with the reading, or nothing.
QString check(const QList<Written> &written, QString *text)
{
    QString expected;
    text->clear();
    int line = 1;
    for (const Written &w : written) {
        int slipLine = 0;
        const QString part = textOf(w, &slipLine);
        *text += part + u'\n';
        expected += w.slip < 0 ? QStringLiteral("%1: %2\n").arg(line).arg(w.puzzle)
                               : QStringLiteral("%1: refused\n").arg(line + slipLine);
        line += int(part.count(u'\n')) + 1;
    }
    QString got;
    for (const ReadItem &item : readPuzzles(*text)) {
        got += QStringLiteral("%1: %2\n")
                   .arg(item.line)
                   .arg(item.cells ? cellsLine(item) : QStringLiteral("refused"));
    }
    return got == expected ? QString() : QStringLiteral("expected\n%1got\n%2").arg(expected, got);
}

QStringList qqwingPuzzles()
{
    QFile file(QStringLiteral(VAKKENWERK_TEST_DATA "/qqwing.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QStringList puzzles;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromLatin1(file.readLine()).trimmed().split(u',');
        if (fields.size() >= 2 && fields[1].size() == 81)
            puzzles << fields[1];
    }
    return puzzles;
}

} // namespace

class TestReader : public QObject
{
    Q_OBJECT

private slots:
    void oneRefusalForEachSpoiltPuzzle();
};

// A few thousand random sequences; after each, the reading is checked. A
// failing sequence is made as short as it can be while it still fails, and
// printed.
void TestReader::oneRefusalForEachSpoiltPuzzle()
{
    const QStringList puzzles = qqwingPuzzles();
    QVERIFY(puzzles.size() >= 40);
    const QChar letters[] = {u'o', u'l', u'x', u'?', u'#'};
    QRandomGenerator random(1729);
    for (int round = 0; round < 2000; ++round) {
        QList<Written> written;
        const int count = 1 + random.bounded(5);
        for (int i = 0; i < count; ++i) {
            Written w;
            w.puzzle = puzzles[random.bounded(int(puzzles.size()))];
            w.form = random.bounded(forms_);
            // A spreadsheet's empty row is separators alone (tabs, blank to the eye).
            if (w.form >= 5 && random.bounded(3) == 0)
                w.puzzle.replace(random.bounded(9) * 9, 9, QString(9, u'.'));
            if (random.bounded(2)) {
                w.slip = random.bounded(slips);
                w.row = random.bounded(w.form <= 1 ? 81 : 9);
                w.column = random.bounded(9);
                w.letter = letters[random.bounded(int(std::size(letters)))];
                // '#' first on a line makes a comment: a slip of another kind.
                if (w.letter == u'#' && w.form <= 1 && w.row == 0)
                    w.letter = u'o';
                if (w.letter == u'#' && (w.form == 2 || w.form == 3))
                    w.letter = u'x'; // the slip is in the row's first cell
                // ... as it is after empty fields alone, once they are trimmed.
                if (w.letter == u'#' && w.form >= 5 &&
                    QStringView(w.puzzle).mid(w.row * 9, w.column).count(u'.') == w.column)
                    w.letter = u'x';
            }
            written << w;
        }
        QString text;
        QString wrong = check(written, &text);
        if (wrong.isEmpty())
            continue;
        // The shortest failing sequence: leave out puzzles while it fails.
        for (qsizetype i = written.size() - 1; i >= 0 && written.size() > 1; --i) {
            QList<Written> shorter = written;
            shorter.removeAt(i);
            QString shorterText;
            const QString shorterWrong = check(shorter, &shorterText);
            if (!shorterWrong.isEmpty()) {
                written = shorter;
                wrong = shorterWrong;
                text = shorterText;
            }
        }
        QFAIL(
            qPrintable(QStringLiteral("round %1, the text:\n%2\n%3").arg(round).arg(text, wrong)));
    }
}

VAKKENWERK_TEST_MAIN(TestReader)
#include "tst_reader.moc"
