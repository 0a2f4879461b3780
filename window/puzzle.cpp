#include "window/puzzle.h"

#include "board/board.h"
#include "platform/application.h"
#include "window/icon.h"
#include "window/layout.h"

#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

QFont sansSerif(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// The character a key press types, as the cell's key filter sees it, or a null
// character for keys that type none. Tab and Delete type none: they keep their
// usual behaviour.
QChar typedCharacter(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QChar();
    default:
        return event.text().isEmpty() ? QChar() : event.text().front();
    }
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

// Creates every control in keyboard order: candidates, cells, "starten",
// "Stoppen", done flags, "opnieuw". The focus chain follows creation order.
void Thoofdblad::createControls()
{
    // The candidates sit on one panel per cell's block, on a panel for the
    // grid, and the done flags on a panel of their own. Qt walks all the
    // siblings of a check box each time it changes (to see whether one is
    // checked exclusively) and again when it is repainted: on one widget with
    // some 900 controls that walk would dominate the solve run.
    QWidget *candidateGrid = createPanel(layout::candidate(1, 1) | layout::candidate(27, 27));
    QWidget *blocks[10][10] = {};
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            blocks[R][C] = createPanel(layout::candidate(3 * R - 2, 3 * C - 2) |
                                           layout::candidate(3 * R, 3 * C),
                                       candidateGrid);
    for (int P = 1; P <= 27; ++P) {
        for (int Q = 1; Q <= 27; ++Q) {
            auto *candidate = createControl<QCheckBox>(
                QStringLiteral("CheckBox%1").arg(board::candidateNumber(P, Q)),
                layout::candidate(P, Q), blocks[(P + 2) / 3][(Q + 2) / 3]);
            candidate->setEnabled(false);
        }
    }

    // The cells sit on one panel per box, for the same reason: all 81 repaint
    // at the start and the end of every solve run.
    const QFont cellFont = sansSerif(layout::cellFontPixels);
    QWidget *boxes[4][4] = {};
    for (int A = 1; A <= 3; ++A)
        for (int B = 1; B <= 3; ++B)
            boxes[A][B] =
                createPanel(layout::cell(3 * A - 2, 3 * B - 2) | layout::cell(3 * A, 3 * B));
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            auto *cell =
                createControl<QLineEdit>(QStringLiteral("Edit%1").arg(board::cellNumber(R, C)),
                                         layout::cell(R, C), boxes[(R + 2) / 3][(C + 2) / 3]);
            cell->setMaxLength(1);
            cell->setFont(cellFont);
            cell->setLayoutDirection(Qt::LeftToRight);
            cell->setCursor(Qt::IBeamCursor);
            if (layout::inGreenBox(R, C)) {
                QPalette palette = cell->palette();
                palette.setColor(QPalette::Base, layout::moneyGreen());
                cell->setPalette(palette);
            }
            cell->setEnabled(false);
        }
    }

    const auto button = [this](const char *name, const QRect &place, const char *caption) {
        auto *control = createControl<QPushButton>(QLatin1String(name), place);
        control->setText(QLatin1String(caption));
        control->setAutoDefault(false);
        return control;
    };
    startknop = button("startknop", layout::startknop, "starten");
    stopknop = button("stopknop", layout::stopknop, "Stoppen");

    QWidget *doneFlags = createPanel(layout::doneFlag(1, 1) | layout::doneFlag(9, 9));
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            auto *flag =
                createControl<QCheckBox>(QStringLiteral("CheckBox%1").arg(board::cellNumber(R, C)),
                                         layout::doneFlag(R, C), doneFlags);
            flag->setEnabled(false);
        }
    }

    opnieuwknop = button("opnieuwknop", layout::opnieuwknop, "opnieuw");

    emailadres = createControl<QLabel>(QStringLiteral("emailadres"), layout::emailadres);
    emailadres->setText(QStringLiteral("vakkenwerk@example.org"));
    QPalette red = emailadres->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    emailadres->setPalette(red);
}

void Thoofdblad::wireEvents()
{
    connect(startknop, &QPushButton::clicked, this,
            [this] { Application().guard([this] { startknopClick(startknop); }); });
    connect(stopknop, &QPushButton::clicked, this,
            [this] { Application().guard([this] { stopknopClick(stopknop); }); });
    connect(opnieuwknop, &QPushButton::clicked, this,
            [this] { Application().guard([this] { opnieuwknopClick(opnieuwknop); }); });
    for (int n = 1; n <= 81; ++n)
        FindComponent(board::cellName(n))->installEventFilter(this);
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

bool Thoofdblad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TForm::eventFilter(watched, event);

    QChar key = typedCharacter(*static_cast<QKeyEvent *>(event));
    if (key.isNull())
        return false; // a key that types nothing keeps its usual behaviour

    bool swallow = false;
    Application().guard([&] {
        Edit1KeyPress(watched, key);
        swallow = key.isNull();
    });
    return swallow;
}
