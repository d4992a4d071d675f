#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace corvanta::exec {

// Starts a program that goes on running after the action has answered (an application, xdg-open
// handing an address to the browser). The error text when it could not start, or when it ended
// with a failure within `watch`; none when it is running or finished well.
using Launch = std::function<QCoro::Task<std::optional<QString>>(QString program, QStringList arguments)>;

QCoro::Task<std::optional<QString>> watchedLaunch(
    QString program, QStringList arguments,
    std::chrono::milliseconds watch = std::chrono::milliseconds(1500));

// The full path of an installed program, or empty when it is not installed.
using FindProgram = std::function<QString(const QString& name)>;
QString findInstalledProgram(const QString& name);

}  // namespace corvanta::exec
