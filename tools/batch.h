#pragma once

#include "board/linereader.h"
#include "board/puzzlereader.h"
#include "startup/cli.h"
#include "startup/devicesource.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The batch companion, vakkenwerk-batch, as a library: its command line, its
// reading of puzzles from files and standard input, the run of each puzzle
// through the window, the pool of worker processes of --jobs, and the summary.
// tools/batch_main.cpp is only its main(); the tests run it in-process with
// in-memory streams in place of the standard ones.
namespace batch {

// Exit statuses: cli::success (every item a puzzle, no givens contradicting,
// every run gave the inputs back), someFailed, cli::badUsage (a wrong command
// line), cli::ioFailed (standard output not written, or the input not read)
// and workerDied.
constexpr int someFailed =
    1; // not a puzzle, contradicting givens, no solution, inputs left disabled
constexpr int workerDied = 4; // a worker of --jobs died: its unfinished puzzles are named

// At most this many worker processes.
constexpr int maxJobs = 64;

struct Options
{
    bool paste = false;
    bool shown = false;
    bool explain = false;
    bool grid = false;
    bool verdict = false; // one verdict line a puzzle in place of its state
    // The progress line on the error stream: Auto, where it is a terminal.
    enum class Progress
    {
        Auto,
        On,
        Off
    } progress = Progress::Auto;
    // How often the progress is said at most: redrawn in place on a terminal,
    // a line of its own elsewhere.
    int redrawMilliseconds = 250;
    int plainLineMilliseconds = 10000;
    int jobs = 1;
    bool worker = false; // one of the worker processes of --jobs
    QStringList files;   // the inputs in order, "-" standard input; none: standard input
    // --from: the items that start before this line of this input are passed
    // over (fromInput indexes `files`; 0 with none named).
    qint64 fromLine = 0;
    qsizetype fromInput = 0;
    // --jobs: the most puzzles a worker is handed at a time.
    int chunk = 16;
    // --jobs: a worker that holds puzzles and gives nothing back for this long
    // is named on the error stream; one that has not started, or not ended
    // after its input did, this long is given up.
    int patienceMs = 10000;
};

// Reads the command line (argv[0] first). Returns the options, or the exit
// status when the program ends here (after --help, --version or a wrong
// command line).
std::variant<Options, int> readCommandLine(const QStringList &arguments,
                                           const cli::ClosedStreams &closed = {});

// The streams a run reads and writes: the process's own, or in-memory ones.
struct Streams
{
    QIODevice *in = nullptr;
    QIODevice *out = nullptr;
    QIODevice *err = nullptr;
    bool terminal = false;    // standard input is a terminal
    bool errTerminal = false; // the error stream is a terminal
    // The program that a worker of --jobs runs (with --worker).
    QString workerProgram;
};

// One item of the input: a puzzle or what is not one, and where it starts,
// in the words of the messages ("line 4", or "FILE:4" when files are named).
struct Item
{
    QString where;
    PuzzleReader::Item item;
    // Where a run goes on after this item, as --from takes it ("5", or
    // "FILE:5" when files are named).
    QString after;
};

// The puzzles of the inputs one after the other, each file read by a
// PuzzleReader of its own, in bounded memory.
class Input
{
public:
    Input(const Options &options, const Streams &streams);
    ~Input();

    enum class State
    {
        Item,   // *item holds the next one
        NotYet, // (only when not waiting) standard input has nothing more now
        End,    // all inputs read
    };
    // The next item; a file that cannot be opened or read is said on the
    // error stream (and failed() tells it at the end), and reading goes on
    // with the next.
    State next(Item *item, bool wait = true);

    // Why an input could not be opened or read, if one could not.
    const QString &failure() const { return m_failure; }
    // The descriptor to wait on after NotYet, or -1.
    int descriptor() const;
    // How much of the input has been read, 0 to 1, where its size is known
    // (files, or standard input from one).
    std::optional<double> fractionRead() const;

    // Where the run begins, as --from takes it.
    QString start() const;

private:
    bool openNext();
    QString position(qsizetype input, qint64 line) const;

    const Options &m_options;
    const Streams &m_streams;
    qsizetype m_nextFile = 0;
    qsizetype m_input = 0; // the index of the input being read
    QString m_name;        // the input being read, for the messages (as shownInMessage gives it)
    std::unique_ptr<QIODevice> m_file;
    QIODevice *m_device = nullptr;
    std::unique_ptr<DeviceSource> m_source;
    std::unique_ptr<LineReader> m_lines;
    std::unique_ptr<PuzzleReader> m_reader;
    std::vector<PuzzleReader::Item> m_ready;
    std::size_t m_nextReady = 0; // the first of m_ready not handed out yet
    QString m_failure;
    bool m_ended = false;
    // The sizes of the inputs, in bytes, for fractionRead(); none where one
    // is not a file.
    std::vector<qint64> m_sizes;
    qint64 m_startOffset = 0; // where standard input stood at the start
};

// What one item came to: the text for standard output and standard error,
// and what it counts for in the summary.
struct Outcome
{
    QByteArray out;
    QByteArray err;
    bool ran = false; // a puzzle went through the window
    bool bad = false; // not a puzzle
    bool contradictory = false;
    bool noSolution = false; // the run came to a dead end
    bool locked = false;     // the inputs were left disabled
    bool filled = false;     // all 81 cells hold a digit
    bool notRun = false;     // its worker died before it was run
    qint64 nanoseconds = 0;  // the solve run
    QString after;           // the item's Item::after
};

// What a batch of puzzles came to.
struct Tally
{
    // How many solve runs took each number of microseconds: bounded by the
    // range of times, not by the number of puzzles.
    std::map<qint64, qint64> runMicroseconds;
    qint64 read = 0;    // puzzles read from the input
    qint64 ran = 0;     // puzzles that went through a window
    qint64 written = 0; // puzzles whose result is on the output
    int badLines = 0;
    int contradictory = 0;
    int noSolution = 0;
    int lockedRuns = 0;
    int filledCompletely = 0;
    int notRun = 0;
    QString ioError;          // why the output failed, if it did
    bool inputFailed = false; // an input could not be opened or read (said as it happened)
    QString workerError;      // why a worker died, if one did
    bool gaveUp = false;      // no worker was left to run the rest of the input
    int stopSignal = 0;       // the signal that stopped the run, if one did
    // Where a run goes on after the last item written, as --from takes it.
    QString writtenUpTo;

    // Counts an outcome whose output has been written.
    void add(const Outcome &outcome);
};

// Runs the puzzles of the input and writes their output and reports, in one
// process or (jobs > 1) through worker processes. Returns what they came to.
Tally run(const Options &options, const Streams &streams);

// A worker of --jobs: runs the items that `streams.in` hands it as run()
// would and writes their outcomes to `streams.out`, as the records of
// batchparts.h (decodeItem, encodeOutcome).
// Returns the exit status.
int runAsWorker(const Options &options, const Streams &streams);

// The summary line on the error stream, and the exit status.
int summarise(Tally &tally, QIODevice *err);

// The whole program on the given streams: the command line, the run, the
// summary. Returns the exit status.
int main(const QStringList &arguments, const Streams &streams,
         const cli::ClosedStreams &closed = {});

} // namespace batch
