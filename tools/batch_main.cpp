// vakkenwerk-batch: runs puzzles from files or standard input through the real
// window, on the headless platform, and prints the state that each solve run
// leaves.
//
//   vakkenwerk-batch [--paste] [--shown] [--explain] [--grid] [--jobs N] [--from LINE] [FILE...]
//
// All of it is the library of tools/batch.h, run here on the process's own
// standard streams; the manual page (app/vakkenwerk-batch.6.in) says the rest.

#include "startup/cli.h"
#include "startup/devicesource.h"
#include "tools/batch.h"
#include "tools/headless.h"

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Whether the command line asks for the window shown (--shown, before any
// "--"): only then does the program make a QApplication, for Qt's widgets.
bool asksForTheWindowShown(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--shown") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    const cli::ClosedStreams closed = cli::guardStandardStreams();
    std::unique_ptr<QCoreApplication> application;
    if (asksForTheWindowShown(argc, argv))
        application = std::make_unique<HeadlessApplication>(argc, argv);
    else
        application = std::make_unique<CoreApplication>(argc, argv);

    FileDescriptorDevice in(STDIN_FILENO, QIODevice::ReadOnly);
    FileDescriptorDevice out(STDOUT_FILENO, QIODevice::WriteOnly);
    FileDescriptorDevice err(STDERR_FILENO, QIODevice::WriteOnly);
    batch::Streams streams;
    streams.in = &in;
    streams.out = &out;
    streams.err = &err;
    streams.terminal = ::isatty(STDIN_FILENO) == 1;
    streams.errTerminal = ::isatty(STDERR_FILENO) == 1;
    streams.workerProgram = QCoreApplication::applicationFilePath();
    return batch::main(QCoreApplication::arguments(), streams, closed);
}
