#pragma once

#include "startup/cli.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

class Thoofdblad;

// The program's command line:
//
//   vakkenwerk [OPTION...] [-n N] [PUZZLE]
//
// read before the window system is opened, so that --help, --version, a wrong
// command line and a puzzle that is none are answered without a display.
// It is the one reader of argv: Qt's own options (-platform, -display, ...),
// in any of the forms the parser takes (--platform=NAME too), are handed to
// the QApplication as Qt reads them, in Start::qtArguments.
namespace commandline {

// Exit statuses of the program: cli::success (the window was closed, or
// --help, --version answered), noDisplay, cli::badUsage (an unknown option,
// too many arguments, PUZZLE is not a puzzle, its file cannot be read, or
// standard input is closed for "-", the puzzle -n asks for is not there) and
// cli::ioFailed (--help or --version could not be written).
constexpr int noDisplay = 1; // no display could be opened (see startup/messages.h)

// What the window opens with: the 81 cell texts of a puzzle given on the
// command line, or nothing; and where.
struct Start
{
    std::optional<QStringList> givens;
    QString platform; // the Qt platform asked for with -platform, or null
    QString display;  // the X display Qt is asked for with -display, or null
    QString program;  // the name the program was started under, for its messages
    // The argv for the QApplication: the program as started, then Qt's
    // options as Qt reads them ("-platform", "offscreen", ...).
    std::vector<QByteArray> qtArguments;
};

// Reads the command line. Returns what the window opens with, or the exit
// status when the program ends here; what it had to say is then written to
// standard output (--help, --version) or as one line to standard error.
// `closed` are the standard streams the program was started without.
// Makes a QCoreApplication for the time it needs one if none exists.
std::variant<Start, int> read(int argc, char *argv[], const cli::ClosedStreams &closed = {});

// The PUZZLE argument: an 81-character puzzle line, "-" for standard input,
// or the name of a file; a file or standard input may hold puzzles in any form
// that PuzzleReader reads (board/puzzlereader.h), and puzzle `number` (1 the
// first, as -n/--number asks) is taken. Returns the 81 cell texts, or nothing
// with one sentence's worth of reason in *error (for a puzzle that is not
// there, how many the input holds). What the user should know although the
// window opens goes to *notes, a sentence each without its full stop: the
// givens that contradict each other, and that the file holds more puzzles
// than the one taken. Text quoted from the input or the argument is given as
// shownInMessage gives it (classlib/characters.h): nothing of it acts on a
// terminal.
std::optional<QStringList> readPuzzle(const QString &argument, QString *error,
                                      QStringList *notes = nullptr, int number = 1);

// Types the givens into the window's cells as the user would: each goes
// through the cell's key filter. The window is otherwise left as it was made.
void typeGivens(Thoofdblad &window, const QStringList &givens);

// Opens the window as the command line asked: types the givens, if any, and
// shows it.
void open(Thoofdblad &window, const Start &start);

} // namespace commandline
