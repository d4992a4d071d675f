// When the capture looks at the screen and which looks become frames.
#include <QTest>

#include "platform/linux/frame_pacer.h"
#include "support/test_registry.h"

using corvanta::platform::FramePacer;

namespace {

constexpr uint64_t kMs = 1'000'000;

}  // namespace

class TstFramePacer : public QObject {
    Q_OBJECT

private slots:
    // The beat is the shortest interval while looking is cheap, and stretches so looking takes no
    // more than the allowed share of a core.
    void intervalFollowsTheCostOfLooking_data() {
        QTest::addColumn<uint64_t>("shortest");
        QTest::addColumn<uint64_t>("cost");
        QTest::addColumn<uint64_t>("interval");
        QTest::newRow("cheap looks keep the target") << 33 * kMs << 2 * kMs << 33 * kMs;
        QTest::newRow("the grab and encode of a busy desktop still fits") << 33 * kMs << 16 * kMs << 33 * kMs;
        QTest::newRow("a slow machine gets fewer frames") << 33 * kMs << 30 * kMs << 50 * kMs;
        QTest::newRow("however slow, two looks a second") << 33 * kMs << 900 * kMs << 500 * kMs;
        QTest::newRow("no beat at all") << uint64_t(0) << 30 * kMs << uint64_t(0);
    }
    void intervalFollowsTheCostOfLooking() {
        QFETCH(uint64_t, shortest);
        QFETCH(uint64_t, cost);
        QFETCH(uint64_t, interval);
        FramePacer pacer({shortest, 1000 * kMs, 0.6});
        for (int i = 0; i < 100; ++i) pacer.looked(uint64_t(i) * 40 * kMs, cost, true);
        // Within a microsecond: the share is a fraction.
        QVERIFY2(qAbs(qint64(pacer.intervalNs()) - qint64(interval)) <= 1000,
                 qPrintable(QString::number(pacer.intervalNs())));
    }

    // The first look always sends; then only changes, and a still screen once per keep-alive.
    void onlyChangesAndKeepAlivesAreSent() {
        FramePacer pacer({33 * kMs, 1000 * kMs, 0.6});
        QVERIFY(pacer.shouldSend(false, 0));
        pacer.looked(0, kMs, true);
        QVERIFY(!pacer.shouldSend(false, 500 * kMs));
        QVERIFY(pacer.shouldSend(true, 500 * kMs));
        pacer.looked(500 * kMs, kMs, true);
        QVERIFY(!pacer.shouldSend(false, 1499 * kMs));
        pacer.looked(1499 * kMs, kMs, false);
        QVERIFY(pacer.shouldSend(false, 1500 * kMs));

        FramePacer everyLook({33 * kMs, 0, 0.6});
        everyLook.looked(0, kMs, true);
        QVERIFY(everyLook.shouldSend(false, kMs));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstFramePacer)
#include "tst_frame_pacer.moc"
