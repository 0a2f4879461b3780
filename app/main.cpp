#include "app/commandline.h"
#include "app/messages.h"
#include "app/startup.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

int main(int argc, char *argv[])
{
    messages::install();
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                     : QStringLiteral("vakkenwerk");
    const auto start = commandline::read(argc, argv);
    if (const int *status = std::get_if<int>(&start))
        return *status;

    choosePlatform(argc, argv);
    std::unique_ptr<QApplication> qtApplication;
    {
        const messages::OpeningDisplay opening(program,
                                               std::get<commandline::Start>(start).display);
        qtApplication = std::make_unique<QApplication>(argc, argv);
    }
    startApplication();

    Thoofdblad hoofdblad;
    commandline::open(hoofdblad, std::get<commandline::Start>(start));
    return QApplication::exec();
}
