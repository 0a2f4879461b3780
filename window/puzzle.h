#pragma once

#include "board/group.h"
#include "classlib/forms.h"

class RunObserver;

// The program's one window. It shows the 9 x 9 cells, the three buttons and a
// contact line, and carries, outside its initial client area, the done flags
// and the 27 x 27 candidate grid. Those controls are the whole state of the
// puzzle: the board store's and the solver's routines below are methods of this
// window that reach the controls by composing their names and looking them up.
//
// The window and its controls are the class library's (classlib/): what shows
// them is the platform's, which the window never sees.
//
// The methods are defined by subsystem:
//   board/boardstore.cpp        lookups, narrowing a block, the reset
//   solver/ingevuldcontrole.cpp fill-in propagation
//   solver/controleuniek.cpp    unique-candidate checks
//   solver/solverun.cpp         the solve run behind "starten"
//   window/puzzle.cpp           controls, events and the key filter
class Thoofdblad : public TForm
{
public:
    Thoofdblad();
    ~Thoofdblad() override;

    TLabel *emailadres = nullptr;
    TButton *startknop = nullptr;
    TButton *stopknop = nullptr;
    TButton *opnieuwknop = nullptr;

    // Board store: all candidates set, all done flags clear, all cells empty
    // and enabled, "starten" enabled.
    void initialiseren();

    // Fill-in propagation: one pass over the cells, box by box, carrying every
    // digit not yet done into the candidate grid.
    void ingevuldcontrole();

    // Unique-candidate checks over boxes, rows and columns: naked singles are
    // written and propagated at once, hidden singles narrowed to their digit.
    void controleuniekpervierkant();
    void controleuniekperrij();
    void controleuniekperkolom();

    // Event handlers.
    void FormCreate(TObject *Sender);
    void startknopClick(TObject *Sender);
    void stopknopClick(TObject *Sender);
    void opnieuwknopClick(TObject *Sender);
    void Edit1KeyPress(TObject *Sender, Char &Key);

    // A close asked for while a solve run holds the window is carried out when
    // the run is over.
    bool CloseQuery() override;
    // A screen reader has come: the controls get their names and the cells
    // their descriptions.
    void AccessibilityActivated() override;

    // Lets `observer` (or nobody, with nullptr) watch the solve runs from
    // inside: see window/runobserver.h. The window does not own it.
    void setRunObserver(RunObserver *observer) { m_runObserver = observer; }

private:
    void createControls();
    void createCandidates();
    void createCells();
    void createDoneFlags();

    void wireEvents();

    // Gives the cells, done flags and candidates the names a screen reader
    // says ("rij 3, kolom 5", "klaar, rij 3, kolom 5", "cijfer 1, rij 4, kolom
    // 5"), once a screen reader listens: at creation if one does, else as soon
    // as one comes.
    void giveAccessibleNames();
    void onClick(TButton *button, void (Thoofdblad::*handler)(TObject *Sender));

    // What a screen reader hears after a run, and after "opnieuw": how many
    // cells the run filled (`filledBefore` were filled before it) and whether
    // the grid is full; that the grid was cleared.
    int filledCells();
    void announceRun(int filledBefore);
    void announceCleared();
    // Where the current cell is, as a screen reader says it: "rij 3, kolom 7".
    String placeOfCurrentCell() const;
    // A cell's accessible description, what a screen reader reads with it:
    // after a run, the digits its candidate block still holds while the cell
    // is open ("kandidaten 2, 5, 8", "kandidaat 7", "geen kandidaten"),
    // nothing while it holds a character; nothing before the first run and
    // after "opnieuw". Only while a screen reader listens.
    void describeCells();
    void describeCell(int n);

    // Enables or disables, in this order, "starten", "Stoppen", "opnieuw" and
    // the 81 cells.
    void setInputsEnabled(bool enabled);
    void checkUnique(board::Group kind);

    // Lookups by composed name; each stores what it found in the matching
    // current control. Defined in board/lookup.h.
    inline void findCell(int n);
    inline void findDoneFlag(int n);
    inline void findCandidate(int candidateRow, int candidateColumn);
    // The candidate of digit `digit` (1..9) of cell (row, column).
    inline void findCandidateOf(int row, int column, int digit);

    // Narrows the candidate block of cell (row, column) to digit `digit`.
    void narrowBlock(int row, int column, int digit);

    // The digit of the current cell: the integer value of its text.
    int currentDigit() const;

    // The controls most recently found.
    TEdit *currentCell = nullptr;
    TCheckBox *currentDoneFlag = nullptr;
    TCheckBox *currentCandidate = nullptr;

    RunObserver *m_runObserver = nullptr;
    bool m_accessibleNamesGiven = false;
    bool m_runSinceReset = false;  // the candidates are a run's, for the descriptions
    bool m_closeRequested = false; // asked to close while a solve run held the window
};
