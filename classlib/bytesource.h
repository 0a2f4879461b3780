#pragma once

#include "classlib/sysutils.h"

#include <cstddef>

// What the program reads its input from (board/linereader.h): a file, a
// pipe, a terminal, a process, a socket, as each platform has them. A read
// that gives nothing says, with moreMayCome, whether that is the end or only
// that nothing has come yet.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // Reads at most `size` bytes into `data`: how many it gave; 0 where it gave
    // nothing (the end, or nothing has come yet: see moreMayCome), -1 where
    // it could not be read (see errorString). May wait for what is about to
    // come, as a read of a terminal does.
    virtual std::ptrdiff_t read(char *data, std::size_t size) = 0;

    // After a read that gave nothing: whether more may come yet (a pipe whose
    // writer has not closed it), or that was the end (a file's, or of an input
    // that has finished).
    virtual bool moreMayCome() const = 0;

    // Whether a read would now return without waiting (something has come, or
    // the end, or a failure), waiting for that up to `msecs` milliseconds (-1:
    // as long as it takes). False where it is not so in time; with -1, that
    // the source cannot wait, and no more is taken to come.
    virtual bool waitForMore(int msecs) = 0;

    // Why the source could not be read.
    virtual String errorString() const = 0;
};
