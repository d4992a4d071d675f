#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>
#include <QTest>

#include "core/tile.h"
#include "exec/action_executor.h"
#include "platform/fake/fake_process_runner.h"

namespace corvanta::exec {
// Lets QCOMPARE show both sides of a reply that differs.
inline char* toString(const ActionReply& reply) {
    return QTest::toString(u'(' + reply.message + QStringLiteral(", ") + reply.status + u')');
}
}  // namespace corvanta::exec

// An executor on a recording runner, and the shapes the executor's processes take.
struct ExecutorFixture {
    corvanta::platform::FakeProcessRunner runner;
    corvanta::exec::ActionExecutor executor;

    explicit ExecutorFixture(corvanta::exec::ExecutorOptions options = {})
        : executor(runner, std::move(options)) {}

    corvanta::exec::ActionReply run(corvanta::ActionType type, const QJsonObject& config = {}) {
        return QCoro::waitFor(executor.run(tile(type, config)));
    }

    // Every call from now on answers with this exit code and output.
    void answer(int exitCode, const QByteArray& out = {}, const QByteArray& err = {}) {
        runner.respond = [=](const corvanta::platform::FakeProcessRunner::Call&) {
            corvanta::platform::ProcessResult result;
            result.exitCode = exitCode;
            result.standardOutput = out;
            result.standardError = err;
            return result;
        };
    }
    // Every call from now on fails to start.
    void failToStart(const QString& error) {
        runner.respond = [=](const corvanta::platform::FakeProcessRunner::Call&) {
            corvanta::platform::ProcessResult result;
            result.startError = error;
            return result;
        };
    }

    static corvanta::Tile tile(corvanta::ActionType type, const QJsonObject& config = {}) {
        corvanta::Tile tile;
        tile.id = QStringLiteral("tile_1");
        tile.label = QStringLiteral("My tile");
        tile.icon = QStringLiteral("zap");
        tile.color = QStringLiteral("ink");
        tile.actionType = type;
        tile.actionConfig = config;
        return tile;
    }
};

inline QStringList powerShell(const QString& script) {
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
            script};
}

// cmd.exe's arguments for opening `word`, which is the target already in cmd's escape form.
inline QStringList startWith(const QString& word) {
    return {QStringLiteral("/d"), QStringLiteral("/c"), QStringLiteral("start"), QStringLiteral("\"\""),
            word};
}

inline QString sendKeys(int code) {
    return QStringLiteral("(New-Object -ComObject Wscript.Shell).SendKeys([char]") + QString::number(code) +
           QLatin1Char(')');
}
