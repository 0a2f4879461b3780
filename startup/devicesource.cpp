#include "startup/devicesource.h"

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

DeviceSource::DeviceSource(QIODevice *device)
    : m_device(device), m_finishing(QObject::connect(device, &QIODevice::readChannelFinished,
                                                     [this] { m_channelFinished = true; }))
{
}

DeviceSource::~DeviceSource()
{
    QObject::disconnect(m_finishing);
}

bool DeviceSource::finished() const
{
    return m_ended || !m_device->isSequential() || m_channelFinished || !m_device->isOpen();
}

std::ptrdiff_t DeviceSource::read(char *data, std::size_t size)
{
    const qint64 got = m_device->read(data, qint64(size));
    if (got >= 0)
        return std::ptrdiff_t(got);
    // A failure, or Qt's way for a process or a socket to say that no more
    // can ever come (a sequential device at its end).
    if (!m_channelFinished && m_device->isOpen() &&
        !(m_device->isSequential() && m_device->atEnd()))
        return -1;
    m_ended = true;
    return 0;
}

bool DeviceSource::moreMayCome() const
{
    return !finished();
}

bool DeviceSource::waitForMore(int msecs)
{
    return finished() || m_device->bytesAvailable() > 0 || m_device->waitForReadyRead(msecs) ||
           m_device->bytesAvailable() > 0 || finished();
}

String DeviceSource::errorString() const
{
    return m_device->errorString().toStdU16String();
}
