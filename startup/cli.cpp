#include "startup/cli.h"

#include "platform/qt/characters.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cli {

ClosedStreams guardStandardStreams()
{
    std::signal(SIGPIPE, SIG_IGN);
    ClosedStreams closed;
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: `fd` itself, as the lower ones are open.
        const int held = open("/dev/null", O_RDONLY);
        if (held != -1 && held != fd) {
            dup2(held, fd);
            close(held);
        }
        closed.input |= fd == STDIN_FILENO;
        closed.output |= fd == STDOUT_FILENO;
    }
    return closed;
}

QString programName(const QString &argv0, const char *fallback)
{
    const QString name = QFileInfo(argv0).fileName();
    return name.isEmpty() ? QString::fromLocal8Bit(fallback) : name;
}

QString versionLine(const QString &program)
{
    return QStringLiteral("%1 %2 (file version %3)\n")
        .arg(program, QStringLiteral(VAKKENWERK_PRODUCT_VERSION),
             QStringLiteral(VAKKENWERK_FILE_VERSION));
}

QByteArray messageLine(const QString &program, const QString &text)
{
    return (program + QStringLiteral(": ") + text + u'\n').toUtf8();
}

void complain(const QString &program, const QString &text)
{
    std::fputs(messageLine(program, text).constData(), stderr);
    std::fflush(stderr);
}

int closedStreamFailure(const QString &program, const char *what, const char *stream, Style style)
{
    complain(program,
             QStringLiteral("%1: %2 is closed").arg(QLatin1String(what), QLatin1String(stream)) +
                 ending(style));
    return ioFailed;
}

int answer(const QString &program, const QString &text, const ClosedStreams &closed, Style style)
{
    constexpr const char *what = "cannot write standard output";
    if (closed.output)
        return closedStreamFailure(program, what, "standard output", style);
    // A text longer than stdout's buffer is written in part by fputs, which
    // then says that it failed; the flush after finds nothing left to write.
    if (std::fputs(text.toLocal8Bit().constData(), stdout) >= 0 && std::fflush(stdout) == 0)
        return success;
    complain(program, QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                   QString::fromLocal8Bit(std::strerror(errno))) +
                          ending(style));
    return ioFailed;
}

QString inOurStyle(QString text)
{
    if (text.endsWith(u'.'))
        text.chop(1);
    // "Unknown option 'j'", "Missing value after '--jobs'": a capital that
    // only begins the sentence.
    if (text.size() > 1 && text[0].isUpper() && !text[1].isUpper())
        text[0] = text[0].toLower();
    return text;
}

void addStandardOptions(QCommandLineParser &parser)
{
    // Not Qt's own help option: that also offers --help-all, which parse()
    // leaves unanswered (the program would go on), for Qt's options.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows this help.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QStringLiteral("Shows the program's name and version.")));
}

std::optional<int> parse(QCommandLineParser &parser, const QStringList &arguments,
                         const QString &program, const ClosedStreams &closed, Style style)
{
    if (!parser.parse(arguments)) {
        complain(program, shownInMessage(inOurStyle(parser.errorText())) +
                              QStringLiteral(" (try --help)") + ending(style));
        return badUsage;
    }
    if (parser.isSet(QStringLiteral("help")))
        return answer(program, parser.helpText(), closed, style);
    if (parser.isSet(QStringLiteral("version")))
        return answer(program, versionLine(program), closed, style);
    return std::nullopt;
}

} // namespace cli
