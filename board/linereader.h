#pragma once

#include "board/puzzlereader.h"

#include "classlib/bytesource.h"
#include "classlib/sysutils.h"

#include <cstddef>
#include <string>
#include <vector>

// Reads a source line by line while holding at most a fixed number of bytes
// of a line: a longer line is reported as too long as soon as it passes the
// limit, and the rest of it is passed over without being kept. Reads in
// pieces of at most 64 KiB, so memory stays bounded whatever the input.
class LineReader
{
public:
    // No line of a puzzle is longer: 81 characters of at most 64 bytes each in
    // UTF-8 (a character as a person sees it may be several code points: the
    // longest emoji sequences, a kiss with two skin tones, take 35 bytes) and a
    // carriage return. A puzzle is counted in characters (board::parsePuzzle);
    // this only bounds what is kept of a line. The one limit of the program's
    // command line and the batch companion.
    static constexpr std::size_t puzzleLineBytes = 81 * 64 + 1;

    enum class Result
    {
        Line,    // *line holds the next line, without its '\n'
        TooLong, // the next line had more than maxBytes bytes; *line holds its first maxBytes
        End,     // no more input
        Failed,  // the source could not be read (see errorString)
        NotYet,  // (only when not waiting) no whole line has come yet
    };

    explicit LineReader(ByteSource &source, std::size_t maxBytes = puzzleLineBytes);
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line, its bytes as they came (UTF-8 as the programs read it).
    // With `wait` false, gives NotYet rather than wait for a pipe or a
    // terminal that has nothing more to give at the moment.
    Result next(std::string *line, bool wait = true);

    // Why the source could not be read.
    String errorString() const { return m_source.errorString(); }

    // The bytes read from the source that no line given out has taken yet.
    std::size_t buffered() const { return m_end - m_start; }

    // Hands the line that next() gave to `reader`: fed as a line, or refused
    // as too long, in the words both programs use.
    static std::vector<PuzzleReader::Item> feed(PuzzleReader &reader, Result result,
                                                const std::string &line);

private:
    ByteSource &m_source;
    std::size_t m_maxBytes;
    std::string m_buffer;    // the bytes read, up to m_end; room for more after it
    std::size_t m_start = 0; // where the unread part of m_buffer begins
    std::size_t m_end = 0;   // where it ends
    bool m_passing = false;  // passing over the rest of a line that is too long
    bool m_ended = false;    // the source gave its last byte
};
