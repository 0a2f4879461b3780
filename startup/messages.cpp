#include "startup/messages.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace messages {

namespace {

struct Message
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

struct State
{
    std::mutex mutex;
    QtMessageHandler qtHandler = nullptr; // the handler installed before ours
    bool opening = false;                 // a QApplication is being made
    QString program;
    QString display;           // -display's value, or null
    std::vector<Message> held; // the messages meanwhile
};

State &state()
{
    static State instance;
    return instance;
}

void passOn(QtMessageHandler handler, const Message &message)
{
    const QMessageLogContext context(message.file.constData(), message.line,
                                     message.function.constData(), message.category.constData());
    handler(message.type, context, message.text);
}

// Qt's failure to start any platform: one sentence instead, and exit 1.
[[noreturn]] void noDisplay(const State &s)
{
    // Qt names the plugin it tried in a message of its own before giving up.
    // Leans on Qt 6.4's English wording (qguiapplication.cpp,
    // init_platform(): "Could not find the Qt platform plugin \"%1\" in \"%2\"",
    // "Could not load the Qt platform plugin ..."); where a later Qt words it
    // otherwise, the sentence loses the plugin's name, not its exit status.
    static const QRegularExpression tried(
        QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    QString platform;
    bool pluginFound = true;
    for (const Message &message : s.held) {
        const QRegularExpressionMatch match = tried.match(message.text);
        if (match.hasMatch()) {
            platform = match.captured(2);
            pluginFound = match.captured(1) == u"load";
        }
    }
    const QByteArray display = s.display.isNull() ? qgetenv("DISPLAY") : s.display.toLocal8Bit();
    const QString sentence =
        noDisplaySentence(s.program, platform, pluginFound, display, qgetenv("WAYLAND_DISPLAY"));
    std::fprintf(stderr, "%s\n", sentence.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt 6.4's wording (qstandardpaths_unix.cpp).
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    State &s = state();
    std::unique_lock lock(s.mutex);
    // What decides exit status 1: the fatal message of Qt 6.4 when no platform
    // starts ("This application failed to start because no Qt platform plugin
    // could be initialized...", qguiapplication.cpp, init_platform()). It is
    // the one fatal message while the QApplication is being made that names a
    // "platform plugin"; a later Qt that words it otherwise gets Qt's own
    // report and abort instead, as any other fatal message does.
    if (s.opening && type == QtFatalMsg && text.contains(QLatin1String("platform plugin")))
        noDisplay(s);
    if (s.opening && type != QtFatalMsg) {
        s.held.push_back(
            Message{type, context.category, context.file, context.function, context.line, text});
        return;
    }
    // Anything else fatal comes after what was held back before it.
    std::vector<Message> held;
    if (type == QtFatalMsg)
        held.swap(s.held);
    const QtMessageHandler qtHandler = s.qtHandler;
    lock.unlock();
    for (const Message &message : held)
        passOn(qtHandler, message);
    qtHandler(type, context, text);
}

} // namespace

void install()
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    if (s.qtHandler)
        return;
    s.qtHandler = qInstallMessageHandler(handle);
}

OpeningDisplay::OpeningDisplay(const QString &program, const QString &display)
{
    install();
    State &s = state();
    const std::lock_guard lock(s.mutex);
    s.opening = true;
    s.program = program;
    s.display = display;
}

OpeningDisplay::~OpeningDisplay()
{
    State &s = state();
    std::vector<Message> held;
    {
        const std::lock_guard lock(s.mutex);
        s.opening = false;
        held.swap(s.held);
    }
    for (const Message &message : held)
        passOn(s.qtHandler, message);
}

QString noDisplaySentence(const QString &program, const QString &platform, bool pluginFound,
                          const QByteArray &display, const QByteArray &waylandDisplay)
{
    const QString start = program + QStringLiteral(": no display could be opened");
    if (!platform.isEmpty() && !pluginFound)
        return start +
               QStringLiteral(": Qt's platform plugin \"%1\" is not installed.").arg(platform);
    QStringList places;
    if (!display.isNull())
        places << QStringLiteral("DISPLAY \"%1\"").arg(QString::fromLocal8Bit(display));
    if (!waylandDisplay.isNull())
        places
            << QStringLiteral("WAYLAND_DISPLAY \"%1\"").arg(QString::fromLocal8Bit(waylandDisplay));
    if (places.isEmpty())
        return start + QStringLiteral(" (DISPLAY and WAYLAND_DISPLAY are not set).");
    return start +
           QStringLiteral(": nothing answers at %1.").arg(places.join(QStringLiteral(" or ")));
}

} // namespace messages
