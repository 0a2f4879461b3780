// vakkenwerk-screenshots: PNG pictures of the real window, headless.
//
//   vakkenwerk-screenshots DIRECTORY
//
// Writes, for the window at start and after solving a puzzle, three pictures:
// scrolled to the top left (start.png, solved.png), to the bottom right where
// the candidate grid ends (start-candidates.png, ...), and to the bottom left
// where the done flags are (start-flags.png, ...); and running.png, the window
// while the solve run has its inputs locked.

#include "app/cli.h"
#include "board/boardio.h"
#include "tools/headless.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

namespace {

bool save(Thoofdblad &window, const QDir &directory, const QString &name, bool right, bool down)
{
    window.horizontalScrollBar()->setValue(right ? window.horizontalScrollBar()->maximum() : 0);
    window.verticalScrollBar()->setValue(down ? window.verticalScrollBar()->maximum() : 0);
    QApplication::processEvents();
    const QString path = directory.filePath(name);
    const bool saved = window.grab().save(path, "PNG");
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "cannot write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    const cli::ClosedStreams closed = cli::guardStandardStreams();
    HeadlessApplication qtApplication(argc, argv);
    const QString program =
        cli::programName(QCoreApplication::arguments().value(0), "vakkenwerk-screenshots");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes PNG pictures of the vakkenwerk window into DIRECTORY."));
    cli::addStandardOptions(parser);
    parser.addPositionalArgument(QStringLiteral("DIRECTORY"),
                                 QStringLiteral("Where the pictures go; made if need be."));
    if (const auto status = cli::parse(parser, QCoreApplication::arguments(), program, closed))
        return *status;
    if (parser.positionalArguments().size() != 1) {
        cli::complain(program, QStringLiteral("one DIRECTORY wanted (try --help)"));
        return cli::badUsage;
    }
    const QDir directory(parser.positionalArguments().constFirst());
    QDir().mkpath(directory.path());

    Thoofdblad window;
    window.show();
    QApplication::processEvents();
    const auto saveAll = [&](const QString &stem) {
        bool ok = save(window, directory, stem + QStringLiteral(".png"), false, false);
        ok = save(window, directory, stem + QStringLiteral("-candidates.png"), true, true) && ok;
        ok = save(window, directory, stem + QStringLiteral("-flags.png"), false, true) && ok;
        return ok;
    };
    bool ok = saveAll(QStringLiteral("start"));

    // The worked example: the singles fill every cell within three passes.
    QString error;
    board::enterPuzzle(
        window, *board::parsePuzzle(QStringLiteral(VAKKENWERK_EXAMPLE_PUZZLE), false, &error));
    // running.png: the window at the run's first message point, inputs locked.
    QTimer::singleShot(0, &window, [&] {
        ok = window.grab().save(directory.filePath(QStringLiteral("running.png")), "PNG") && ok;
    });
    window.startknop->click();
    ok = saveAll(QStringLiteral("solved")) && ok;
    return ok ? 0 : 1;
}
