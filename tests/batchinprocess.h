#pragma once

// The batch companion run in the test's own process, on in-memory streams.

#include "standardstreams.h"
#include "tools/batch.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

namespace {

// Runs the batch companion's library in this process with `arguments` on
// `input`, its output going to `output` (an in-memory buffer when null), its
// workers (--jobs) the real program handed `chunk` puzzles at a time (0: as
// the program does); returns the exit status and puts its standard output and
// error in *out and *err. The command line is read as the program reads it,
// its answers and complaints written to the standard streams (here taken
// from the test for the time), as if the program had been started with
// `closed` closed. `adjust`, where given, changes the options read and the
// streams before the run.
[[maybe_unused]] int
runInProcess(const QStringList &arguments, const QByteArray &input, QString *out, QString *err,
             QIODevice *output = nullptr, int chunk = 0, const cli::ClosedStreams &closed = {},
             const std::function<void(batch::Options &, batch::Streams &)> &adjust = {})
{
    QByteArray in = input;
    QBuffer inBuffer(&in);
    inBuffer.open(QIODevice::ReadOnly);
    QBuffer outBuffer;
    outBuffer.open(QIODevice::WriteOnly);
    QBuffer errBuffer;
    errBuffer.open(QIODevice::WriteOnly);
    batch::Streams streams;
    streams.in = &inBuffer;
    streams.out = output ? output : &outBuffer;
    streams.err = &errBuffer;
    streams.workerProgram = QStringLiteral(VAKKENWERK_BATCH);
    StandardStreamsTaken standard;
    auto options =
        batch::readCommandLine(QStringList{QStringLiteral("vakkenwerk-batch")} + arguments, closed);
    const QByteArray answered = standard.output();
    const QByteArray complained = standard.error();
    *out = QString::fromUtf8(answered);
    *err = QString::fromUtf8(complained);
    if (const int *status = std::get_if<int>(&options))
        return *status;
    if (chunk > 0)
        std::get<batch::Options>(options).chunk = chunk;
    if (adjust)
        adjust(std::get<batch::Options>(options), streams);
    batch::Tally tally = batch::run(std::get<batch::Options>(options), streams);
    const int status = batch::summarise(tally, &errBuffer);
    *out = QString::fromUtf8(answered + outBuffer.data());
    *err = QString::fromUtf8(complained + errBuffer.data());
    return status;
}

} // namespace
