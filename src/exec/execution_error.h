#pragma once

#include <stdexcept>

#include <QString>

namespace corvanta::exec {

// An action that could not be carried out: a program that did not start, a request that failed on
// the wire, text that the target encoding cannot hold. The executor's entry turns it into the
// "Execution error: " reply, so actions raise it instead of passing failures up by hand.
class ExecutionError : public std::runtime_error {
public:
    explicit ExecutionError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

}  // namespace corvanta::exec
