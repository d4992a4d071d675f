#pragma once

#include <QString>

namespace corvanta::exec {

// What an action reports: a message for the user and "success" or "failed".
struct ActionReply {
    QString message;
    QString status;

    static ActionReply success(const QString& message) { return {message, QStringLiteral("success")}; }
    static ActionReply failed(const QString& message) { return {message, QStringLiteral("failed")}; }

    bool succeeded() const { return status == QStringLiteral("success"); }
    bool operator==(const ActionReply&) const = default;
};

}  // namespace corvanta::exec
