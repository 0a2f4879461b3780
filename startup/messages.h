#pragma once

#include <QByteArray>
#include <QString>

// Qt's messages as the programs pass them on to the user.
//
// - The warning that XDG_RUNTIME_DIR is not set (as for root on a console) is
//   dropped: no program here uses that directory, and the user can do nothing
//   about it. Every other message goes to Qt's own handler unchanged.
// - While the window system is being opened (the QApplication being made),
//   Qt's messages are held back. When no platform can be
//   started, Qt would print them and a paragraph about reinstalling, and abort;
//   instead the program says in one sentence that no display could be opened
//   and exits with status 1. When the platform starts, the held messages are
//   passed on as they came.
namespace messages {

// Installs the program's message handler. Call first thing in main(), before
// anything of Qt's runs; calling it again changes nothing.
void install();

// Opening the window system: holds back Qt's messages from
// construction to destruction, and turns Qt's failure to start any platform
// into one sentence and exit status 1. Make it just before the QApplication
// and end it once that exists.
class OpeningDisplay
{
public:
    // `program`: the name the sentence begins with; `display`: the X display
    // named on the command line (-display), if one was, else null.
    OpeningDisplay(const QString &program, const QString &display);
    ~OpeningDisplay();
    OpeningDisplay(const OpeningDisplay &) = delete;
    OpeningDisplay &operator=(const OpeningDisplay &) = delete;
};

// The one sentence for a display that could not be opened, given the Qt
// platform that was tried (empty if not known), whether its plugin was found,
// and the X display (-display, else DISPLAY) and WAYLAND_DISPLAY (null when
// not given).
QString noDisplaySentence(const QString &program, const QString &platform, bool pluginFound,
                          const QByteArray &display, const QByteArray &waylandDisplay);

} // namespace messages
