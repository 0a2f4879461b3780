// The solve run behind "starten".

#include "board/lookup.h"
#include "window/puzzle.h"
#include "window/runobserver.h"

#include <optional>

namespace {
constexpr int passes = 81;
}

// Locks the inputs, makes 81 passes of propagation and the box, row and column
// checks (no early stop, nothing reset first), and unlocks the inputs.
//
// Clicks and keys that the user gives while the run holds the window are
// dropped, not carried out afterwards; a close asked for meanwhile is carried
// out at the end.
//
// A cell text that is not a decimal integer ends the passes where it is met;
// the inputs are unlocked all the same, the store keeps what was done so far,
// and then the error is reported (a screen reader is told which cell holds
// it). A run that ends well is announced to a screen reader. Either way the
// cells' descriptions give the candidates the run left, sent on with the
// check boxes' states as the hold ends.
void Thoofdblad::startknopClick(TObject * /*Sender*/)
{
    std::optional<Exception> failure;
    String failedAt;
    const int filledBefore = filledCells();
    {
        // The last run's outcome is over: a screen reader that names the
        // window as the run takes the focus says no outcome, until the new one.
        Application().ClearAnnouncement();
        const RunHold hold;

        setInputsEnabled(false);
        Application().ProcessMessages();
        try {
            for (int pass = 1; pass <= passes; ++pass) {
                if (m_runObserver)
                    m_runObserver->passStarted(pass);
                ingevuldcontrole();
                controleuniekpervierkant();
                controleuniekperrij();
                controleuniekperkolom();
            }
        } catch (const Exception &error) {
            failure = error;
            failedAt = placeOfCurrentCell();
        }
        m_runSinceReset = true;
        describeCells();
        setInputsEnabled(true);
        Application().ProcessMessages();
    }

    if (failure)
        Application().HandleException(*failure, failedAt);
    else
        announceRun(filledBefore);
    if (m_closeRequested) {
        m_closeRequested = false;
        Close();
    }
}

// The 84 controls change at once: the window is repainted once where they
// are, not control by control.
void Thoofdblad::setInputsEnabled(bool enabled)
{
    ChangeAtOnce([this, enabled] {
        startknop->SetEnabled(enabled);
        stopknop->SetEnabled(enabled);
        opnieuwknop->SetEnabled(enabled);
        for (int n = 1; n <= 81; ++n) {
            findCell(n);
            currentCell->SetEnabled(enabled);
        }
    });
}
