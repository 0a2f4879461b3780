#include "window/puzzle.h"

#include "board/board.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "window/icon.h"
#include "window/layout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

QFont sansSerif(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// Where a cell is, as a screen reader says it: "rij 3, kolom 5".
QString placeOf(int row, int column)
{
    return QStringLiteral("rij %1, kolom %2").arg(row).arg(column);
}

} // namespace

Thoofdblad::Thoofdblad(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("hoofdblad"));
    setWindowTitle(QStringLiteral("Vakkenwerk"));
    setWindowIcon(QIcon(QPixmap::fromImage(vakkenwerkIcon())));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(sansSerif(layout::windowFontPixels));
    move(layout::windowPosition);

    createControls();
    fixLayout(layout::clientWidth, layout::clientHeight);
    wireEvents();

    Application().guard([this] { FormCreate(this); });
    findCell(1);
    currentCell->setFocus();
}

// Creates every control in keyboard order: the focus follows creation order.
void Thoofdblad::createControls()
{
    createCandidates();
    createCells();
    startknop =
        createButton(QStringLiteral("startknop"), layout::startknop, QStringLiteral("starten"));
    stopknop =
        createButton(QStringLiteral("stopknop"), layout::stopknop, QStringLiteral("Stoppen"));
    createDoneFlags();
    opnieuwknop =
        createButton(QStringLiteral("opnieuwknop"), layout::opnieuwknop, QStringLiteral("opnieuw"));
    createLabel();
}

// The 27 x 27 candidates, disabled, on one panel per cell's block, on a panel
// for the grid. Qt walks all the siblings of a check box each time it changes
// (to see whether one is checked exclusively) and again when it is repainted:
// on one widget with some 900 controls that walk would dominate the solve run.
void Thoofdblad::createCandidates()
{
    QWidget *grid = createPanel(layout::candidate(1, 1) | layout::candidate(27, 27));
    QWidget *blocks[10][10] = {};
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            blocks[R][C] = createPanel(
                layout::candidate(3 * R - 2, 3 * C - 2) | layout::candidate(3 * R, 3 * C), grid);
    for (int P = 1; P <= 27; ++P) {
        for (int Q = 1; Q <= 27; ++Q) {
            const int R = (P + 2) / 3;
            const int C = (Q + 2) / 3;
            auto *candidate = createControl<QCheckBox>(
                QStringLiteral("CheckBox%1").arg(board::candidateNumber(P, Q)),
                layout::candidate(P, Q), blocks[R][C]);
            const int digit = 3 * ((P - 1) % 3) + (Q - 1) % 3 + 1; // place in the block
            candidate->setAccessibleName(
                QStringLiteral("cijfer %1, %2").arg(digit).arg(placeOf(R, C)));
            candidate->setEnabled(false);
        }
    }
}

// The 81 cells, disabled until the reset, on one panel per box for the same
// reason: all of them repaint at the start and the end of every solve run.
void Thoofdblad::createCells()
{
    const QFont cellFont = sansSerif(layout::cellFontPixels);
    QWidget *boxes[4][4] = {};
    for (int A = 1; A <= 3; ++A)
        for (int B = 1; B <= 3; ++B)
            boxes[A][B] =
                createPanel(layout::cell(3 * A - 2, 3 * B - 2) | layout::cell(3 * A, 3 * B));
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            auto *cell = createControl<TEdit>(QStringLiteral("Edit%1").arg(board::cellNumber(R, C)),
                                              layout::cell(R, C), boxes[(R + 2) / 3][(C + 2) / 3]);
            cell->SetMaxLength(1);
            cell->setFont(cellFont);
            cell->setLayoutDirection(Qt::LeftToRight);
            cell->setCursor(Qt::IBeamCursor);
            cell->setAccessibleName(placeOf(R, C));
            cell->SetColor(layout::inGreenBox(R, C) ? layout::moneyGreen() : layout::windowWhite());
            cell->setEnabled(false);
        }
    }
}

QPushButton *Thoofdblad::createButton(const QString &name, const QRect &place,
                                      const QString &caption)
{
    auto *button = createControl<TButton>(name, place);
    button->setText(caption);
    return button;
}

// The done flags, disabled, on a panel of their own.
void Thoofdblad::createDoneFlags()
{
    QWidget *panel = createPanel(layout::doneFlag(1, 1) | layout::doneFlag(9, 9));
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            auto *flag =
                createControl<QCheckBox>(QStringLiteral("CheckBox%1").arg(board::cellNumber(R, C)),
                                         layout::doneFlag(R, C), panel);
            flag->setAccessibleName(QStringLiteral("klaar, %1").arg(placeOf(R, C)));
            flag->setEnabled(false);
        }
    }
}

void Thoofdblad::createLabel()
{
    emailadres = createControl<QLabel>(QStringLiteral("emailadres"), layout::emailadres);
    emailadres->setText(QStringLiteral("vakkenwerk@example.org"));
    QPalette red = emailadres->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    emailadres->setPalette(red);
}

void Thoofdblad::wireEvents()
{
    onClick(startknop, &Thoofdblad::startknopClick);
    onClick(stopknop, &Thoofdblad::stopknopClick);
    onClick(opnieuwknop, &Thoofdblad::opnieuwknopClick);
    for (int n = 1; n <= 81; ++n) {
        findCell(n);
        static_cast<TEdit *>(currentCell)->OnKeyPress = [this](QObject *Sender, QChar &Key) {
            Edit1KeyPress(Sender, Key);
        };
    }
}

void Thoofdblad::onClick(QPushButton *button, void (Thoofdblad::*handler)(QObject *Sender))
{
    static_cast<TButton *>(button)->OnClick = [this, handler](QObject *Sender) {
        (this->*handler)(Sender);
    };
}

void Thoofdblad::FormCreate(QObject * /*Sender*/)
{
    initialiseren();
}

void Thoofdblad::stopknopClick(QObject * /*Sender*/)
{
    close();
}

void Thoofdblad::opnieuwknopClick(QObject * /*Sender*/)
{
    initialiseren();
}

// Key filter of all 81 cells: only the digits 1..9 and backspace pass; any
// other character is replaced by the null character, which the cell ignores.
void Thoofdblad::Edit1KeyPress(QObject * /*Sender*/, QChar &Key)
{
    const bool backspace = Key.unicode() == 8;
    const bool digit = Key >= u'1' && Key <= u'9';
    if (!backspace && !digit)
        Key = QChar();
}

void Thoofdblad::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}
