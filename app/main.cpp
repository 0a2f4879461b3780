#include "app/startup.h"
#include "window/puzzle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    choosePlatform(argc, argv);
    QApplication qtApplication(argc, argv);
    startApplication();

    Thoofdblad hoofdblad;
    hoofdblad.show();
    return QApplication::exec();
}
