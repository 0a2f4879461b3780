// The program as it starts (the same start-up, window and message loop), with
// standard input and output as a window for the on-screen scenario: it reads
// one request a line and answers on one line.
//
//   state           cells ("." empty), scroll x, scroll y, focused control (or
//                   "-" where none is: the window itself may have the focus),
//                   runs made so far, whether the inputs are enabled
//   enter PUZZLE    resets the board and puts an 81-character puzzle in
//   centre NAME     the centre of control NAME, in the window's coordinates
//                   with the view scrolled to the top left
//
// Everything else reaches the window the way a person's input does: through
// the X server.

#include "board/boardio.h"
#include "platform/qt/application.h"
#include "platform/qt/peers.h"
#include "platform/qt/qtypes.h"
#include "startup/startup.h"
#include "window/puzzle.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication qtApplication(argc, argv);
    startApplication();

    Thoofdblad hoofdblad;
    int runs = 0;
    QObject::connect(qtOf(hoofdblad.startknop), &QPushButton::clicked, [&runs] { ++runs; });

    QTextStream out(stdout);
    QSocketNotifier requests(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&requests, &QSocketNotifier::activated, [&] {
        char line[256];
        const ssize_t size = read(STDIN_FILENO, line, sizeof line - 1);
        if (size <= 0) {
            requests.setEnabled(false);
            return;
        }
        line[size] = '\0';
        const QStringList words = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        const QString request = words.value(0).trimmed();
        if (request == QStringLiteral("state")) {
            const QWidget *focused = QApplication::focusWidget();
            if (focused == &qtOf(hoofdblad))
                focused = nullptr;
            out << board::cellsText(hoofdblad) << ' '
                << qtOf(hoofdblad).horizontalScrollBar()->value() << ' '
                << qtOf(hoofdblad).verticalScrollBar()->value() << ' '
                << (focused ? focused->objectName() : QStringLiteral("-")) << ' ' << runs << ' '
                << (board::inputsEnabled(hoofdblad) ? "enabled" : "disabled") << Qt::endl;
        } else if (request == QStringLiteral("enter")) {
            String error;
            const auto cells =
                board::parsePuzzle(stringView(words.value(1).trimmed()), false, &error);
            if (cells)
                board::enterPuzzle(hoofdblad, *cells);
            out << (cells ? QStringLiteral("ok") : qString(error)) << Qt::endl;
        } else if (request == QStringLiteral("centre")) {
            const auto *control =
                qobject_cast<QWidget *>(qtFind(hoofdblad, fromQString(words.value(1).trimmed())));
            if (control) {
                const QPoint centre =
                    QRect(control->mapTo(qtOf(hoofdblad).widget(), QPoint(0, 0)), control->size())
                        .center();
                out << centre.x() << ' ' << centre.y() << Qt::endl;
            } else {
                out << "no such control" << Qt::endl;
            }
        } else {
            out << "unknown request" << Qt::endl;
        }
    });

    qtOf(hoofdblad).show();
    return QApplication::exec();
}
