#include "board/linereader.h"

#include "platform/qt/characters.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

FileDescriptorDevice::FileDescriptorDevice(int fd, QIODevice::OpenMode mode, bool owned)
    : m_fd(fd), m_owned(owned)
{
    open(mode | QIODevice::Unbuffered);
}

FileDescriptorDevice::~FileDescriptorDevice()
{
    if (m_owned)
        ::close(m_fd);
}

qint64 FileDescriptorDevice::readData(char *data, qint64 maxSize)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, data, size_t(maxSize));
        if (got == 0 && maxSize > 0 && !m_atEnd) {
            m_atEnd = true;
            emit readChannelFinished();
        }
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
            return -1;
        }
    }
}

qint64 FileDescriptorDevice::writeData(const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t put = ::write(m_fd, data + written, size_t(size - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(put < 0 ? errno : ENOSPC)));
            return written > 0 ? written : -1; // what went, and the failure at the next write
        }
        written += put;
    }
    return written;
}

bool FileDescriptorDevice::waitForReadyRead(int msecs)
{
    pollfd ready{m_fd, POLLIN, 0};
    for (;;) {
        const int found = ::poll(&ready, 1, msecs < 0 ? -1 : msecs);
        if (found >= 0 || errno != EINTR)
            return found > 0; // readable, at its end, or failed: a read will tell
    }
}

LineReader::LineReader(QIODevice *device, qsizetype maxBytes)
    : m_device(device), m_maxBytes(maxBytes),
      m_finishing(QObject::connect(device, &QIODevice::readChannelFinished,
                                   [this] { m_channelFinished = true; }))
{
}

LineReader::~LineReader()
{
    QObject::disconnect(m_finishing);
}

bool LineReader::finished() const
{
    return !m_device->isSequential() || m_channelFinished || !m_device->isOpen();
}

bool LineReader::readyNow()
{
    return finished() || m_device->bytesAvailable() > 0 || m_device->waitForReadyRead(0) ||
           m_device->bytesAvailable() > 0 || finished();
}

LineReader::Result LineReader::next(QByteArray *line, bool wait)
{
    constexpr qint64 piece = 64 * 1024;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_start);
        if (m_passing) {
            m_start = end < 0 ? m_buffer.size() : end + 1;
            m_passing = end < 0 && !m_ended;
            if (!m_passing)
                continue;
        } else if (end >= 0 && end - m_start <= m_maxBytes) {
            *line = m_buffer.mid(m_start, end - m_start);
            m_start = end + 1;
            return Result::Line;
        } else if (m_buffer.size() - m_start > m_maxBytes) {
            // Too long: reported at once; the rest is passed over as it comes.
            *line = m_buffer.mid(m_start, m_maxBytes);
            m_start += m_maxBytes;
            m_passing = true;
            return Result::TooLong;
        } else if (m_ended) {
            if (m_start == m_buffer.size())
                return Result::End;
            *line = m_buffer.mid(m_start); // the last line, without its '\n'
            m_start = m_buffer.size();
            return Result::Line;
        }
        m_buffer.remove(0, m_start);
        m_start = 0;
        if (!wait && !readyNow())
            return Result::NotYet;
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + piece);
        const qint64 got = m_device->read(m_buffer.data() + had, piece);
        m_buffer.resize(had + std::max<qint64>(got, 0));
        if (got > 0)
            continue;
        if (got < 0) {
            // A failure, or Qt's way for a process or a socket to say that no
            // more can ever come (a sequential device at its end).
            if (!m_channelFinished && m_device->isOpen() &&
                !(m_device->isSequential() && m_device->atEnd()))
                return Result::Failed;
            m_ended = true;
        } else if (finished()) {
            m_ended = true; // a file's end, or an input that has finished
        } else if (!wait) {
            return Result::NotYet; // a sequential device: nothing has come yet
        } else if (!m_device->waitForReadyRead(-1) && m_device->bytesAvailable() == 0 &&
                   !finished()) {
            m_ended = true; // a device that cannot wait for more has ended
        }
    }
}

QList<PuzzleReader::Item> LineReader::feed(PuzzleReader &reader, Result result,
                                           const QByteArray &line)
{
    if (result != Result::TooLong)
        return reader.feed(QString::fromUtf8(line));
    // The first bytes kept hold more characters than a puzzle and the carriage
    // return a line may end with, or a character longer than any.
    const bool manyCharacters = characters(QString::fromUtf8(line)).size() > 81 + 1;
    return reader.refuse(manyCharacters
                             ? QStringLiteral("has more than 81 characters, a puzzle has 81")
                             : QStringLiteral("longer than any puzzle can be"));
}
