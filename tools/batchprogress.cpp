#include "tools/batchprogress.h"

#include "startup/devicesource.h"
#include "tools/batchparts.h"

#include <sys/ioctl.h>

namespace batch {

namespace {

// "0:07", "12:34", "1:02:03".
QString duration(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(hours > 0 ? (seconds / 60) % 60 : seconds / 60,
                                               hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds)
                     : minutesAndSeconds;
}

// The columns of the terminal that `device` writes to, or 0.
int columnsOf(QIODevice *device)
{
    const auto *file = dynamic_cast<const FileDescriptorDevice *>(device);
    winsize size{};
    if (!file || ::ioctl(file->descriptor(), TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

} // namespace

ProgressStream::Mode ProgressStream::modeFor(const Options &options, const Streams &streams)
{
    switch (options.progress) {
    case Options::Progress::Off:
        return Mode::Off;
    case Options::Progress::On:
        return streams.errTerminal ? Mode::Redrawn : Mode::Lines;
    case Options::Progress::Auto:
        break;
    }
    return streams.errTerminal ? Mode::Redrawn : Mode::Off;
}

ProgressStream::ProgressStream(QIODevice *err, Mode mode, const Options &options)
    : m_err(err), m_mode(mode),
      m_every(mode == Mode::Redrawn ? options.redrawMilliseconds : options.plainLineMilliseconds)
{
    m_clock.start();
    open(QIODevice::WriteOnly);
}

ProgressStream::~ProgressStream()
{
    clearLine();
}

qint64 ProgressStream::writeData(const char *data, qint64 size)
{
    clearLine();
    return writeAll(m_err, QByteArray::fromRawData(data, size)) ? size : -1;
}

void ProgressStream::clearLine()
{
    if (m_shown)
        writeAll(m_err, QByteArrayLiteral("\r\x1b[K"));
    m_shown = false;
}

void ProgressStream::count(const Outcome &outcome)
{
    if (outcome.ran) {
        ++m_done;
        if (outcome.noSolution)
            ++m_noSolution;
        else if (outcome.filled)
            ++m_solved;
        else
            ++m_open;
    }
    if (m_mode == Mode::Off)
        return;
    const qint64 now = m_clock.elapsed();
    if (m_saidAt < 0 ? now >= m_every : now - m_saidAt >= m_every) {
        m_saidAt = now;
        say();
    }
}

void ProgressStream::finish()
{
    clearLine();
}

QString ProgressStream::text() const
{
    const qint64 elapsed = m_clock.elapsed();
    QString text = QStringLiteral("%1 done").arg(m_done);
    if (elapsed > 0)
        text += QStringLiteral(", %1/s").arg(qRound64(m_done * 1000.0 / elapsed));
    text += QStringLiteral(", %1 so far").arg(duration(elapsed / 1000));
    const std::optional<double> read = m_fractionRead ? m_fractionRead() : std::nullopt;
    if (read && *read > 0 && *read <= 1)
        text += QStringLiteral(", %1 left")
                    .arg(duration(qRound64(elapsed * (1 - *read) / *read / 1000)));
    text += QStringLiteral("; %1 solved, %2 open, %3 no solution")
                .arg(m_solved)
                .arg(m_open)
                .arg(m_noSolution);
    return text;
}

void ProgressStream::say()
{
    QString line = text();
    if (m_mode == Mode::Lines) {
        complain(m_err, line);
        return;
    }
    // Kept within the terminal's width, so that the carriage return finds
    // the line's start.
    const int columns = columnsOf(m_err);
    if (columns > 1 && line.size() >= columns)
        line.truncate(columns - 1);
    writeAll(m_err, QByteArrayLiteral("\r") + line.toUtf8() + QByteArrayLiteral("\x1b[K"));
    m_shown = true;
}

} // namespace batch
