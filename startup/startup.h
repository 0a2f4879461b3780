#pragma once

#include <QString>

// The program's start-up, after the QApplication exists: initialises the
// application object and sets its title "vakkenwerk", its version and the
// desktop entry it belongs to. Shared by main() and the program's tools, so
// that they all start the way the program does.
void startApplication();

// The windowing platform the program opens its window on, chosen before the
// QApplication exists: where the desktop offers both Wayland and X11 (through
// XWayland) and neither the environment (QT_QPA_PLATFORM) nor the command line
// (`platform`, -platform's value as the command line read it; null when not
// given) names one, X11, which honours the window's place and the buttons of
// its title bar; Wayland when X11 cannot be opened.
void choosePlatform(const QString &platform);
