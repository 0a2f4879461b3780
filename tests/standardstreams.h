#pragma once

// The test's own standard streams taken over for a while: code that reads
// and writes the real standard input, output and error (a command line's
// answers and complaints) run in the test's process as in a process of its
// own, with no process started.

#include <QByteArray>

#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// From its making until release(), standard input reads `input` and what is
// written to standard output and error is kept, each in a file in memory.
class StandardStreamsTaken
{
public:
    explicit StandardStreamsTaken(const QByteArray &input = {})
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd = 0; fd < 3; ++fd) {
            m_saved[fd] = ::dup(fd);
            m_file[fd] = ::memfd_create("standard stream", MFD_CLOEXEC);
            if (fd == STDIN_FILENO && !input.isEmpty()) {
                [[maybe_unused]] const ssize_t written =
                    ::pwrite(m_file[fd], input.constData(), size_t(input.size()), 0);
            }
            ::dup2(m_file[fd], fd);
        }
        std::clearerr(stdin);
    }
    ~StandardStreamsTaken()
    {
        release();
        for (const int file : m_file)
            ::close(file);
    }
    StandardStreamsTaken(const StandardStreamsTaken &) = delete;
    StandardStreamsTaken &operator=(const StandardStreamsTaken &) = delete;

    // Gives the streams back to the test.
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd = 0; fd < 3; ++fd) {
            ::dup2(m_saved[fd], fd);
            ::close(m_saved[fd]);
        }
        std::clearerr(stdin);
    }
    // What was written to standard output and error (releasing the streams).
    QByteArray output() { return written(STDOUT_FILENO); }
    QByteArray error() { return written(STDERR_FILENO); }

private:
    QByteArray written(int fd)
    {
        release();
        QByteArray bytes;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(m_file[fd], buffer, sizeof buffer, at);
            if (got <= 0)
                return bytes;
            bytes.append(buffer, got);
            at += got;
        }
    }

    int m_saved[3] = {-1, -1, -1};
    int m_file[3] = {-1, -1, -1};
    bool m_released = false;
};

} // namespace
