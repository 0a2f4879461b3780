// --jobs N: the pool of worker processes (see batch.h).
//
// The main process reads the input as it goes and hands the puzzles to the
// workers in chunks, to whichever has room: each worker holds at most two
// chunks, so a hard chunk does not hold back the others. The outcomes come
// back in the order each worker was handed its items and are written in input
// order from a reordering buffer; the input is read no further ahead of what
// is written than a few chunks per worker. So memory is bounded by the number
// of jobs and the chunk size, not by the input. What is not a puzzle is worded
// here, without a worker.
//
// A worker that dies (killed, crashed) leaves the puzzles it had not finished:
// each is named on the error stream, in input order, as "not run", and a new
// worker takes its place if it had finished any. When the output fails, the
// workers are ended at once.

#include "tools/batchparts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>

namespace batch {

namespace {

class Pool
{
public:
    Pool(const Options &options, const Streams &streams, Input &input, Output &output, Tally *tally)
        : m_options(options), m_streams(streams), m_input(input), m_output(output), m_tally(tally)
    {
    }

    void run()
    {
        pump();
        if (!m_finished)
            m_loop.exec();
    }

private:
    struct Handed
    {
        qint64 sequence;
        QString where;
    };
    struct Worker
    {
        int number = 0;
        std::unique_ptr<QProcess> process;
        std::deque<Handed> handed; // in the order the worker runs them
        OutcomeParser parser;
        int finished = 0; // outcomes it gave back
        bool alive = true;
    };
    struct Waiting
    {
        qint64 sequence;
        QString where;
        QByteArray line; // as the worker is handed it
    };

    bool startWorker();
    void hand(Worker &worker);
    int alive() const;
    void readOutcomes(Worker &worker);
    void workerEnded(Worker &worker, int exitCode, QProcess::ExitStatus status);
    void pump();
    void step();
    void stop();

    const Options &m_options;
    const Streams &m_streams;
    Input &m_input;
    Output &m_output;
    Tally *m_tally;

    std::vector<std::unique_ptr<Worker>> m_workers;
    int m_started = 0;
    bool m_mayStart = true;           // no worker failed to start or died without running a puzzle
    std::deque<Waiting> m_waiting;    // read, not handed to a worker yet
    std::map<qint64, Outcome> m_done; // come back, not written yet
    qint64 m_read = 0;                // items read
    qint64 m_written = 0;             // items written
    bool m_inputEnded = false;
    bool m_finished = false;
    QEventLoop m_loop;
    std::unique_ptr<QSocketNotifier> m_inputNotifier;
};

int Pool::alive() const
{
    return int(std::count_if(m_workers.begin(), m_workers.end(),
                             [](const auto &worker) { return worker->alive; }));
}

bool Pool::startWorker()
{
    auto worker = std::make_unique<Worker>();
    worker->number = ++m_started;
    worker->process = std::make_unique<QProcess>();
    QProcess *process = worker->process.get();
    Worker *w = worker.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, w]() {
        readOutcomes(*w);
        pump();
    });
    QObject::connect(process, &QProcess::readyReadStandardError, process, [this, w]() {
        // What a worker says on its own (a crash, a message of Qt's) is passed on as it comes.
        writeAll(m_streams.err, w->process->readAllStandardError());
    });
    QObject::connect(process, &QProcess::finished, process,
                     [this, w](int exitCode, QProcess::ExitStatus status) {
                         workerEnded(*w, exitCode, status);
                     });
    QStringList arguments{QStringLiteral("--worker")};
    if (m_options.paste)
        arguments << QStringLiteral("--paste");
    if (m_options.shown)
        arguments << QStringLiteral("--shown");
    if (m_options.explain)
        arguments << QStringLiteral("--explain");
    if (m_options.grid)
        arguments << QStringLiteral("--grid");
    if (m_options.verdict)
        arguments << QStringLiteral("--verdict");
    process->start(m_streams.workerProgram, arguments);
    if (!process->waitForStarted(-1)) {
        complain(m_streams.err, QStringLiteral("cannot start a worker: ") + process->errorString());
        m_tally->workerError = process->errorString();
        m_mayStart = false;
        return false;
    }
    m_workers.push_back(std::move(worker));
    return true;
}

void Pool::hand(Worker &worker)
{
    QByteArray lines;
    for (int i = 0; i < m_options.chunk && !m_waiting.empty(); ++i) {
        Waiting &waiting = m_waiting.front();
        lines += waiting.line;
        worker.handed.push_back(Handed{waiting.sequence, std::move(waiting.where)});
        m_waiting.pop_front();
    }
    worker.process->write(lines);
}

void Pool::readOutcomes(Worker &worker)
{
    worker.parser.add(worker.process->readAllStandardOutput());
    while (!worker.handed.empty()) {
        std::optional<Outcome> outcome = worker.parser.next();
        if (!outcome)
            break;
        m_done[worker.handed.front().sequence] = std::move(*outcome);
        worker.handed.pop_front();
        ++worker.finished;
    }
}

void Pool::workerEnded(Worker &worker, int exitCode, QProcess::ExitStatus status)
{
    if (!worker.alive || m_finished)
        return;
    worker.alive = false;
    readOutcomes(worker);
    if (!worker.handed.empty() || status != QProcess::NormalExit || exitCode != 0) {
        const QString why = status == QProcess::CrashExit
                                ? QStringLiteral("killed by signal %1, %2")
                                      .arg(exitCode)
                                      .arg(QString::fromLocal8Bit(strsignal(exitCode)))
                                : QStringLiteral("exit status %1").arg(exitCode);
        const QString died = QStringLiteral("worker %1 died (%2)").arg(worker.number).arg(why);
        m_tally->workerError = died;
        complain(m_streams.err,
                 died +
                     QStringLiteral("; the %1 puzzle(s) it had not finished are named as not run")
                         .arg(worker.handed.size()));
        for (const Handed &handed : worker.handed) {
            Outcome outcome;
            outcome.notRun = true;
            outcome.err = notRunLine(handed.where, died);
            m_done[handed.sequence] = std::move(outcome);
        }
        worker.handed.clear();
        // Another worker takes its place (see pump) unless this one ran no
        // puzzle at all: then the next would most likely die too.
        if (worker.finished == 0)
            m_mayStart = false;
    }
    pump();
}

void Pool::stop()
{
    m_finished = true;
    for (auto &worker : m_workers) {
        if (worker->process->state() != QProcess::NotRunning) {
            worker->process->kill();
            worker->process->waitForFinished(-1);
        }
    }
    m_loop.quit();
}

void Pool::pump()
{
    // Round again while writing made room to read more: what is not a puzzle
    // is written without a worker, so no worker's output would call again.
    for (qint64 written = -1; !m_finished && written != m_written;) {
        written = m_written;
        step();
    }
}

void Pool::step()
{
    const qint64 chunk = m_options.chunk;
    const qint64 jobs = m_options.jobs;
    // Read: no further ahead of the output than a few chunks a worker.
    while (!m_inputEnded && qint64(m_waiting.size()) < 2 * chunk * jobs &&
           m_read - m_written < 4 * chunk * jobs) {
        Item item;
        const Input::State state = m_input.next(&item, false);
        if (state == Input::State::NotYet) {
            if (!m_inputNotifier) {
                m_inputNotifier =
                    std::make_unique<QSocketNotifier>(m_input.descriptor(), QSocketNotifier::Read);
                QObject::connect(m_inputNotifier.get(), &QSocketNotifier::activated,
                                 m_inputNotifier.get(), [this]() {
                                     m_inputNotifier->setEnabled(false);
                                     pump();
                                 });
            } else {
                m_inputNotifier->setSocket(m_input.descriptor());
                m_inputNotifier->setEnabled(true);
            }
            break;
        }
        if (state == Input::State::End) {
            m_inputEnded = true;
            break;
        }
        const qint64 sequence = m_read++;
        if (!item.item.cells) {
            Outcome outcome;
            outcome.bad = true;
            outcome.err = notAPuzzle(item);
            m_done[sequence] = std::move(outcome);
        } else {
            m_waiting.push_back(Waiting{sequence, item.where, encodeItem(item)});
        }
    }
    // Hand out: first a chunk to each worker that has none, starting workers
    // up to --jobs while chunks wait (so a short input starts no more workers
    // than it fills), then a second chunk to each that holds at most one.
    for (int round = 0; round < 2 && !m_waiting.empty(); ++round) {
        for (size_t i = 0; i < m_workers.size() && !m_waiting.empty(); ++i)
            if (m_workers[i]->alive && qint64(m_workers[i]->handed.size()) <= round * chunk)
                hand(*m_workers[i]);
        while (round == 0 && !m_waiting.empty() && alive() < jobs && m_mayStart && startWorker())
            hand(*m_workers.back());
    }
    // Write, in input order.
    for (auto done = m_done.find(m_written); done != m_done.end(); done = m_done.find(m_written)) {
        const bool written = m_output.put(done->second, m_streams.err, m_tally);
        m_done.erase(done);
        ++m_written;
        if (!written) {
            stop();
            return;
        }
    }
    if (!m_output.flush(m_tally)) {
        stop();
        return;
    }
    if (m_inputEnded && m_waiting.empty() && m_written == m_read) {
        // All written: the workers end at the end of their input.
        m_finished = true;
        for (auto &worker : m_workers) {
            if (worker->alive) {
                worker->alive = false;
                worker->process->closeWriteChannel();
                worker->process->waitForFinished(-1);
            }
        }
        m_loop.quit();
    } else if (!m_waiting.empty() && alive() == 0) {
        complain(m_streams.err, QStringLiteral("no worker is left to run the puzzles from %1 on")
                                    .arg(m_waiting.front().where));
        if (m_tally->workerError.isEmpty())
            m_tally->workerError = QStringLiteral("no worker left");
        stop();
    }
}

} // namespace

void runInWorkers(const Options &options, const Streams &streams, Input &input, Output &output,
                  Tally *tally)
{
    Pool pool(options, streams, input, output, tally);
    pool.run();
}

} // namespace batch
