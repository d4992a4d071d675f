#pragma once

#include <functional>
#include <optional>

#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include "mac_env.h"

namespace corvanta {
class AppStore;
namespace platform {
class ProcessRunner;
class SystemReadings;
}  // namespace platform
}  // namespace corvanta

namespace corvanta::exec {

// The computer's periodic look at itself while a phone is connected: switches to the deck bound to
// the application in the foreground, and publishes battery, processor load and the toggles as live
// values when they change.
class ForegroundWatcher : public QObject {
    Q_OBJECT

public:
    // The executor's toggles, or null when there is no executor.
    using EnvSource = std::function<const MacEnv*()>;
    // True while the server exists and holds at least one open connection, paired or not.
    using ConnectionCheck = std::function<bool()>;
    // Sends a message to every paired phone.
    using Broadcast = std::function<void(const QCborMap& message)>;

    // The exact scripts of the three queries of a poll.
    static const QString kForegroundAppScript;
    static const QString kBatteryScript;
    static const QString kProcessorScript;

    ForegroundWatcher(AppStore& store, platform::ProcessRunner& runner, EnvSource env,
                      ConnectionCheck hasOpenConnection, Broadcast broadcast, QObject* parent = nullptr);

    // One poll: the foreground step, then the live-data step, their processes one after another.
    // Does nothing without an open connection or while the previous poll is still running. Never
    // throws; the caller may drop the task.
    QCoro::Task<> pollActiveApp();

    bool polling() const { return m_polling; }

    // Takes the foreground application and the live values from the running system itself instead
    // of the PowerShell queries; null goes back to the queries.
    void setReadings(platform::SystemReadings* readings) { m_readings = readings; }

private:
    QCoro::Task<> foregroundStep();
    QCoro::Task<> liveDataStep();
    // The trimmed output of a PowerShell script that exited with 0; none otherwise.
    QCoro::Task<std::optional<QString>> query(QString script);
    // "87%" from output that is one whole number; none otherwise.
    QCoro::Task<std::optional<QString>> percentage(QString script);
    // The foreground application's names (the first is the one it is known by), and a live value by
    // its query script, from the readings or the query.
    QCoro::Task<QStringList> foregroundApp();
    QCoro::Task<std::optional<QString>> liveValue(QString script);

    QPointer<AppStore> m_store;
    platform::ProcessRunner& m_runner;
    EnvSource m_env;
    ConnectionCheck m_hasOpenConnection;
    Broadcast m_broadcast;
    bool m_polling = false;
    platform::SystemReadings* m_readings = nullptr;
};

}  // namespace corvanta::exec
