#pragma once

// The program's start-up, after the QApplication exists: initialises the
// application object and sets its title "vakkenwerk", its version and the
// desktop entry it belongs to. Shared by main() and the program's tools, so
// that they all start the way the program does.
void startApplication();
