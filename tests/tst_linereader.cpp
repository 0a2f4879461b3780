// The line reader on devices that give their input in pieces, with pauses:
// a process's output and a socket. A read that gives nothing is not their
// end; their end is where they say their input has finished.

#include "board/linereader.h"
#include "startup/devicesource.h"
#include "testmain.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The pieces every source gives, 150 ms apart, and the lines they make.
const QList<QByteArray> pieces = {"ab\n", "cd", "\nef\n\ngh"};
const QStringList expectedLines = {"ab", "cd", "ef", "", "gh"};
constexpr int pauseMilliseconds = 150;

// Reads `device` to its end as a program reads its input: without waiting
// while a line has come, waiting when none has. Gives the lines, and how
// often it was told that nothing had come yet.
QStringList readAll(QIODevice *device, int *notYet)
{
    DeviceSource source(device);
    LineReader reader(source);
    QStringList lines;
    std::string line;
    for (;;) {
        LineReader::Result result = reader.next(&line, false);
        if (result == LineReader::Result::NotYet) {
            ++*notYet;
            result = reader.next(&line, true);
        }
        if (result == LineReader::Result::End)
            break;
        if (result != LineReader::Result::Line) {
            lines << QStringLiteral("(result %1)").arg(int(result));
            break;
        }
        lines << QString::fromStdString(line);
    }
    return lines;
}

} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAProcessToItsEnd();
    void readsASocketToItsEnd();
};

// A process that writes its lines with pauses between them: every line, not
// only what had come at the first read.
void TestLineReader::readsAProcessToItsEnd()
{
    QString script;
    for (const QByteArray &piece : pieces) {
        QString escaped = QString::fromLatin1(piece);
        escaped.replace(u'\n', QStringLiteral("\\n"));
        script +=
            QStringLiteral("printf '%1'; sleep %2; ").arg(escaped).arg(pauseMilliseconds / 1000.0);
    }
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(process.waitForStarted());
    int notYet = 0;
    QCOMPARE(readAll(&process, &notYet), expectedLines);
    QVERIFY(notYet > 0);       // it did not wait while it had a line to give
    process.waitForFinished(); // at once: its output has ended
    QCOMPARE(process.state(), QProcess::NotRunning);
}

// One end of a socket pair, written by another thread with pauses and then
// closed.
void TestLineReader::readsASocketToItsEnd()
{
    int ends[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    QLocalSocket socket;
    QVERIFY(socket.setSocketDescriptor(ends[0]));
    std::thread writer([end = ends[1]] {
        for (const QByteArray &piece : pieces) {
            if (::write(end, piece.constData(), size_t(piece.size())) != piece.size())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
        }
        ::close(end);
    });
    int notYet = 0;
    const QStringList lines = readAll(&socket, &notYet);
    writer.join();
    QCOMPARE(lines, expectedLines);
    QVERIFY(notYet > 0);
}

VAKKENWERK_TEST_MAIN(TestLineReader)
#include "tst_linereader.moc"
