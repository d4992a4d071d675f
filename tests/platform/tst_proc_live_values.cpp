// Live values from fixture /proc and /sys trees.
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/proc_live_values.h"
#include "support/test_registry.h"

using namespace corvanta::platform;

using Files = QList<QPair<QByteArray, QByteArray>>;
// Percent, or -1 for no reading.
namespace {

void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

}  // namespace

class TstProcLiveValues : public QObject {
    Q_OBJECT

private slots:
    void processorLoadIsTheShareOfBusyTimeBetweenReadings() {
        QTemporaryDir root;
        const QString stat = root.filePath(QStringLiteral("proc/stat"));
        ProcLiveValues values(root.filePath(QStringLiteral("proc")), root.filePath(QStringLiteral("sys")));
        // user nice system idle iowait irq softirq steal guest guest_nice
        write(stat, "cpu  100 0 100 700 100 0 0 0 50 0\ncpu0 1 2 3 4\nintr 5\n");
        QCOMPARE(values.processorLoad(), std::nullopt);  // only the starting point
        // 150 busy of 200 jiffies (guest time is inside user already).
        write(stat, "cpu  200 0 150 730 120 0 0 0 90 0\n");
        QCOMPARE(values.processorLoad(), std::optional<int>(75));
        write(stat, "cpu  200 0 150 730 120 0 0 0 90 0\n");
        QCOMPARE(values.processorLoad(), std::nullopt);  // no time has passed
        write(stat, "garbage\n");
        QCOMPARE(values.processorLoad(), std::nullopt);
    }

    void batteryChargeCountsTheComputersBatteries_data() {
        QTest::addColumn<Files>("files");
        QTest::addColumn<int>("percent");
        QTest::newRow("none") << Files{{"AC/type", "Mains"}} << -1;
        QTest::newRow("one") << Files{{"BAT0/type", "Battery\n"}, {"BAT0/capacity", "87\n"}} << 87;
        QTest::newRow("two weighted by energy")
            << Files{{"BAT0/type", "Battery"},        {"BAT0/capacity", "100"},
                     {"BAT0/energy_now", "20000000"}, {"BAT0/energy_full", "20000000"},
                     {"BAT1/type", "Battery"},        {"BAT1/capacity", "10"},
                     {"BAT1/energy_now", "6000000"},  {"BAT1/energy_full", "60000000"}}
            << 33;
        QTest::newRow("a mouse is not the computer") << Files{{"hidpp_battery_0/type", "Battery"},
                                                              {"hidpp_battery_0/scope", "Device"},
                                                              {"hidpp_battery_0/capacity", "5"},
                                                              {"BAT0/type", "Battery"},
                                                              {"BAT0/capacity", "64"}}
                                                     << 64;
        QTest::newRow("unreadable capacity")
            << Files{{"BAT0/type", "Battery"}, {"BAT0/capacity", "n/a"}} << -1;
    }
    void batteryChargeCountsTheComputersBatteries() {
        QFETCH(Files, files);
        QFETCH(int, percent);
        QTemporaryDir root;
        for (const auto& [name, content] : files)
            write(root.filePath(QStringLiteral("sys/class/power_supply/") + QString::fromUtf8(name)),
                  content);
        const ProcLiveValues values(root.filePath(QStringLiteral("proc")),
                                    root.filePath(QStringLiteral("sys")));
        QCOMPARE(values.batteryPercent().value_or(-1), percent);
    }

    void hardwareAddressIsTheFirstInterfaceThatIsUp() {
        QTemporaryDir root;
        const auto net = [&](const char* name, const QByteArray& state, const QByteArray& address) {
            const QString folder = root.filePath(QStringLiteral("sys/class/net/") + QString::fromUtf8(name));
            write(folder + QStringLiteral("/operstate"), state + '\n');
            write(folder + QStringLiteral("/address"), address + '\n');
        };
        const ProcLiveValues values(root.filePath(QStringLiteral("proc")),
                                    root.filePath(QStringLiteral("sys")));
        QCOMPARE(values.hardwareAddress(), std::nullopt);
        net("lo", "unknown", "00:00:00:00:00:00");
        net("eth0", "down", "aa:bb:cc:00:00:01");
        net("tun0", "up", "00:00:00:00:00:00");
        net("wlan0", "up", "aa:bb:cc:dd:ee:ff");
        QCOMPARE(values.hardwareAddress(), std::optional<QString>(QStringLiteral("AA-BB-CC-DD-EE-FF")));
    }

    void processNameIsTheProgramFile() {
        QTemporaryDir root;
        QDir().mkpath(root.filePath(QStringLiteral("proc/42")));
        QVERIFY(
            QFile::link(QStringLiteral("/usr/bin/code-oss"), root.filePath(QStringLiteral("proc/42/exe"))));
        write(root.filePath(QStringLiteral("proc/43/comm")), "firefox-esr\n");
        const ProcLiveValues values(root.filePath(QStringLiteral("proc")),
                                    root.filePath(QStringLiteral("sys")));
        QCOMPARE(values.processName(42), std::optional<QString>(QStringLiteral("code-oss")));
        QCOMPARE(values.processName(43), std::optional<QString>(QStringLiteral("firefox-esr")));
        QCOMPARE(values.processName(44), std::nullopt);
        QCOMPARE(values.processName(0), std::nullopt);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstProcLiveValues)
#include "tst_proc_live_values.moc"
