#pragma once

#include <optional>

#include <QString>

namespace corvanta::platform {

// Battery charge, processor load and the network's hardware address read from the kernel's files: /proc/stat
// (the load between two readings) and /sys/class/power_supply (every battery, weighted by its capacity when
// the kernel gives energy or charge figures). The roots are parameters so tests can point them at fixtures.
class ProcLiveValues {
public:
    explicit ProcLiveValues(QString procRoot = QStringLiteral("/proc"),
                            QString sysRoot = QStringLiteral("/sys"));

    std::optional<int> batteryPercent() const;
    // None at the first reading, which only sets the starting point, and when no time has passed.
    std::optional<int> processorLoad();

    // The hardware address of the first network interface that is up, other than loopback, in the
    // form "AA-BB-CC-DD-EE-FF"; none when no interface is up.
    std::optional<QString> hardwareAddress() const;

    // The process name behind a process id: the program file's name, else the kernel's short name.
    std::optional<QString> processName(qint64 pid) const;

private:
    QString m_procRoot;
    QString m_sysRoot;
    std::optional<std::pair<quint64, quint64>> m_lastCpu;  // busy, total jiffies
};

}  // namespace corvanta::platform
