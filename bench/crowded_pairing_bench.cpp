// A phone pairing by code on the secure link while a crowd keeps every unpaired place of the host
// server taken: eight loopback addresses with four connections each (the per-address share), each one
// refilled the moment it is closed. The crowd runs in a second process (this program with "crowd").
// Each attempt is one connection of the real PhoneClient to the real MacServer, timed from the
// request to the computer's "pairResult"; the same attempts without the crowd are the bare limit.
//
//   crowded_pairing_bench [attempts]            (default 100)
//
// Printed: the share of attempts paired within 5 s, and p50/p95/max pairing time, with and without
// the crowd, and how many connections the crowd got in meanwhile.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "net/mac_server.h"
#include "net/phone_client.h"
#include "support/connection_crowd.h"

#include "bench_stats.h"
#include "bench_wait.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

const QString kCode = u"123456"_s;
constexpr qint64 kGoalMs = 5000;
constexpr int kAddresses = 8;
constexpr int kPerAddress = 4;

// The crowd's process: fills the places and keeps them filled until killed, telling how many
// connections it got in so far.
int runCrowd(quint16 port) {
    ConnectionCrowd crowd(port, kAddresses, kPerAddress);
    crowd.start();
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("upgrades %d open %d\n", crowd.upgrades(), crowd.open());
        std::fflush(stdout);
    });
    report.start(200);
    return QCoreApplication::exec();
}

struct Attempts {
    std::vector<qint64> us;  // one per attempt; a failed one counts as never
    int paired = 0;
    int withinGoal = 0;
};

Attempts pairRepeatedly(PhoneClient& phone, const secure::IdentityKey& identity, quint16 port, int attempts) {
    Attempts result;
    QElapsedTimer timer;
    for (int i = 0; i < attempts; ++i) {
        timer.start();
        const PairOutcome outcome = QCoro::waitFor(
            phone.connectAndPairSecurely(identity, kCode, std::nullopt, QCborMap(), u"127.0.0.1"_s, port));
        const qint64 us = timer.nsecsElapsed() / 1000;
        result.us.push_back(outcome.ok ? us : std::numeric_limits<qint64>::max());
        if (outcome.ok) ++result.paired;
        if (outcome.ok && us <= kGoalMs * 1000) ++result.withinGoal;
        QCoro::waitFor(phone.disconnect());
    }
    return result;
}

void print(const char* name, const Attempts& a, const Attempts& bare) {
    const auto text = [](qint64 us) {
        char buffer[32];
        if (us == std::numeric_limits<qint64>::max()) return std::string("never");
        std::snprintf(buffer, sizeof buffer, "%.2f", double(us) / 1000.0);
        return std::string(buffer);
    };
    const qint64 p50 = percentile(a.us, 0.50);
    std::printf("%-22s %5d/%-5zu %8s %8s %8s %9.2fx\n", name, a.withinGoal, a.us.size(), text(p50).c_str(),
                text(percentile(a.us, 0.95)).c_str(),
                text(*std::max_element(a.us.begin(), a.us.end())).c_str(),
                double(p50) / double(std::max<qint64>(percentile(bare.us, 0.50), 1)));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "crowd") == 0) return runCrowd(quint16(atoi(argv[2])));
    const int attempts = argc > 1 ? std::max(1, atoi(argv[1])) : 100;

    MacServer::Callbacks callbacks;
    callbacks.pairingCode = [](const QHostAddress&) { return std::variant<QString, secure::Refusal>(kCode); };
    callbacks.onSecurePair = [](const QByteArray&, const QString&, const QJsonObject&, const QHostAddress&) {
        return MacServer::PairOutcome{true, std::nullopt, u"phone"_s};
    };
    MacServer server(std::nullopt, u"Bench PC"_s, callbacks);
    server.setIdentity(secure::IdentityKey::generate());
    const std::optional<quint16> port = server.start({0}, QHostAddress::LocalHost);
    if (!port) qFatal("server could not listen");
    PhoneClient phone({});
    const secure::IdentityKey identity = secure::IdentityKey::generate();

    const Attempts bare = pairRepeatedly(phone, identity, *port, attempts);

    QProcess crowd;
    crowd.start(QCoreApplication::applicationFilePath(), {u"crowd"_s, QString::number(*port)});
    if (!crowd.waitForStarted()) qFatal("crowd did not start");
    const int places = MacServer::Limits().unpairedConnections;
    if (!waitUntil([&] { return server.connectionCount() >= places; }, 20000))
        qFatal("the crowd never filled the places");
    // The crowd's own count of the connections it got in, before and after the crowded attempts.
    const auto lastReport = [&] {
        crowd.waitForReadyRead(1000);
        const QList<QByteArray> lines = crowd.readAllStandardOutput().trimmed().split('\n');
        return lines.last();
    };
    const QByteArray before = lastReport();
    const Attempts crowded = pairRepeatedly(phone, identity, *port, attempts);
    const QByteArray after = lastReport();
    crowd.kill();
    crowd.waitForFinished();

    std::printf("a phone pairing by code (secure link) over loopback, %d attempts each;\n", attempts);
    std::printf("crowd: %d addresses x %d connections, refilled at once; places: %d unpaired\n\n", kAddresses,
                kPerAddress, places);
    std::printf("%-22s %11s %8s %8s %8s %10s\n", "", "within 5 s", "p50 ms", "p95 ms", "max ms", "p50/bare");
    print("bare (no crowd)", bare, bare);
    print("with the crowd", crowded, bare);
    std::printf("\nshare paired within 5 s with the crowd: %.0f%% (goal: at least 95%%)\n",
                100.0 * crowded.withinGoal / double(attempts));
    std::printf("crowd when the places were full: %s; after the attempts: %s\n", before.constData(),
                after.constData());
    return 0;
}
