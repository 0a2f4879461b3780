#include "app/commandline.h"
#include "startup/cli.h"
#include "startup/messages.h"
#include "startup/startup.h"
#include "window/puzzle.h"

#include <QApplication>

#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    const cli::ClosedStreams closed = cli::guardStandardStreams();
    messages::install();
    const auto start = commandline::read(argc, argv, closed);
    if (const int *status = std::get_if<int>(&start))
        return *status;

    const auto &opened = std::get<commandline::Start>(start);

    // Qt is handed what the command line read, not argv: the one reading.
    choosePlatform(opened.platform);
    std::vector<QByteArray> qtWords = opened.qtArguments;
    std::vector<char *> qtArgv;
    for (QByteArray &word : qtWords)
        qtArgv.push_back(word.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtWords.size());
    std::unique_ptr<QApplication> qtApplication;
    {
        const messages::OpeningDisplay opening(opened.program, opened.display);
        qtApplication = std::make_unique<QApplication>(qtArgc, qtArgv.data());
    }
    startApplication();

    // The window lives as long as the program: closed, it ends the message loop
    // and the program, and is not taken apart control by control on the way
    // out (the application closes its native window; the process's end frees
    // the rest).
    static Thoofdblad *const hoofdblad = new Thoofdblad;
    commandline::open(*hoofdblad, opened);
    return QApplication::exec();
}
