#pragma once

// The parts of the batch companion that its run, its workers and its pool
// share (see batch.h): the run of one item through the window, how an
// outcome is worded, the output, and what a worker and the pool say to each
// other.

#include "board/outcome.h"
#include "platform/headless/application.h"
#include "platform/qt/application.h"
#include "tools/batch.h"

#include <QByteArray>

#include <memory>

class Thoofdblad;
class RunExplainer;
namespace batch {
class ProgressStream;
}

namespace batch {

// The window and what goes with it for running puzzles one after another: on
// the headless platform, or with --shown on Qt's.
class Runner
{
public:
    explicit Runner(const Options &options);
    ~Runner();

    // Runs the puzzle of `item`, or words why it is none.
    Outcome run(const Item &item);

private:
    Options m_options;
    QString m_report;                           // the error report of the last run, if it had one
    QtApplication::Reporter m_previousReporter; // --shown
    std::unique_ptr<headless::Application> m_headless; // the application of the window, unshown
    std::unique_ptr<Thoofdblad> m_window;
    std::unique_ptr<RunExplainer> m_explainer;
};

// How an outcome is worded, one function a message.
QByteArray notAPuzzle(const Item &item);
QByteArray contradictionLines(const Item &item, const std::vector<String> &contradictions);
QByteArray reportLine(const Item &item, const QString &report);
QByteArray lockedLine(const Item &item);
QByteArray notRunLine(const QString &where, const QString &why);
// What the run came to, with its line: "line 3: 23 filled, 12 open" (see
// board::Verdict). --verdict prints it, --grid as a comment after the grid,
// --explain as the explanation's last line.
QString verdictLine(const Item &item, const board::Verdict &judged);

// Output in pieces of at most 64 KiB: a failed write is kept as the reason
// and nothing is written after it. The tally of what went into the buffer is
// counted once the buffer is written.
class Output
{
public:
    explicit Output(QIODevice *device) : m_device(device) {}

    // Counts each outcome put as done, for the progress line.
    void setProgress(ProgressStream *progress) { m_progress = progress; }

    // Adds an outcome's output (its reports go to `err` at once) and counts it
    // once written. Returns false once the output failed.
    bool put(const Outcome &outcome, QIODevice *err, Tally *tally);
    // Writes what is held. Returns false once the output failed.
    bool flush(Tally *tally);
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

private:
    QIODevice *m_device;
    ProgressStream *m_progress = nullptr;
    QByteArray m_held;
    std::vector<Outcome> m_counted; // what the held bytes count for (their text dropped)
    std::vector<qsizetype> m_sizes; // and how many bytes each
    QString m_error;
};

// Writes all of `bytes` to `device`; false when it cannot.
bool writeAll(QIODevice *device, const QByteArray &bytes);

// What the pool hands a worker, one item a line, and what a worker hands
// back, one outcome a record.
QByteArray encodeItem(const Item &item);
std::optional<Item> decodeItem(const QByteArray &line);
QByteArray encodeOutcome(const Outcome &outcome);

// Takes the records of a worker's output apart as they come.
class OutcomeParser
{
public:
    void add(const QByteArray &bytes) { m_bytes += bytes; }
    enum class Parsed
    {
        Record,   // *record holds the next one
        NotYet,   // it has not come whole
        Malformed // what has come is no record (*why says what it is)
    };
    Parsed next(Outcome *record, QString *why);

private:
    QByteArray m_bytes;
    qsizetype m_start = 0;
};

// SIGINT, SIGTERM and SIGHUP caught while a run goes on, so that it stops
// between two items: the signal is kept, and a byte written to a pipe that
// poll(2) or an event loop waits on alongside the input. The dispositions
// before are put back at the end.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The signal caught since, or 0.
    static int caught();
    // Readable once a signal is caught.
    static int descriptor();
    // Waits until `fd` is readable (or at its end), or a signal is caught;
    // false for the signal.
    static bool waitForInput(int fd);
};

// --jobs N: runs the items of `input` through N worker processes.
void runInWorkers(const Options &options, const Streams &streams, Input &input, Output &output,
                  Tally *tally);

// The name this program was started under, for its messages: as the command
// line given to readCommandLine has it, else "vakkenwerk-batch".
QString programName();

// Says `text` on the error stream as one line: "PROGRAM: TEXT".
void complain(QIODevice *err, const QString &text);

} // namespace batch
