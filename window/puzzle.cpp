#include "window/puzzle.h"

#include "board/board.h"
#include "board/boardio.h"
#include "board/group.h"
#include "board/lookup.h"
#include "board/outcome.h"
#include "window/icon.h"
#include "window/layout.h"

Thoofdblad::Thoofdblad() : TForm(u"hoofdblad")
{
    Peer().SetCaption(u"Vakkenwerk");
    Peer().SetIcon(vakkenwerkIcon());
    Peer().SetFont(layout::windowFont());
    Peer().SetPosition(layout::windowLeft, layout::windowTop);
    createControls();
    Peer().FixLayout(layout::clientWidth, layout::clientHeight);
    wireEvents();
    if (Application().ScreenReaderActive())
        giveAccessibleNames();

    Application().guard([this] { FormCreate(this); });
    findCell(1);
    currentCell->SetFocus();
}

Thoofdblad::~Thoofdblad() = default;

// Creates every control in keyboard order: the focus follows creation order.
void Thoofdblad::createControls()
{
    createCandidates();
    createCells();
    startknop = CreateButton(u"startknop", layout::startknop, u"starten");
    stopknop = CreateButton(u"stopknop", layout::stopknop, u"Stoppen");
    createDoneFlags();
    opnieuwknop = CreateButton(u"opnieuwknop", layout::opnieuwknop, u"opnieuw");
    emailadres = CreateLabel(u"emailadres", layout::emailadres, u"vakkenwerk@example.org", clRed);
}

// The 27 x 27 candidates, disabled, on one panel per box of the puzzle (the
// blocks of its nine cells), which a platform may draw as one. A panel takes
// no updates while it lies outside the view.
void Thoofdblad::createCandidates()
{
    TPanel *boxes[4][4] = {};
    for (int A = 1; A <= 3; ++A) {
        for (int B = 1; B <= 3; ++B) {
            boxes[A][B] = CreatePanel(layout::candidate(9 * A - 8, 9 * B - 8) |
                                          layout::candidate(9 * A, 9 * B),
                                      TPanelKind::CheckBoxes, {}, true);
        }
    }
    for (int P = 1; P <= 27; ++P) {
        for (int Q = 1; Q <= 27; ++Q) {
            TCheckBox *candidate =
                CreateCheckBox(ComponentName(u"CheckBox", board::candidateNumber(P, Q)).toString(),
                               layout::candidate(P, Q), boxes[(P + 8) / 9][(Q + 8) / 9]);
            candidate->SetEnabled(false);
        }
    }
}

// The 81 cells, disabled until the reset, on one panel per row for the same
// reason: all of them repaint at the start and the end of every solve run. By
// rows, a screen reader that reviews the window meets them in reading order,
// as Tab does.
void Thoofdblad::createCells()
{
    for (int R = 1; R <= 9; ++R) {
        TPanel *row = CreatePanel(layout::cell(R, 1) | layout::cell(R, 9), TPanelKind::Controls,
                                  layout::cellFont());
        for (int C = 1; C <= 9; ++C) {
            TEdit *cell = CreateEdit(ComponentName(u"Edit", board::cellNumber(R, C)).toString(),
                                     layout::cell(R, C), row);
            cell->SetMaxLength(1);
            cell->SetColor(layout::cellColor(R, C));
            cell->SetEnabled(false);
        }
    }
}

// The done flags, disabled, on a panel of their own.
void Thoofdblad::createDoneFlags()
{
    TPanel *panel = CreatePanel(layout::doneFlag(1, 1) | layout::doneFlag(9, 9),
                                TPanelKind::CheckBoxes, {}, true);
    for (int R = 1; R <= 9; ++R) {
        for (int C = 1; C <= 9; ++C) {
            TCheckBox *flag =
                CreateCheckBox(ComponentName(u"CheckBox", board::cellNumber(R, C)).toString(),
                               layout::doneFlag(R, C), panel);
            flag->SetEnabled(false);
        }
    }
}

void Thoofdblad::AccessibilityActivated()
{
    giveAccessibleNames();
    describeCells();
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
            const String place = board::placeSpoken(R, C);
            findCell(n);
            currentCell->SetAccessibleName(place);
            findDoneFlag(n);
            currentDoneFlag->SetAccessibleName(u"klaar, " + place);
            for (int digit = 1; digit <= 9; ++digit) {
                findCandidateOf(R, C, digit);
                currentCandidate->SetAccessibleName(u"cijfer " + IntToStr(digit) + u", " + place);
            }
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
        currentCell->OnKeyPress = [this](TObject *Sender, Char &Key) {
            Edit1KeyPress(Sender, Key);
        };
        // A run describes every cell as it ends; between runs a cell typed
        // into or erased is described anew.
        currentCell->OnChange = [this, n](TObject *) {
            if (!RunHold::holding() && Application().ScreenReaderActive())
                describeCell(n);
        };
    }
}

void Thoofdblad::onClick(TButton *button, void (Thoofdblad::*handler)(TObject *Sender))
{
    button->OnClick = [this, handler](TObject *Sender) { (this->*handler)(Sender); };
}

void Thoofdblad::FormCreate(TObject * /*Sender*/)
{
    initialiseren();
}

void Thoofdblad::stopknopClick(TObject * /*Sender*/)
{
    Close();
}

// The reset changes some 800 check boxes: their accessibility updates are held
// as during a run, and sent on after its announcement, so that a screen reader
// hears at once that the grid was cleared.
void Thoofdblad::opnieuwknopClick(TObject * /*Sender*/)
{
    {
        const RunHold hold(RunHold::Announcing::First);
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
    if (!Application().ScreenReaderActive())
        return; // nobody listens: the verdict is not worked out
    Application().Announce(board::verdict(*this, filledBefore).spoken());
}

void Thoofdblad::announceCleared()
{
    Application().Announce(u"alle vakken leeggemaakt");
}

void Thoofdblad::describeCells()
{
    if (!Application().ScreenReaderActive())
        return;
    for (int n = 1; n <= 81; ++n)
        describeCell(n);
}

void Thoofdblad::describeCell(int n)
{
    findCell(n);
    String description;
    if (m_runSinceReset && currentCell->Text().empty()) {
        const auto [R, C] = board::cellAt(n);
        String digits;
        int count = 0;
        for (int digit = 1; digit <= 9; ++digit) {
            findCandidateOf(R, C, digit);
            if (currentCandidate->Checked()) {
                digits += (count++ ? u", " : u"") + IntToStr(digit);
            }
        }
        if (count == 0)
            description = u"geen kandidaten";
        else
            description = (count == 1 ? u"kandidaat " : u"kandidaten ") + digits;
    }
    if (currentCell->AccessibleDescription() != description)
        currentCell->SetAccessibleDescription(description);
}

String Thoofdblad::placeOfCurrentCell() const
{
    for (int R = 1; R <= 9; ++R)
        for (int C = 1; C <= 9; ++C)
            if (FindComponent(board::cellName(board::cellNumber(R, C))) == currentCell)
                return board::placeSpoken(R, C);
    return String();
}

// Key filter of all 81 cells: only the digits 1..9 and backspace pass; any
// other character is replaced by the null character, which the cell ignores.
void Thoofdblad::Edit1KeyPress(TObject * /*Sender*/, Char &Key)
{
    const bool backspace = Key == 8;
    const bool digit = Key >= u'1' && Key <= u'9';
    if (!backspace && !digit)
        Key = 0;
}

bool Thoofdblad::CloseQuery()
{
    // A solve run holds the window exactly while its RunHold lives.
    if (RunHold::holding()) {
        m_closeRequested = true;
        return false;
    }
    return true;
}
