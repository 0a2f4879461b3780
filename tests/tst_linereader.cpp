// The line reader on devices that give their input in pieces, with pauses:
// a process's output and a socket. A read that gives nothing is not their
// end; their end is where they say their input has finished. And the reader on
// a byte source of its own terms, as any platform gives one, step by step.

#include "board/linereader.h"
#include "startup/devicesource.h"
#include "testmain.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstring>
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

// A byte source that plays a script: each step a piece of bytes (given in
// reads of at most the size asked), "~" nothing come yet (waited through by
// a wait, not by a read), "|" the end, "!" a failure, "?" nothing come yet
// and a source that cannot wait.
class ScriptedSource : public ByteSource
{
public:
    explicit ScriptedSource(QList<QByteArray> steps) : m_steps(std::move(steps)) {}

    std::ptrdiff_t read(char *data, std::size_t size) override
    {
        if (m_steps.isEmpty() || m_steps.first() == "|" || m_steps.first() == "~" ||
            m_steps.first() == "?")
            return 0;
        if (m_steps.first() == "!")
            return -1;
        QByteArray &piece = m_steps.first();
        const qsizetype given = std::min(piece.size(), qsizetype(size));
        std::memcpy(data, piece.constData(), size_t(given));
        piece.remove(0, given);
        if (piece.isEmpty())
            m_steps.removeFirst();
        return given;
    }
    bool moreMayCome() const override { return !m_steps.isEmpty() && m_steps.first() != "|"; }
    bool waitForMore(int msecs) override
    {
        const bool nothing =
            !m_steps.isEmpty() && (m_steps.first() == "~" || m_steps.first() == "?");
        if (!nothing)
            return true;
        if (msecs == 0 || m_steps.first() == "?")
            return false;
        m_steps.removeFirst();
        return true;
    }
    String errorString() const override { return u"the script says so"; }

private:
    QList<QByteArray> m_steps;
};

} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAProcessToItsEnd();
    void readsASocketToItsEnd();
    void readsASourceStepByStep_data();
    void readsASourceStepByStep();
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

void TestLineReader::readsASourceStepByStep_data()
{
    // The steps of the source, and what the reader gives, asked without
    // waiting and, after "not yet", waiting (through every pause to the next
    // line): each line, "not yet", "too long:" and what is kept of the line,
    // "failed", "end". Lines of at most 4 bytes.
    QTest::addColumn<QList<QByteArray>>("steps");
    QTest::addColumn<QStringList>("given");
    // clang-format off
    QTest::newRow("lines, a pause, the end")  << QList<QByteArray>{"ab\ncd", "~", "\n", "|"} << QStringList{"ab", "not yet", "cd", "end"};
    QTest::newRow("the last line unended")    << QList<QByteArray>{"ab\nc", "|"} << QStringList{"ab", "c", "end"};
    QTest::newRow("nothing at all")           << QList<QByteArray>{"|"} << QStringList{"end"};
    QTest::newRow("a line in pieces")         << QList<QByteArray>{"a", "~", "b", "~", "c\n", "|"} << QStringList{"not yet", "abc", "end"};
    QTest::newRow("too long, told at once")   << QList<QByteArray>{"abcde", "~", "fg\nxy\n", "|"} << QStringList{"too long: abcd", "not yet", "xy", "end"};
    QTest::newRow("too long to its end")      << QList<QByteArray>{"abcdefgh", "|"} << QStringList{"too long: abcd", "end"};
    QTest::newRow("four bytes are a line")    << QList<QByteArray>{"abcd\n", "|"} << QStringList{"abcd", "end"};
    QTest::newRow("a failure after a line")   << QList<QByteArray>{"ab\ncd", "!"} << QStringList{"ab", "failed"};
    QTest::newRow("a source that cannot wait") << QList<QByteArray>{"ab\ncd", "?"} << QStringList{"ab", "not yet", "cd", "end"};
    // clang-format on
}

void TestLineReader::readsASourceStepByStep()
{
    QFETCH(QList<QByteArray>, steps);
    QFETCH(QStringList, given);
    ScriptedSource source(steps);
    LineReader reader(source, 4);
    QStringList got;
    std::string line;
    bool wait = false;
    while (got.size() < given.size() + 2) {
        const LineReader::Result result = reader.next(&line, wait);
        wait = result == LineReader::Result::NotYet;
        switch (result) {
        case LineReader::Result::Line:
            got << QString::fromStdString(line);
            continue;
        case LineReader::Result::TooLong:
            got << QStringLiteral("too long: ") + QString::fromStdString(line);
            continue;
        case LineReader::Result::NotYet:
            got << QStringLiteral("not yet");
            continue;
        case LineReader::Result::Failed:
            got << QStringLiteral("failed");
            break;
        case LineReader::Result::End:
            got << QStringLiteral("end");
            break;
        }
        break;
    }
    QCOMPARE(got, given);
    if (given.constLast() == u"failed")
        QCOMPARE(reader.errorString(), u"the script says so");
}

VAKKENWERK_TEST_MAIN(TestLineReader)
#include "tst_linereader.moc"
