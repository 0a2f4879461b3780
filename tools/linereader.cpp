/*
 * Splits a stdio stream into lines, each call consuming one with its '\n'.
 */
#include "tools/linereader.h"

LineReader::Result LineReader::next(QByteArray *line)
{
    line->clear();
    int c = getc_unlocked(m_stream);
    // End means no byte was left: a last line without '\n' still returns Line.
    if (c == EOF)
        return std::ferror(m_stream) ? Result::Failed : Result::End;

    for (; c != EOF && c != '\n'; c = getc_unlocked(m_stream)) {
        // Exactly maxBytes bytes still fit.
        if (line->size() == m_maxBytes) {
            // Too long for the caller: pass over the rest without keeping it.
            while (c != EOF && c != '\n')
                c = getc_unlocked(m_stream);
            return std::ferror(m_stream) ? Result::Failed : Result::TooLong;
        }
        line->append(char(c));
    }
    return std::ferror(m_stream) ? Result::Failed : Result::Line;
}
