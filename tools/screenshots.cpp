// vakkenwerk-screenshots: PNG pictures of the real window.
//
//   vakkenwerk-screenshots DIRECTORY
//
// Writes, for the window at start and after solving a puzzle, four pictures:
// scrolled to the top left (start.png, solved.png), to the top right where the
// candidate grid begins (start-candidates.png, ...), to the bottom left where
// the done flags are (start-flags.png, ...) and to the bottom right corner
// where the candidate grid ends (start-corner.png, ...); and running.png, the
// window while the solve run has its inputs locked. The run is made scrolled to
// the corner.
//
// Headless (Qt's offscreen platform) unless QT_QPA_PLATFORM says otherwise. On
// X11 each picture but running.png is what the X server shows of the window,
// as the window repainted itself after scrolling; elsewhere, and for
// running.png, the window is drawn afresh into the picture.

#include "board/boardio.h"
#include "platform/qt/peers.h"
#include "platform/qt/qtypes.h"
#include "startup/cli.h"
#include "tools/headless.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <iterator>

namespace {

bool save(Thoofdblad &window, const QDir &directory, const QString &name, bool right, bool down)
{
    qtOf(window).horizontalScrollBar()->setValue(
        right ? qtOf(window).horizontalScrollBar()->maximum() : 0);
    qtOf(window).verticalScrollBar()->setValue(down ? qtOf(window).verticalScrollBar()->maximum()
                                                    : 0);
    QApplication::processEvents();
    const QPixmap picture = QGuiApplication::platformName() == QLatin1String("xcb")
                                ? qtOf(window).screen()->grabWindow(qtOf(window).winId())
                                : qtOf(window).grab();
    const QString path = directory.filePath(name);
    const bool saved = picture.save(path, "PNG");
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
    qtOf(window).show();
    while (!qtOf(window).windowHandle() || !qtOf(window).windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    struct View
    {
        const char *suffix;
        bool right;
        bool down;
    };
    const View views[] = {{".png", false, false},
                          {"-candidates.png", true, false},
                          {"-flags.png", false, true},
                          {"-corner.png", true, true}};
    const auto saveView = [&](const QString &stem, const View &view) {
        return save(window, directory, stem + QLatin1String(view.suffix), view.right, view.down);
    };
    bool ok = true;
    for (const View &view : views)
        ok = saveView(QStringLiteral("start"), view) && ok;

    // The worked example: the singles fill every cell within three passes.
    String error;
    board::enterPuzzle(window, *board::parsePuzzle(u"" VAKKENWERK_EXAMPLE_PUZZLE, false, &error));
    // running.png: the window at the run's first message point, inputs locked.
    QTimer::singleShot(0, &qtOf(window), [&] {
        ok = qtOf(window).grab().save(directory.filePath(QStringLiteral("running.png")), "PNG") &&
             ok;
    });
    // The run happens scrolled to the corner, and the corner is taken first
    // after it: as the candidates in view repainted themselves during the run.
    qtOf(window.startknop)->click();
    for (auto view = std::rbegin(views); view != std::rend(views); ++view)
        ok = saveView(QStringLiteral("solved"), *view) && ok;
    return ok ? 0 : 1;
}
