// Wheel amounts to whole notches: what is left over belongs to one gesture only.
#include <QTest>

#include "platform/linux/wheel_notches.h"
#include "support/test_registry.h"

using namespace corvanta::platform;

using Turns = QList<QPair<qint32, qint64>>;  // amount, at (ms)

class TstWheelNotches : public QObject {
    Q_OBJECT

private slots:
    void leftoversStayWithTheirGesture_data() {
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<QList<qint64>>("notches");
        // The trackpad sends 15 a step: eight steps make a notch.
        QTest::newRow("slow steps add up")
            << Turns{{60, 0}, {45, 40}, {15, 80}, {15, 120}} << QList<qint64>{0, 0, 1, 0};
        QTest::newRow("a pause ends the gesture") << Turns{{105, 0}, {15, 400}} << QList<qint64>{0, 0};
        QTest::newRow("the pause itself is not too long")
            << Turns{{105, 0}, {15, 250}} << QList<qint64>{0, 1};
        QTest::newRow("turning back starts afresh")
            << Turns{{105, 0}, {-15, 30}, {-105, 60}} << QList<qint64>{0, 0, -1};
        QTest::newRow("whole notches at once, both ways")
            << Turns{{360, 0}, {-240, 1000}} << QList<qint64>{3, -2};
        QTest::newRow("a flood stops at 200") << Turns{{120 * 1000, 0}, {120, 10}} << QList<qint64>{200, 1};
        QTest::newRow("the extremes")
            << Turns{{std::numeric_limits<qint32>::min(), 0}, {std::numeric_limits<qint32>::max(), 1000}}
            << QList<qint64>{-200, 200};
    }
    void leftoversStayWithTheirGesture() {
        QFETCH(Turns, turns);
        QFETCH(QList<qint64>, notches);
        WheelNotches wheel;
        QList<qint64> taken;
        for (const auto& [amount, at] : turns) taken << wheel.take(amount, at);
        QCOMPARE(taken, notches);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstWheelNotches)
#include "tst_wheel_notches.moc"
