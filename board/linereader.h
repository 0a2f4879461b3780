#pragma once

#include "board/puzzlereader.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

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

// Reads a device line by line while holding at most a fixed number of bytes
// of a line: a longer line is reported as too long as soon as it passes the
// limit, and the rest of it is passed over without being kept. Reads in
// pieces of at most 64 KiB, so memory stays bounded whatever the input.
//
// Any QIODevice: the device is asked whether more may come. One that is not
// sequential (a file, a buffer) has ended where a read gives nothing. A
// sequential one (a pipe, a process, a socket) has ended once it says its
// input has finished (readChannelFinished) or it is closed; until then a read
// that gives nothing means nothing has come yet, and the reader waits for more
// with waitForReadyRead (a device that cannot wait, as a QFile on a pipe, has
// ended there too).
class LineReader
{
public:
    // No line of a puzzle is longer: 81 characters of at most 64 bytes each in
    // UTF-8 (a character as a person sees it may be several code points: the
    // longest emoji sequences, a kiss with two skin tones, take 35 bytes) and a
    // carriage return. A puzzle is counted in characters (board::parsePuzzle);
    // this only bounds what is kept of a line. The one limit of the program's
    // command line and the batch companion.
    static constexpr qsizetype puzzleLineBytes = 81 * 64 + 1;

    enum class Result
    {
        Line,    // *line holds the next line, without its '\n'
        TooLong, // the next line had more than maxBytes bytes; *line holds its first maxBytes
        End,     // no more input
        Failed,  // the device could not be read (see errorString)
        NotYet,  // (only when not waiting) no whole line has come yet
    };

    explicit LineReader(QIODevice *device, qsizetype maxBytes = puzzleLineBytes);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line. With `wait` false, gives NotYet rather than wait for a
    // pipe or a terminal that has nothing more to give at the moment.
    Result next(QByteArray *line, bool wait = true);

    // Why the device could not be read.
    QString errorString() const { return m_device->errorString(); }

    // The bytes read from the device that no line given out has taken yet.
    qsizetype buffered() const { return m_buffer.size() - m_start; }

    // Hands the line that next() gave to `reader`: fed as a line, or refused
    // as too long, in the words both programs use.
    static QList<PuzzleReader::Item> feed(PuzzleReader &reader, Result result,
                                          const QByteArray &line);

private:
    // Whether a read now would return without waiting: something to give, or
    // the end to tell.
    bool readyNow();
    // Whether the device can give nothing more.
    bool finished() const;

    QIODevice *m_device;
    qsizetype m_maxBytes;
    bool m_channelFinished = false;
    QMetaObject::Connection m_finishing; // to the device's readChannelFinished
    QByteArray m_buffer;
    qsizetype m_start = 0;  // where the unread part of m_buffer begins
    bool m_passing = false; // passing over the rest of a line that is too long
    bool m_ended = false;   // the device gave its last byte
};
