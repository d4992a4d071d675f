// Remote-input lines per second through the router into the input process (a stand-in that records
// each line it reads, flushed line by line), against the bare limit: the same lines written straight
// to a QProcess running the same stand-in. Medians over interleaved rounds; the input processes are
// started before the first round and stay up, as in use.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoro/QCoroTask>

#include "bench_stats.h"
#include "bench_wait.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/recording_input_injector.h"
#include "platform/fake/recording_key_simulator.h"
#include "remote/input_process.h"
#include "remote/remote_input_router.h"
#include "remote/trackpad_handler.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

constexpr int kMessages = 20000;

// Absolute moves, clicks, wheel turns and typed text, the input process's four kinds in turn.
std::vector<net::RemoteInput> inputMessages() {
    std::vector<net::RemoteInput> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        net::RemoteInput input;
        switch (i % 4) {
            case 0:
                input.type = u"remoteMove"_s;
                input.x = (i % 997) / 997.0;
                input.y = (i % 541) / 541.0;
                break;
            case 1:
                input.type = u"remoteClick"_s;
                input.button = i % 2;
                input.x = (i % 89) / 89.0;
                break;
            case 2:
                input.type = u"remoteScroll"_s;
                input.dy = (i % 7) - 3.5;
                break;
            default:
                input.type = u"remoteText"_s;
                input.text = u"hello wörld %1"_s.arg(i);
                break;
        }
        messages.push_back(input);
    }
    return messages;
}

qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();  // a fresh QFileInfo: no cached size
}

// Runs `send` and waits until the stand-in has recorded `bytes` more; lines per second.
template <typename Send>
double measure(const QString& path, qint64 bytes, Send send) {
    const qint64 target = fileSize(path) + bytes;
    QElapsedTimer timer;
    timer.start();
    send();
    if (!waitUntil([&] { return fileSize(path) >= target; }, 60000)) qFatal("lines lost");
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    if (fileSize(path) != target) qFatal("unexpected lines");
    return kMessages / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString standIn = QStringLiteral(INPUT_STAND_IN);
    QTemporaryDir dir;
    const QString oursPath = dir.filePath(u"ours.txt"_s);
    const QString barePath = dir.filePath(u"bare.txt"_s);
    const std::vector<net::RemoteInput> messages = inputMessages();

    // Ours: the router with the real input process; the direct path is never taken here.
    platform::RecordingInputInjector injector;
    platform::RecordingKeySimulator keys;
    platform::FakeProcessRunner processes;
    remote::TrackpadHandler trackpad(injector, keys, processes);
    remote::InputProcess inputProcess(remote::ProcessCommand{standIn, {oursPath}});
    remote::RemoteInputRouter router(trackpad, inputProcess);
    if (!QCoro::waitFor(inputProcess.ensureRunning())) qFatal("the stand-in did not start");

    // The first round of ours, untimed, gives the exact lines the bare path writes.
    for (const net::RemoteInput& message : messages) router.handleRemoteInput(message);
    QList<QByteArray> lines;
    waitUntil(
        [&] {
            QFile file(oursPath);
            if (!file.open(QIODevice::ReadOnly)) return false;
            lines = file.readAll().split('\n');
            lines.removeLast();  // after the last line feed
            return lines.size() >= kMessages;
        },
        60000);
    if (lines.size() != kMessages) qFatal("the warm-up round lost lines");
    qint64 roundBytes = 0;
    for (QByteArray& line : lines) {
        line += '\n';
        roundBytes += line.size();
    }

    // Bare: the same stand-in, written to directly.
    QProcess bare;
    bare.setProgram(standIn);
    bare.setArguments({barePath});
    bare.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bare.setStandardOutputFile(QProcess::nullDevice());
    bare.start();
    if (!bare.waitForStarted(10000)) qFatal("the bare stand-in did not start");

    std::vector<double> ours, bareRates;
    for (int round = 0; round < rounds; ++round) {
        bareRates.push_back(measure(barePath, roundBytes, [&] {
            for (const QByteArray& line : lines) bare.write(line);
        }));
        ours.push_back(measure(oursPath, roundBytes, [&] {
            for (const net::RemoteInput& message : messages) router.handleRemoteInput(message);
        }));
    }
    bare.closeWriteChannel();
    bare.waitForFinished(10000);

    std::printf("%d lines per round, %d rounds (medians)\n\n", kMessages, rounds);
    std::printf("%-60s %12s %8s\n", "path", "lines/s", "ratio");
    std::printf("%-60s %12.0f %8s\n", "bare: lines written straight to the stand-in's QProcess",
                median(bareRates), "1.00");
    std::printf("%-60s %12.0f %8.2f\n", "router -> input process -> stand-in", median(ours),
                median(ours) / median(bareRates));
    return 0;
}
