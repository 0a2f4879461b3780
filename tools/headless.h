#pragma once

#include "startup/messages.h"
#include "startup/startup.h"

#include <QApplication>
#include <QCoreApplication>

// The application of the program's tools that show the window of Qt's widgets
// (the screenshots, the benchmarks, the batch companion's --shown): started as
// the program starts, on Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise. (The headless platform, platform/headless, needs none of it: see
// CoreApplication below.)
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

// The application of the batch companion's runs without --shown: Qt's core
// only (its event loop for the workers' processes, its streams), no display
// and no widgets; each run's window is the headless platform's
// (platform/headless), which the run makes with its application object.
class CoreApplication : public QCoreApplication
{
public:
    CoreApplication(int &argc, char **argv) : QCoreApplication(withMessages(argc), argv)
    {
        QCoreApplication::setApplicationVersion(QStringLiteral(VAKKENWERK_PRODUCT_VERSION));
        QCoreApplication::setApplicationName(QStringLiteral("vakkenwerk"));
    }

private:
    static int &withMessages(int &argc)
    {
        messages::install();
        return argc;
    }
};
