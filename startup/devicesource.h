#pragma once

#include "classlib/bytesource.h"

#include <QIODevice>

// A file descriptor as a QIODevice: a read gives what one read(2) gives (what
// a pipe or a terminal holds now, without waiting for more), a write writes
// everything or fails with the system's reason. The program's command line
// and the batch companion read their input through it, so that a pipe that
// stays open does not hold back what has already come. A write that fails
// part way gives what went; the next write fails. As Qt's own sequential
// devices do, it says when its input has ended (readChannelFinished, at the
// read that finds the end), and waitForReadyRead waits for the descriptor.
class FileDescriptorDevice : public QIODevice
{
public:
    // Takes `fd`, open; closes it on destruction if `owned`.
    FileDescriptorDevice(int fd, QIODevice::OpenMode mode, bool owned = false);
    ~FileDescriptorDevice() override;

    int descriptor() const { return m_fd; }
    bool isSequential() const override { return true; }
    // Whether a read would now return without waiting, within `msecs` (-1:
    // as long as it takes): something has come, or the end, or a failure.
    bool waitForReadyRead(int msecs) override;
    // Whether a read has found the end.
    bool atEnd() const override { return m_atEnd; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    int m_fd;
    bool m_owned;
    bool m_atEnd = false;
};

// Any QIODevice as the line reader's source, asked whether more may come. One
// that is not sequential (a file, a buffer) has ended where a read gives
// nothing. A sequential one (a pipe, a process, a socket) has ended once it
// says its input has finished (readChannelFinished) or it is closed; until
// then a read that gives nothing means nothing has come yet, and the reader
// waits for more with waitForReadyRead (a device that cannot wait, as a QFile
// on a pipe, has ended there too).
class DeviceSource : public ByteSource
{
public:
    explicit DeviceSource(QIODevice *device);
    ~DeviceSource() override;
    DeviceSource(const DeviceSource &) = delete;
    DeviceSource &operator=(const DeviceSource &) = delete;

    std::ptrdiff_t read(char *data, std::size_t size) override;
    bool moreMayCome() const override;
    bool waitForMore(int msecs) override;
    String errorString() const override;

private:
    // Whether the device can give nothing more.
    bool finished() const;

    QIODevice *m_device;
    bool m_channelFinished = false;
    bool m_ended = false;                // a read said, in Qt's way, that no more can come
    QMetaObject::Connection m_finishing; // to the device's readChannelFinished
};
