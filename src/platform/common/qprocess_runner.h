#pragma once

#include "platform/process_runner.h"

namespace corvanta::platform {

// The real runner: QProcess with an argument list.
class QProcessRunner : public ProcessRunner {
public:
    QCoro::Task<ProcessResult> run(const QString& program, const QStringList& arguments,
                                   std::chrono::milliseconds timeLimit = kDefaultTimeLimit) override;
    void startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace corvanta::platform
