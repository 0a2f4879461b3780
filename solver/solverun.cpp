// The solve run behind "starten".

#include "platform/application.h"
#include "platform/exception.h"
#include "window/puzzle.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {
constexpr int passes = 81;
}

// Locks the inputs, makes 81 passes of propagation and the box, row and column
// checks (no early stop, nothing reset first), and unlocks the inputs.
//
// A cell text that is not a decimal integer ends the passes where it is met;
// the inputs are unlocked all the same, the store keeps what was done so far,
// and then the error is reported.
void Thoofdblad::startknopClick(QObject * /*Sender*/)
{
    startknop->setEnabled(false);
    stopknop->setEnabled(false);
    opnieuwknop->setEnabled(false);
    for (int n = 1; n <= 81; ++n) {
        findCell(n);
        currentCell->setEnabled(false);
    }
    Application().ProcessMessages();

    std::optional<Exception> failure;
    try {
        for (int pass = 1; pass <= passes; ++pass) {
            ingevuldcontrole();
            controleuniekpervierkant();
            controleuniekperrij();
            controleuniekperkolom();
        }
    } catch (const Exception &error) {
        failure = error;
    }

    startknop->setEnabled(true);
    stopknop->setEnabled(true);
    opnieuwknop->setEnabled(true);
    for (int n = 1; n <= 81; ++n) {
        findCell(n);
        currentCell->setEnabled(true);
    }
    Application().ProcessMessages();

    if (failure)
        Application().HandleException(*failure);
}
