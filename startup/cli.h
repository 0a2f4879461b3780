#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

// What the program's command line and the batch companion's have in common:
// the exit statuses they share, the standard streams they may be started
// without, the --version line, the answers on standard output and the reading
// of their options.
namespace cli {

// Exit statuses both programs give. Status 1 means something of each program's
// own (see its manual page).
constexpr int success = 0;
constexpr int badUsage = 2; // an unknown option, a wrong argument
constexpr int ioFailed = 3; // standard output not written, or standard input not read

// The standard streams the program was started without (`<&-`, `>&-`, `2>&-`).
struct ClosedStreams
{
    bool input = false;
    bool output = false;
};

// Call first thing in main(), before anything of Qt's runs. Finds which of
// standard input, output and error are closed, and holds each closed one open
// on /dev/null, read-only: no file that the program (or Qt: its event
// notifier, the X connection) opens later takes its number and is read or
// written in its place, and writing to it fails. A write into a pipe whose
// reader has gone (`| head`) fails too (EPIPE), rather than ending the program
// by SIGPIPE.
ClosedStreams guardStandardStreams();

// The name the program was started under (the file name of argv[0]), for its
// messages; `fallback` where there is none.
QString programName(const QString &argv0, const char *fallback);

// "NAME PRODUCT-VERSION (file version FILE-VERSION)" and a line break.
QString versionLine(const QString &program);

// "PROGRAM: TEXT" and a line break, in UTF-8: the one form of every message
// the programs give a person, on standard error or any other device.
QByteArray messageLine(const QString &program, const QString &text);

// Says `text` on standard error as one line: "PROGRAM: TEXT".
void complain(const QString &program, const QString &text);

// How a program's messages end. Both begin in lower case, as a message after
// "PROGRAM: " does, and Qt's command-line parser's are put in the same form:
// "unknown option 'j' (try --help)".
enum class Style
{
    Plain,    // no full stop: "vakkenwerk-batch: unknown option 'j' (try --help)"
    Sentences // one sentence each: "vakkenwerk: unknown option 'j' (try --help)."
};
inline QString ending(Style style)
{
    return style == Style::Sentences ? QStringLiteral(".") : QString();
}

// A message of Qt's ("Unknown option 'j'.", "Missing value after '--jobs'.")
// in the form of ours, without the ending: "unknown option 'j'".
QString inOurStyle(QString text);

// Writes `text` (--help, --version) to standard output; the exit status that
// follows: success, or ioFailed with the reason on standard error.
int answer(const QString &program, const QString &text, const ClosedStreams &closed,
           Style style = Style::Plain);

// Adds -h/--help and -v/--version to `parser`, where --help lists them.
void addStandardOptions(QCommandLineParser &parser);

// Parses `arguments` (argv[0] first) with `parser`, which holds the program's
// own options and the standard ones. Returns the exit status where the
// program ends here: --help or --version answered (see answer), or a wrong
// option refused with one line on standard error (badUsage); nothing where
// the program goes on.
std::optional<int> parse(QCommandLineParser &parser, const QStringList &arguments,
                         const QString &program, const ClosedStreams &closed,
                         Style style = Style::Plain);

// Says that a closed standard stream cannot be used; gives ioFailed.
int closedStreamFailure(const QString &program, const char *what, const char *stream,
                        Style style = Style::Plain);

} // namespace cli
