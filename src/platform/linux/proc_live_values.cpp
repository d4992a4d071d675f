#include "proc_live_values.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

std::optional<QByteArray> readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.read(64 * 1024).trimmed();
}

std::optional<double> readNumber(const QString& path) {
    const std::optional<QByteArray> text = readSmallFile(path);
    if (!text) return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

ProcLiveValues::ProcLiveValues(QString procRoot, QString sysRoot)
    : m_procRoot(std::move(procRoot)), m_sysRoot(std::move(sysRoot)) {}

std::optional<int> ProcLiveValues::batteryPercent() const {
    const QDir supplies(m_sysRoot + u"/class/power_supply"_s);
    double now = 0, full = 0, capacitySum = 0;
    int batteries = 0;
    bool weighted = true;
    for (const QString& name : supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = supplies.filePath(name) + u'/';
        if (readSmallFile(folder + u"type"_s).value_or(QByteArray()) != "Battery") continue;
        // Peripherals (a mouse, a headset) report batteries too; only the computer's own count.
        if (readSmallFile(folder + u"scope"_s).value_or(QByteArray()) == "Device") continue;
        const std::optional<double> capacity = readNumber(folder + u"capacity"_s);
        if (!capacity) continue;
        ++batteries;
        capacitySum += *capacity;
        const auto energyNow = readNumber(folder + u"energy_now"_s);
        const auto energyFull = readNumber(folder + u"energy_full"_s);
        const auto chargeNow = readNumber(folder + u"charge_now"_s);
        const auto chargeFull = readNumber(folder + u"charge_full"_s);
        if (energyNow && energyFull && *energyFull > 0) {
            now += *energyNow;
            full += *energyFull;
        } else if (chargeNow && chargeFull && *chargeFull > 0) {
            now += *chargeNow;
            full += *chargeFull;
        } else {
            weighted = false;
        }
    }
    if (batteries == 0) return std::nullopt;
    const double percent = (weighted && full > 0) ? 100.0 * now / full : capacitySum / batteries;
    return std::clamp(int(std::lround(percent)), 0, 100);
}

std::optional<int> ProcLiveValues::processorLoad() {
    const std::optional<QByteArray> stat = readSmallFile(m_procRoot + u"/stat"_s);
    if (!stat || !stat->startsWith("cpu ")) return std::nullopt;
    // cpu user nice system idle iowait irq softirq steal guest guest_nice; guest time is already
    // inside user and nice, so only the first eight count.
    const QList<QByteArray> fields = stat->split('\n').first().simplified().split(' ');
    if (fields.size() < 5) return std::nullopt;
    quint64 total = 0, idle = 0;
    for (qsizetype i = 1; i < std::min<qsizetype>(fields.size(), 9); ++i) {
        bool ok = false;
        const quint64 value = fields[i].toULongLong(&ok);
        if (!ok) return std::nullopt;
        total += value;
        if (i == 4 || i == 5) idle += value;  // idle and iowait
    }
    const std::pair<quint64, quint64> current{total - idle, total};
    const std::optional<std::pair<quint64, quint64>> last = m_lastCpu;
    m_lastCpu = current;
    if (!last || current.second <= last->second || current.first < last->first) return std::nullopt;
    const double busy = double(current.first - last->first) / double(current.second - last->second);
    return std::clamp(int(std::lround(100.0 * busy)), 0, 100);
}

std::optional<QString> ProcLiveValues::hardwareAddress() const {
    const QDir interfaces(m_sysRoot + u"/class/net"_s);
    for (const QString& name : interfaces.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = interfaces.filePath(name) + u'/';
        if (name == u"lo"_s || readSmallFile(folder + u"operstate"_s).value_or(QByteArray()) != "up")
            continue;
        const QByteArray address = readSmallFile(folder + u"address"_s).value_or(QByteArray());
        if (address.size() != 17 || address == "00:00:00:00:00:00") continue;
        return QString::fromLatin1(address).toUpper().replace(u':', u'-');
    }
    return std::nullopt;
}

std::optional<QString> ProcLiveValues::processName(qint64 pid) const {
    if (pid <= 0) return std::nullopt;
    const QString folder = m_procRoot + u'/' + QString::number(pid);
    const QString program = QFileInfo(folder + u"/exe"_s).symLinkTarget();
    if (!program.isEmpty()) return QFileInfo(program).fileName();
    const std::optional<QByteArray> shortName = readSmallFile(folder + u"/comm"_s);
    if (!shortName || shortName->isEmpty()) return std::nullopt;
    return QString::fromUtf8(*shortName);
}

}  // namespace corvanta::platform
