#include "app/commandline.h"
#include "app/messages.h"
#include "app/startup.h"
#include "window/puzzle.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    messages::install();
    const auto start = commandline::read(argc, argv);
    if (const int *status = std::get_if<int>(&start))
        return *status;

    const auto &opened = std::get<commandline::Start>(start);

    choosePlatform(argc, argv);
    std::unique_ptr<QApplication> qtApplication;
    {
        const messages::OpeningDisplay opening(opened.program, opened.display);
        qtApplication = std::make_unique<QApplication>(argc, argv);
    }
    startApplication();

    Thoofdblad hoofdblad;
    commandline::open(hoofdblad, opened);
    return QApplication::exec();
}
