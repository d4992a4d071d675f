// The native phone role's side of the web page benchmark: the phone's own link client (PhoneClient on
// the secure link) and trackpad gesture reader, paired with a running companion and driven line by
// line on standard input by web_page_bench.mjs, which drives the web page beside it against the same
// companion. Times are CLOCK_MONOTONIC nanoseconds, the clock the benchmark's other parts read.
//
//   pair <port> <code>            pairs by code on loopback; answers "paired" once the decks came
//   runs <tile id> <n> <pause ms> runs that tile of the synced decks n times, one after the other, a
//                                 pause after each result; answers "taps <t0> <t0> ..." (run asked)
//   drag <ms> <step ms>           one finger moving a pixel per step on the trackpad gesture reader for
//                                 that long, its messages sent on the link; answers
//                                 "drag <messages> <steps> <elapsed ns>"
//   quit
#include <QCborMap>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "bench_wait.h"
#include "net/phone_client.h"
#include "net/secure/identity_key.h"
#include "ui/phone/trackpad_gestures.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void answer(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Peer {
public:
    Peer() : m_client(callbacks()) {}

    QCoro::Task<> pair(quint16 port, QString code) {
        QCborMap device;
        device.insert(u"id"_s, u"dev-bench-native"_s);
        device.insert(u"name"_s, u"Bench phone"_s);
        device.insert(u"model"_s, u"Phone"_s);
        device.insert(u"platform"_s, u"phone"_s);
        const secure::IdentityKey identity = secure::IdentityKey::generate();
        const PairOutcome outcome = co_await m_client.connectAndPairSecurely(identity, code, std::nullopt,
                                                                             device, u"127.0.0.1"_s, port);
        if (!outcome.ok) {
            answer(u"error pairing: "_s + outcome.error.value_or(u"?"_s));
            co_return;
        }
        // Waits by timer, never by a nested event loop: this resumes inside the client's frame handler,
        // and its socket delivers no further frame until that returns.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (m_decks.isEmpty()) m_client.sendRequestSync();
        for (int waited = 0; m_decks.isEmpty() && waited < 10000; waited += 20)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        answer(m_decks.isEmpty() ? u"error: no decks"_s : u"paired"_s);
    }

    QCoro::Task<> runs(QString tileId, int n, int pauseMs) {
        const std::optional<QCborMap> tile = findTile(tileId);
        if (!tile) {
            answer(u"error: no tile "_s + tileId);
            co_return;
        }
        QString line = u"taps"_s;
        for (int i = 0; i < n; ++i) {
            const qint64 asked = monotonicNs();
            const RunOutcome outcome = co_await m_client.runTile(*tile);
            if (outcome.status != u"success"_s) {
                answer(u"error: run "_s + outcome.status + u": "_s + outcome.message);
                co_return;
            }
            line += u' ' + QString::number(asked);
            co_await QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
        }
        answer(line);
    }

    // The finger goes back and forth over the surface's middle, a pixel a step on both axes, as the
    // page's finger does.
    void drag(int ms, int stepMs) {
        TrackpadGestures gestures;
        int messages = 0;
        QObject::connect(&gestures, &TrackpadGestures::send, [&](const QVariantMap& message) {
            ++messages;
            m_client.send(QCborMap::fromVariantMap(message));
        });
        QPointF at(120, 400);
        gestures.track({{0, at}});
        int steps = 0;
        int direction = 1;
        QElapsedTimer clock;
        clock.start();
        QTimer step;
        step.setTimerType(Qt::PreciseTimer);
        step.setInterval(stepMs);
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (at.x() > 260) direction = -1;
            if (at.x() < 120) direction = 1;
            at += QPointF(direction, direction);
            gestures.track({{0, at}});
            ++steps;
        });
        step.start();
        runEventLoop(ms);  // sleeps between steps, as the page's harness does
        step.stop();
        const qint64 elapsed = clock.nsecsElapsed();
        gestures.track({});
        runEventLoop(50);  // the last pending sum leaves
        answer(u"drag %1 %2 %3"_s.arg(messages).arg(steps).arg(elapsed));
    }

private:
    PhoneClient::Callbacks callbacks() {
        PhoneClient::Callbacks callbacks;
        callbacks.onDeckSync = [this](const QJsonArray& decks, const QString&) { m_decks = decks; };
        return callbacks;
    }

    std::optional<QCborMap> findTile(const QString& id) const {
        for (const QJsonValue& deck : m_decks) {
            for (const QJsonValue& tile : deck.toObject().value("tiles"_L1).toArray()) {
                if (tile.toObject().value("id"_L1).toString() == id)
                    return QCborMap::fromJsonObject(tile.toObject());
            }
        }
        return std::nullopt;
    }

    PhoneClient m_client;
    QJsonArray m_decks;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Peer peer;
    std::string pending;
    bool busy = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // One command at a time; a command's own waits run the event loop, so lines arriving meanwhile wait.
    const auto runCommand = [&](const QStringList& words) -> QCoro::Task<> {
        const QString command = words.value(0);
        if (command == u"pair"_s && words.size() == 3) {
            co_await peer.pair(quint16(words[1].toUInt()), words[2]);
        } else if (command == u"runs"_s && words.size() == 4) {
            co_await peer.runs(words[1], words[2].toInt(), words[3].toInt());
        } else if (command == u"drag"_s && words.size() == 3) {
            peer.drag(words[1].toInt(), std::max(1, words[2].toInt()));
        } else if (command == u"quit"_s) {
            QCoreApplication::quit();
        } else {
            answer(u"error: unknown command"_s);
        }
    };
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, size_t(got));
        if (busy) return;
        busy = true;
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const QString line = QString::fromStdString(pending.substr(0, end)).trimmed();
            pending.erase(0, end + 1);
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            if (!words.isEmpty()) QCoro::waitFor(runCommand(words));
        }
        busy = false;
    });
    return app.exec();
}
