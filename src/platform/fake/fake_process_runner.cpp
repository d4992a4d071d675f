#include "fake_process_runner.h"

namespace corvanta::platform {

QCoro::Task<ProcessResult> FakeProcessRunner::run(const QString& program, const QStringList& arguments,
                                                  std::chrono::milliseconds timeLimit) {
    calls.append({program, arguments, false, timeLimit});
    co_return respond(calls.last());
}

void FakeProcessRunner::startDetached(const QString& program, const QStringList& arguments) {
    calls.append({program, arguments, true});
}

}  // namespace corvanta::platform
