#pragma once

#include "startup/messages.h"
#include "startup/startup.h"

#include <QApplication>

// The application of the program's tools: started as the program starts, and
// headless (Qt's offscreen platform) unless QT_QPA_PLATFORM says otherwise.
class HeadlessApplication : public QApplication
{
public:
    HeadlessApplication(int &argc, char **argv) : QApplication(offscreenByDefault(argc), argv)
    {
        startApplication();
    }

private:
    static int &offscreenByDefault(int &argc)
    {
        messages::install();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
