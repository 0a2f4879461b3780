#pragma once

#include "tools/batch.h"

#include <QElapsedTimer>
#include <QIODevice>

#include <functional>
#include <optional>

namespace batch {

// The progress of a run on the error stream, and the error stream itself for
// everything else the run says there: each write passes through, after the
// progress line has been cleared where it stands, so that no message is
// written into it. On a terminal the progress is one line redrawn in place at
// most every `Options::redrawMilliseconds`; elsewhere (--progress) a line of
// its own every `Options::plainLineMilliseconds`:
//
//   1200 done, 610/s, 0:02 so far, 0:15 left; 950 solved, 240 open, 10 no solution
//
// The time left is said where the input's size is known (files), from how
// much of it has been read.
class ProgressStream : public QIODevice
{
public:
    enum class Mode
    {
        Off,
        Redrawn, // one line, redrawn in place (a terminal)
        Lines,   // a line now and then
    };
    // The mode that the options and the error stream ask for.
    static Mode modeFor(const Options &options, const Streams &streams);

    // Writes to `err`.
    ProgressStream(QIODevice *err, Mode mode, const Options &options);
    ~ProgressStream() override;

    // How much of the input has been read (0 to 1), where its size is known.
    void setFractionRead(std::function<std::optional<double>()> fractionRead)
    {
        m_fractionRead = std::move(fractionRead);
    }

    // Counts an outcome as done, and says the progress if it is time.
    void count(const Outcome &outcome);
    // Clears the line, before the summary.
    void finish();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString text() const;
    void say();
    void clearLine();

    QIODevice *m_err;
    Mode m_mode;
    qint64 m_every; // milliseconds between two sayings
    std::function<std::optional<double>()> m_fractionRead;
    QElapsedTimer m_clock;
    qint64 m_saidAt = -1; // milliseconds, -1: never
    bool m_shown = false; // the redrawn line stands on the terminal
    qint64 m_done = 0;
    qint64 m_solved = 0;
    qint64 m_open = 0;
    qint64 m_noSolution = 0;
};

} // namespace batch
