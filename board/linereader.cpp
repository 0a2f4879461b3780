#include "board/linereader.h"

#include "classlib/characters.h"

#include <cstring>

LineReader::LineReader(ByteSource &source, std::size_t maxBytes)
    : m_source(source), m_maxBytes(maxBytes)
{
}

LineReader::Result LineReader::next(std::string *line, bool wait)
{
    constexpr std::size_t piece = 64 * 1024;
    for (;;) {
        const char *data = m_buffer.data();
        const auto *newline =
            static_cast<const char *>(std::memchr(data + m_start, '\n', m_end - m_start));
        const std::size_t end = newline ? std::size_t(newline - data) : m_end;
        if (m_passing) {
            m_start = newline ? end + 1 : m_end;
            m_passing = !newline && !m_ended;
            if (!m_passing)
                continue;
        } else if (newline && end - m_start <= m_maxBytes) {
            line->assign(data + m_start, end - m_start);
            m_start = end + 1;
            return Result::Line;
        } else if (m_end - m_start > m_maxBytes) {
            // Too long: reported at once; the rest is passed over as it comes.
            line->assign(data + m_start, m_maxBytes);
            m_start += m_maxBytes;
            m_passing = true;
            return Result::TooLong;
        } else if (m_ended) {
            if (m_start == m_end)
                return Result::End;
            line->assign(data + m_start, m_end - m_start); // the last line, without its '\n'
            m_start = m_end;
            return Result::Line;
        }
        // What is left moves to the front, and the buffer grows only where a
        // piece does not fit after it (it is never filled in beforehand).
        if (m_start > 0) {
            std::memmove(&m_buffer[0], data + m_start, m_end - m_start);
            m_end -= m_start;
            m_start = 0;
        }
        if (!wait && !m_source.waitForMore(0))
            return Result::NotYet;
        if (m_buffer.size() < m_end + piece)
            m_buffer.resize(m_end + piece);
        const std::ptrdiff_t got = m_source.read(&m_buffer[m_end], piece);
        if (got > 0) {
            m_end += std::size_t(got);
            continue;
        }
        if (got < 0)
            return Result::Failed;
        if (!m_source.moreMayCome())
            m_ended = true; // a file's end, or an input that has finished
        else if (!wait)
            return Result::NotYet; // nothing has come yet
        else if (!m_source.waitForMore(-1))
            m_ended = true; // a source that cannot wait for more has ended
    }
}

std::vector<PuzzleReader::Item> LineReader::feed(PuzzleReader &reader, Result result,
                                                 const std::string &line)
{
    // A line that begins with a byte order mark (a file's first, or one in the
    // middle of files put together) is read without it.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::string_view bytes(line);
    const String text = FromUtf8(bytes.substr(0, byteOrderMark.size()) == byteOrderMark
                                     ? bytes.substr(byteOrderMark.size())
                                     : bytes);
    if (result != Result::TooLong)
        return reader.feed(text);
    // The first bytes kept hold more characters than a puzzle and the carriage
    // return a line may end with, or a character longer than any.
    const bool manyCharacters = characterCount(text) > 81 + 1;
    return reader.refuse(manyCharacters ? u"has more than 81 characters, a puzzle has 81"
                                        : u"longer than any puzzle can be");
}
