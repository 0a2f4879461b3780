#pragma once

#include <QByteArray>

#include <cstdio>

// Reads a stream line by line while holding at most a fixed number of bytes
// of a line: a longer line is reported as too long as soon as it passes the
// limit, and the rest of it is passed over without being kept.
class LineReader
{
public:
    enum class Result
    {
        Line,    // *line holds the next line, without its '\n'
        TooLong, // the next line had more than maxBytes bytes; *line holds its first maxBytes
        End,     // no more input
        Failed,  // the stream could not be read
    };

    LineReader(std::FILE *stream, qsizetype maxBytes) : m_stream(stream), m_maxBytes(maxBytes) {}

    Result next(QByteArray *line);

private:
    std::FILE *m_stream;
    qsizetype m_maxBytes;
};
