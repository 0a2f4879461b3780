#include "window/puzzle.h"

#include "board/board.h"
#include "board/boardio.h"
#include "board/group.h"
#include "board/lookup.h"
#include "board/outcome.h"
#include "platform/qt/application.h"
#include "platform/qt/checkbox.h"
#include "platform/qt/checkboxpanel.h"
#include "platform/qt/runhold.h"
#include "window/icon.h"
#include "window/layout.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScopeGuard>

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
    return QStringLiteral("rij ") + QChar(u'0' + row) + QStringLiteral(", kolom ") +
           QChar(u'0' + column);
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
    const QFont windowFont = sansSerif(layout::windowFontPixels);
    setFont(windowFont);
    move(layout::windowPosition);

    {
        // Qt 6.4's line edit lays out its text once in the application's font
        // as it is made, before it takes its own: made while the application's
        // font is the window's, the cells load no font for text that is never
        // drawn, and "MS Sans Serif" at its two sizes are the only fonts the
        // window loads. The application's font is given back for the other
        // windows (the error report) and the menus.
        const QFont systemFont = QGuiApplication::font();
        QGuiApplication::setFont(windowFont);
        const auto giveBack = qScopeGuard([&systemFont] { QGuiApplication::setFont(systemFont); });
        createControls();
    }
    fixLayout(layout::clientWidth, layout::clientHeight);
    wireEvents();
    if (QAccessible::isActive())
        giveAccessibleNames();
    else
        QAccessible::installActivationObserver(this);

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

// The 27 x 27 candidates, disabled, on one panel per box of the puzzle (the
// blocks of its nine cells), which draws them. A panel takes no updates while
// it lies outside the view.
void Thoofdblad::createCandidates()
{
    TCheckBoxPanel *boxes[4][4] = {};
    for (int A = 1; A <= 3; ++A) {
        for (int B = 1; B <= 3; ++B) {
            boxes[A][B] = createCheckBoxPanel(layout::candidate(9 * A - 8, 9 * B - 8) |
                                              layout::candidate(9 * A, 9 * B));
            updateOnlyInView(boxes[A][B]);
        }
    }
    for (int P = 1; P <= 27; ++P) {
        for (int Q = 1; Q <= 27; ++Q) {
            TCheckBox *candidate =
                createCheckBox(ComponentName(u"CheckBox", board::candidateNumber(P, Q)).toString(),
                               layout::candidate(P, Q), boxes[(P + 8) / 9][(Q + 8) / 9]);
            candidate->setEnabled(false);
        }
    }
}

// The 81 cells, disabled until the reset, on one panel per row for the same
// reason: all of them repaint at the start and the end of every solve run. By
// rows, a screen reader that reviews the window meets them in reading order,
// as Tab does.
void Thoofdblad::createCells()
{
    const QFont cellFont = sansSerif(layout::cellFontPixels);
    for (int R = 1; R <= 9; ++R) {
        QWidget *row = createPanel(layout::cell(R, 1) | layout::cell(R, 9));
        // The cells take the font from their row as they are made, rather
        // than laying out their text again for a font of their own.
        row->setFont(cellFont);
        for (int C = 1; C <= 9; ++C) {
            auto *cell =
                createControl<TEdit>(ComponentName(u"Edit", board::cellNumber(R, C)).toString(),
                                     layout::cell(R, C), row);
            cell->SetMaxLength(1);
            cell->setLayoutDirection(Qt::LeftToRight);
            cell->setCursor(Qt::IBeamCursor);
            cell->SetColor(layout::inGreenBox(R, C) ? layout::moneyGreen() : layout::windowWhite());
            cell->setEnabled(false);
        }
    }
}

TButton *Thoofdblad::createButton(const QString &name, const QRect &place, const QString &caption)
{
    auto *button = createControl<TButton>(name, place);
    button->setText(caption);
    return button;
}

// The done flags, disabled, on a panel of their own, which draws them.
void Thoofdblad::createDoneFlags()
{
    TCheckBoxPanel *panel = createCheckBoxPanel(layout::doneFlag(1, 1) | layout::doneFlag(9, 9));
    updateOnlyInView(panel);
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            TCheckBox *flag =
                createCheckBox(ComponentName(u"CheckBox", board::cellNumber(R, C)).toString(),
                               layout::doneFlag(R, C), panel);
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

Thoofdblad::~Thoofdblad()
{
    QAccessible::removeActivationObserver(this);
}

void Thoofdblad::accessibilityActiveChanged(bool active)
{
    if (active) {
        giveAccessibleNames();
        describeCells();
    }
}

// Names are given only for a screen reader (or another accessibility client):
// naming 891 controls is a good part of creating the window.
void Thoofdblad::giveAccessibleNames()
{
    if (m_accessibleNamesGiven)
        return;
    m_accessibleNamesGiven = true;
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            const int n = board::cellNumber(R, C);
            const QString place = placeOf(R, C);
            static_cast<QWidget *>(FindComponent(board::cellName(n)))->setAccessibleName(place);
            static_cast<TCheckBox *>(FindComponent(board::doneFlagName(n)))
                ->setAccessibleName(QStringLiteral("klaar, ") + place);
            for (int digit = 1; digit <= 9; ++digit)
                static_cast<TCheckBox *>(FindComponent(board::candidateNameOf(R, C, digit)))
                    ->setAccessibleName(QStringLiteral("cijfer ") + QChar(u'0' + digit) +
                                        QStringLiteral(", ") + place);
        }
    }
}

void Thoofdblad::wireEvents()
{
    onClick(startknop, &Thoofdblad::startknopClick);
    onClick(stopknop, &Thoofdblad::stopknopClick);
    onClick(opnieuwknop, &Thoofdblad::opnieuwknopClick);
    for (int n = 1; n <= 81; ++n) {
        findCell(n);
        currentCell->OnKeyPress = [this](QObject *Sender, QChar &Key) {
            Edit1KeyPress(Sender, Key);
        };
        // A run describes every cell as it ends; between runs a cell typed
        // into or erased is described anew.
        connect(currentCell, &QLineEdit::textChanged, this, [this, n] {
            if (!RunHold::holding() && QAccessible::isActive())
                describeCell(n);
        });
    }
}

void Thoofdblad::onClick(TButton *button, void (Thoofdblad::*handler)(QObject *Sender))
{
    button->OnClick = [this, handler](QObject *Sender) { (this->*handler)(Sender); };
}

void Thoofdblad::FormCreate(QObject * /*Sender*/)
{
    initialiseren();
}

void Thoofdblad::stopknopClick(QObject * /*Sender*/)
{
    close();
}

// The reset changes some 800 check boxes: their accessibility updates are held
// as during a run, and sent on after its announcement, so that a screen reader
// hears at once that the grid was cleared.
void Thoofdblad::opnieuwknopClick(QObject * /*Sender*/)
{
    {
        const RunHold hold(AccessibleEventHold::Announcing::First);
        initialiseren();
        m_runSinceReset = false;
        describeCells();
    }
    announceCleared();
}

int Thoofdblad::filledCells()
{
    return 81 - board::openCells(*this);
}

// The run's verdict, as the batch companion words it too, in the screen
// reader's words: "23 vakken ingevuld, puzzel opgelost", "12 vakken ingevuld,
// geen oplossing: rij 2, kolom 7 kan geen cijfer meer bevatten".
void Thoofdblad::announceRun(int filledBefore)
{
    if (!QAccessible::isActive())
        return; // nobody listens: the verdict is not worked out
    Application().Announce(board::verdict(*this, filledBefore).spoken());
}

void Thoofdblad::announceCleared()
{
    Application().Announce(QStringLiteral("alle vakken leeggemaakt"));
}

void Thoofdblad::describeCells()
{
    if (!QAccessible::isActive())
        return;
    for (int n = 1; n <= 81; ++n)
        describeCell(n);
}

void Thoofdblad::describeCell(int n)
{
    findCell(n);
    QString description;
    if (m_runSinceReset && currentCell->text().isEmpty()) {
        const auto [R, C] = board::cellAt(n);
        QStringList digits;
        for (int digit = 1; digit <= 9; ++digit) {
            findCandidateOf(R, C, digit);
            if (currentCandidate->isChecked())
                digits << QString::number(digit);
        }
        if (digits.isEmpty())
            description = QStringLiteral("geen kandidaten");
        else
            description = (digits.size() == 1 ? QStringLiteral("kandidaat ")
                                              : QStringLiteral("kandidaten ")) +
                          digits.join(QStringLiteral(", "));
    }
    if (currentCell->accessibleDescription() != description)
        currentCell->setAccessibleDescription(description);
}

QString Thoofdblad::placeOfCurrentCell() const
{
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            if (FindComponent(board::cellName(board::cellNumber(R, C))) == currentCell)
                return placeOf(R, C);
    return QString();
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
    // A solve run holds the window exactly while its RunHold lives.
    if (RunHold::holding()) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}
