#pragma once

#include <QList>

#include <functional>

#include "platform/process_runner.h"

namespace corvanta::platform {

// Records every program and argument list and answers with scripted results.
class FakeProcessRunner : public ProcessRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        bool detached = false;
        std::chrono::milliseconds timeLimit{0};  // none for detached starts
    };

    QCoro::Task<ProcessResult> run(const QString& program, const QStringList& arguments,
                                   std::chrono::milliseconds timeLimit = kDefaultTimeLimit) override;
    void startDetached(const QString& program, const QStringList& arguments) override;

    QList<Call> calls;
    // The answer for a call; by default every program exits 0 with no output.
    std::function<ProcessResult(const Call&)> respond = [](const Call&) {
        ProcessResult result;
        result.exitCode = 0;
        return result;
    };
};

}  // namespace corvanta::platform
