#pragma once

#include <QCborMap>
#include <QElapsedTimer>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <vector>

#include "net/phone_client.h"

// n tile runs one after the other from a paired phone client, each round trip in nanoseconds. A run
// that does not succeed stops the benchmark: its figures would time something else.
inline QCoro::Task<std::vector<qint64>> timedTileRuns(corvanta::net::PhoneClient* client, QCborMap tile,
                                                      int n) {
    std::vector<qint64> samples;
    samples.reserve(n);
    QElapsedTimer timer;
    for (int i = 0; i < n; ++i) {
        timer.start();
        const corvanta::net::RunOutcome outcome = co_await client->runTile(tile);
        samples.push_back(timer.nsecsElapsed());
        if (outcome.status != QStringLiteral("success"))
            qFatal("run failed: %s", qPrintable(outcome.message));
    }
    co_return samples;
}
