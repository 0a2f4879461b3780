#include "app/win32/commandline.h"

#include "board/linereader.h"
#include "board/puzzlereader.h"
#include "board/puzzletext.h"
#include "classlib/characters.h"
#include "platform/win32/widestring.h"

#include <algorithm>

namespace commandline {

namespace {

constexpr int mostLinesWithout = 1000;

// A file read with ReadFile.
class FileSource : public ByteSource
{
public:
    explicit FileSource(HANDLE file) : m_file(file) {}
    ~FileSource() override { CloseHandle(m_file); }
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;

    std::ptrdiff_t read(char *data, std::size_t size) override
    {
        DWORD got = 0;
        const DWORD asked = DWORD(std::min<std::size_t>(size, 1u << 30));
        if (!ReadFile(m_file, data, asked, &got, nullptr)) {
            m_error = GetLastError();
            return -1;
        }
        return std::ptrdiff_t(got);
    }
    bool moreMayCome() const override { return false; }
    bool waitForMore(int /*msecs*/) override { return true; }
    String errorString() const override { return systemMessage(m_error); }

    // The system's sentence for an error code, without its full stop and line
    // break.
    static String systemMessage(DWORD error)
    {
        wchar_t *text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        String message = length ? win32::fromWide(text, length) : u"error " + IntToStr(int(error));
        LocalFree(text);
        while (!message.empty() &&
               (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'.'))
            message.pop_back();
        return message;
    }

private:
    HANDLE m_file;
    DWORD m_error = 0;
};

// An argument that names no file is a puzzle line where it has 81 characters
// or only a puzzle line's characters (else it is taken for a missing file).
bool meantAsLine(StringView argument)
{
    if (characterCount(argument) == 81)
        return true;
    return std::all_of(argument.begin(), argument.end(),
                       [](Char c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; });
}

// The first puzzle of a file, in any form the readers take, in the words of
// the Linux program's command line.
std::optional<std::vector<String>> firstPuzzle(ByteSource &input, const String &source,
                                               String *error, std::vector<String> *notes)
{
    PuzzleReader reader;
    LineReader lines(input);
    std::optional<PuzzleReader::Item> firstRefused;
    std::optional<PuzzleReader::Item> stopper; // the line too long that ends the reading
    std::vector<String> refused;
    int moreRefused = 0;
    int lineCount = 0;
    const String holds = source + u" holds no puzzle";
    for (;;) {
        std::string line;
        const LineReader::Result result = lines.next(&line);
        if (result == LineReader::Result::Failed) {
            *error = u"cannot read " + source + u": " + lines.errorString();
            return std::nullopt;
        }
        if (result != LineReader::Result::End)
            ++lineCount;
        const std::vector<PuzzleReader::Item> items = result == LineReader::Result::End
                                                          ? reader.finish()
                                                          : LineReader::feed(reader, result, line);
        for (const PuzzleReader::Item &item : items) {
            if (item.cells) {
                notes->insert(notes->end(), refused.begin(), refused.end());
                if (moreRefused > 0)
                    notes->push_back(source + u" holds " +
                                     (moreRefused == 1 ? String(u"1 more line or grid that is "
                                                                u"not a puzzle")
                                                       : IntToStr(moreRefused) +
                                                             u" more lines or grids that are "
                                                             u"not puzzles") +
                                     u" before line " + IntToStr(item.line));
                return item.cells;
            }
            if (!firstRefused)
                firstRefused = item;
            if (result == LineReader::Result::TooLong && item.line == lineCount)
                stopper = item;
            constexpr std::size_t shown = 5;
            if (refused.size() < shown)
                refused.push_back(source + u", line " + IntToStr(item.line) + u": not a puzzle: " +
                                  item.reason);
            else
                ++moreRefused;
        }
        if (result == LineReader::Result::End || stopper)
            break;
        if (lineCount >= mostLinesWithout) {
            *error = holds + u" up to line " + IntToStr(lineCount) +
                     u", where the reading stops after " + IntToStr(mostLinesWithout) +
                     u" lines that are not puzzles";
            if (firstRefused)
                *error += u"; line " + IntToStr(firstRefused->line) + u": " + firstRefused->reason;
            return std::nullopt;
        }
    }
    const auto &named = stopper ? stopper : firstRefused;
    *error = named ? holds + u" at line " + IntToStr(named->line) + u": " + named->reason : holds;
    return std::nullopt;
}

} // namespace

Start read(const std::vector<String> &arguments)
{
    Start start;
    if (arguments.empty())
        return start;
    if (arguments.size() > 1) {
        start.error = u"one PUZZLE at most (a line of 81 characters or a file), not " +
                      IntToStr(int(arguments.size()));
        return start;
    }
    const String &argument = arguments.front();
    const DWORD attributes = GetFileAttributesW(win32::wide(argument));
    const DWORD missing = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    if (missing != 0 && meantAsLine(argument)) {
        String reason;
        start.givens = board::parsePuzzle(argument, false, &reason);
        if (!start.givens)
            start.error = u"the argument names no file and is no puzzle: " + reason;
    } else {
        const String source = u"'" + shownInMessage(argument) + u"'";
        if (missing != 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            start.error = u"cannot read " + source + u": " +
                          (missing != 0 ? FileSource::systemMessage(missing) : u"a folder");
            return start;
        }
        HANDLE file = CreateFileW(win32::wide(argument), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            start.error =
                u"cannot read " + source + u": " + FileSource::systemMessage(GetLastError());
            return start;
        }
        FileSource input(file);
        start.givens = firstPuzzle(input, source, &start.error, &start.notes);
    }
    if (start.givens) {
        for (const String &contradiction : board::contradictions(*start.givens))
            start.notes.push_back(contradiction);
    }
    return start;
}

} // namespace commandline
