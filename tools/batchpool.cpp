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
// A worker that dies (killed, crashed, or ended for a record that is none)
// leaves the puzzles it had not finished: each is named on the error stream,
// in input order, as "not run", and a new worker takes its place. Only when
// worker after worker dies before giving anything back does the pool give up.
// A worker that holds puzzles and gives nothing back for a while (stopped,
// stuck) is named with what it holds. When the output fails, or a stop signal
// comes, the workers are ended at once; no wait for a worker is unbounded.

#include "tools/batchparts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>

namespace batch {

namespace {

// Workers in a row that die before giving anything back, after which the next
// would most likely die too.
constexpr int deathsBeforeGivingUp = 8;

class Pool
{
public:
    Pool(const Options &options, const Streams &streams, Input &input, Output &output, Tally *tally)
        : m_options(options), m_streams(streams), m_input(input), m_output(output), m_tally(tally)
    {
    }

    void run()
    {
        if (StopSignals::descriptor() >= 0) {
            m_stopNotifier =
                std::make_unique<QSocketNotifier>(StopSignals::descriptor(), QSocketNotifier::Read);
            QObject::connect(m_stopNotifier.get(), &QSocketNotifier::activated,
                             m_stopNotifier.get(), [this]() { pump(); });
        }
        QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this]() { nameQuietWorkers(); });
        m_watch.start(std::max(100, m_options.patienceMs / 4));
        pump();
        if (!m_finished)
            m_loop.exec();
    }

private:
    struct Handed
    {
        qint64 sequence;
        QString where;
        QString after;
    };
    struct Worker
    {
        int number = 0;
        std::unique_ptr<QProcess> process;
        std::deque<Handed> handed; // in the order the worker runs them
        OutcomeParser parser;
        int finished = 0; // outcomes it gave back
        bool alive = true;
        QString ended;       // why the pool ended it, if it did
        QElapsedTimer quiet; // since it last gave something back, or was handed work
        bool named = false;  // named as quiet since
    };
    struct Waiting
    {
        qint64 sequence;
        QString where;
        QString after;
        QByteArray line; // as the worker is handed it
    };

    bool startWorker();
    void hand(Worker &worker);
    int alive() const;
    void readOutcomes(Worker &worker);
    void workerEnded(Worker &worker, int exitCode, QProcess::ExitStatus status);
    void nameQuietWorkers();
    void pump();
    void step();
    bool writeDone();
    void finish();
    void stop();
    void say(const QString &text) const { complain(m_streams.err, text); }

    const Options &m_options;
    const Streams &m_streams;
    Input &m_input;
    Output &m_output;
    Tally *m_tally;

    std::vector<std::unique_ptr<Worker>> m_workers;
    int m_started = 0;
    int m_deathsInARow = 0;           // workers that ended, or did not start, before giving back
    std::deque<Waiting> m_waiting;    // read, not handed to a worker yet
    std::map<qint64, Outcome> m_done; // come back, not written yet
    qint64 m_read = 0;                // items read
    qint64 m_written = 0;             // items written
    bool m_inputEnded = false;
    bool m_finished = false;
    QEventLoop m_loop;
    QTimer m_watch;
    std::unique_ptr<QSocketNotifier> m_inputNotifier;
    std::unique_ptr<QSocketNotifier> m_stopNotifier;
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
    if (!process->waitForStarted(m_options.patienceMs)) {
        say(QStringLiteral("cannot start a worker: ") + process->errorString());
        m_tally->workerError = process->errorString();
        ++m_deathsInARow;
        process->disconnect();
        process->kill();
        process->waitForFinished(m_options.patienceMs);
        return false;
    }
    worker->quiet.start();
    m_workers.push_back(std::move(worker));
    return true;
}

void Pool::hand(Worker &worker)
{
    QByteArray lines;
    if (worker.handed.empty())
        worker.quiet.start(); // it had nothing to give back until now
    for (int i = 0; i < m_options.chunk && !m_waiting.empty(); ++i) {
        Waiting &waiting = m_waiting.front();
        lines += waiting.line;
        worker.handed.push_back(
            Handed{waiting.sequence, std::move(waiting.where), std::move(waiting.after)});
        m_waiting.pop_front();
    }
    worker.process->write(lines);
}

void Pool::readOutcomes(Worker &worker)
{
    const QByteArray bytes = worker.process->readAllStandardOutput();
    if (!worker.alive || !worker.ended.isEmpty() || bytes.isEmpty())
        return;
    worker.parser.add(bytes);
    worker.quiet.start();
    worker.named = false;
    while (!worker.handed.empty()) {
        Outcome outcome;
        QString why;
        const OutcomeParser::Parsed parsed = worker.parser.next(&outcome, &why);
        if (parsed == OutcomeParser::Parsed::NotYet)
            return;
        if (parsed == OutcomeParser::Parsed::Malformed) {
            // No record can be found after it: the worker is ended, and what
            // it holds is named as not run when it has ended (workerEnded).
            worker.ended = QStringLiteral("ended: it sent %1").arg(why);
            worker.process->kill();
            return;
        }
        outcome.after = worker.handed.front().after;
        m_tally->ran += outcome.ran;
        m_done[worker.handed.front().sequence] = std::move(outcome);
        worker.handed.pop_front();
        ++worker.finished;
        m_deathsInARow = 0;
    }
}

void Pool::workerEnded(Worker &worker, int exitCode, QProcess::ExitStatus status)
{
    // After a stop signal, a worker's end is part of the stop: the signal
    // that a terminal's Ctrl-C sends its whole process group ends the workers
    // too, and is caught here before their ends can be seen.
    if (!worker.alive || m_finished || StopSignals::caught())
        return;
    if (worker.ended.isEmpty())
        readOutcomes(worker);
    worker.alive = false;
    if (!worker.handed.empty() || status != QProcess::NormalExit || exitCode != 0 ||
        !worker.ended.isEmpty()) {
        const QString why = !worker.ended.isEmpty() ? worker.ended
                            : status == QProcess::CrashExit
                                ? QStringLiteral("killed by signal %1, %2")
                                      .arg(exitCode)
                                      .arg(QString::fromLocal8Bit(strsignal(exitCode)))
                                : QStringLiteral("exit status %1").arg(exitCode);
        const QString died = QStringLiteral("worker %1 died (%2)").arg(worker.number).arg(why);
        m_tally->workerError = died;
        say(died + QStringLiteral("; the %1 puzzle(s) it had not finished are named as not run")
                       .arg(worker.handed.size()));
        for (Handed &handed : worker.handed) {
            Outcome outcome;
            outcome.notRun = true;
            outcome.err = notRunLine(handed.where, died);
            outcome.after = std::move(handed.after);
            m_done[handed.sequence] = std::move(outcome);
        }
        worker.handed.clear();
        // Another worker takes its place (see step), unless worker after
        // worker dies before giving anything back.
        if (worker.finished == 0)
            ++m_deathsInARow;
    }
    pump();
}

void Pool::nameQuietWorkers()
{
    for (auto &worker : m_workers) {
        if (!worker->alive || worker->handed.empty() || worker->named ||
            worker->quiet.elapsed() < m_options.patienceMs)
            continue;
        worker->named = true;
        const qsizetype held = qsizetype(worker->handed.size());
        say(QStringLiteral("worker %1 has given nothing back for %2 s; it holds %3 puzzle%4, %5")
                .arg(worker->number)
                .arg(worker->quiet.elapsed() / 1000)
                .arg(held)
                .arg(held == 1 ? "" : "s")
                .arg(held == 1 ? worker->handed.front().where
                               : worker->handed.front().where + QStringLiteral(" to ") +
                                     worker->handed.back().where));
    }
}

void Pool::stop()
{
    m_finished = true;
    m_watch.stop();
    for (auto &worker : m_workers) {
        worker->alive = false;
        if (worker->process->state() != QProcess::NotRunning) {
            worker->process->kill();
            worker->process->waitForFinished(m_options.patienceMs);
        }
    }
    m_loop.quit();
}

void Pool::finish()
{
    // All written: the workers end at the end of their input; one that does
    // not end within the patience is ended.
    m_finished = true;
    m_watch.stop();
    for (auto &worker : m_workers) {
        if (worker->alive) {
            worker->alive = false;
            worker->process->closeWriteChannel();
        }
    }
    QElapsedTimer waited;
    waited.start();
    for (auto &worker : m_workers) {
        if (worker->process->state() == QProcess::NotRunning)
            continue;
        if (!worker->process->waitForFinished(
                std::max<qint64>(0, m_options.patienceMs - waited.elapsed()))) {
            say(QStringLiteral("worker %1 did not end after its input; it is ended")
                    .arg(worker->number));
            worker->process->kill();
            worker->process->waitForFinished(m_options.patienceMs);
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

bool Pool::writeDone()
{
    // In input order, as far as it is done.
    for (auto done = m_done.find(m_written); done != m_done.end(); done = m_done.find(m_written)) {
        const bool written = m_output.put(done->second, m_streams.err, m_tally);
        m_done.erase(done);
        ++m_written;
        if (!written) {
            stop();
            return false;
        }
    }
    if (!m_output.flush(m_tally)) {
        stop();
        return false;
    }
    return true;
}

void Pool::step()
{
    if (StopSignals::caught()) {
        // Stopped: no more is read or handed out; what is done is written,
        // and the workers are ended.
        if (writeDone())
            stop();
        return;
    }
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
            outcome.after = item.after;
            m_done[sequence] = std::move(outcome);
        } else {
            ++m_tally->read;
            m_waiting.push_back(Waiting{sequence, item.where, item.after, encodeItem(item)});
        }
    }
    // Hand out: first a chunk to each worker that has none, starting workers
    // up to --jobs while chunks wait (so a short input starts no more workers
    // than it fills; one that died is replaced), then a second chunk to each
    // that holds at most one.
    for (int round = 0; round < 2 && !m_waiting.empty(); ++round) {
        for (size_t i = 0; i < m_workers.size() && !m_waiting.empty(); ++i)
            if (m_workers[i]->alive && qint64(m_workers[i]->handed.size()) <= round * chunk)
                hand(*m_workers[i]);
        while (round == 0 && !m_waiting.empty() && alive() < jobs &&
               m_deathsInARow < deathsBeforeGivingUp) {
            if (startWorker())
                hand(*m_workers.back());
        }
    }
    if (!writeDone())
        return;
    if (m_inputEnded && m_waiting.empty() && m_written == m_read) {
        finish();
    } else if (!m_waiting.empty() && alive() == 0) {
        say(QStringLiteral("no worker is left to run the puzzles from %1 on")
                .arg(m_waiting.front().where));
        if (m_tally->workerError.isEmpty())
            m_tally->workerError = QStringLiteral("no worker left");
        m_tally->gaveUp = true;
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
