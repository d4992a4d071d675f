#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/recording_device.h"
#include "ui/phone/home_gestures.h"
#include "ui/phone/phone_device.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

struct Device {
    platform::FakePrefsStore prefs;
    platform::RecordingHaptics haptics;
    platform::RecordingClickSound click;
    platform::RecordingOrientationLock orientation;
    platform::RecordingReviewPrompt review;
    PhoneDevice device{{prefs, haptics, click, orientation, review, QStringLiteral(CORVANTA_SOUNDS_DIR)}};
};

}  // namespace

class TestPhoneDevice : public QObject {
    Q_OBJECT

private slots:
    void rotationFollowsGravity_data() {
        QTest::addColumn<qreal>("x");
        QTest::addColumn<qreal>("y");
        QTest::addColumn<qreal>("angle");
        QTest::newRow("upright") << 0.3 << 9.7 << 0.0;
        QTest::newRow("upside down") << -0.5 << -9.6 << M_PI;
        QTest::newRow("turned left") << 9.5 << 1.0 << M_PI / 2;
        QTest::newRow("turned right") << -9.5 << 2.0 << -M_PI / 2;
        QTest::newRow("lying flat") << 3.9 << -4.0 << 0.0;
        QTest::newRow("flat but tilted past the limit") << 0.0 << -4.1 << M_PI;
    }
    void rotationFollowsGravity() {
        QFETCH(qreal, x);
        QFETCH(qreal, y);
        QFETCH(qreal, angle);
        QCOMPARE(PhoneDevice::rotationFor(x, y), angle);
    }

    // The 5th, 20th and 50th successful run ask for the review, and only when the prompt exists.
    void reviewAtMilestones() {
        Device d;
        QList<int> askedAt;
        for (int run = 1; run <= 60; ++run) {
            const int before = d.review.requests;
            d.device.countSuccessfulRun();
            if (d.review.requests > before) askedAt << run;
        }
        QCOMPARE(askedAt, (QList<int>{5, 20, 50}));
        QCOMPARE(d.prefs.readInt(u"tile_run_count"_s), std::optional<qint64>(60));

        Device unavailable;
        unavailable.review.available = false;
        for (int run = 1; run <= 5; ++run) unavailable.device.countSuccessfulRun();
        QCOMPARE(unavailable.review.requests, 0);
    }

    // Only plain file names of the sounds folder are played; nothing else reaches the player.
    void playsOnlySoundFiles() {
        Device d;
        QSignalSpy played(&d.device, &PhoneDevice::soundPlayed);
        for (const QString& name :
             {u""_s, u"../secret.wav"_s, u"/etc/passwd"_s, u".hidden.wav"_s, u"a\\b.wav"_s})
            d.device.playSound(name);
        QCOMPARE(played.count(), 0);
        d.device.playSound(u"chime.wav"_s);
        QCOMPARE(played.count(), 1);
        QCOMPARE(played.first().first().toString(), u"chime.wav"_s);
    }

    void desktopHasNoAccelerometer() {
        Device d;
        QVERIFY(!d.device.hasAccelerometer());
        d.device.listenToRotation();  // nothing to listen to: no readings, no failure
        d.device.stopListening();
    }
};

// The home screen's gestures, fed finger by finger in the screen's coordinates (390 wide).
class TestHomeGestures : public QObject {
    Q_OBJECT

private slots:
    void shortcuts_data() {
        QTest::addColumn<QList<QPointF>>("starts");
        QTest::addColumn<QList<QPointF>>("ends");
        QTest::addColumn<QStringList>("expected");
        const QList<QPointF> three{{100, 500}, {200, 500}, {300, 500}};
        auto shifted = [](QList<QPointF> points, qreal dx, qreal dy) {
            for (QPointF& p : points) p += QPointF(dx, dy);
            return points;
        };
        QTest::newRow("three up") << three << shifted(three, 0, -40) << QStringList{u"mission_control"_s};
        QTest::newRow("three down") << three << shifted(three, 0, 40) << QStringList{u"show_desktop"_s};
        QTest::newRow("three, too short") << three << shifted(three, 0, -30) << QStringList{};
        // Pinched and moved down at once: one shortcut, the pinch crossed first.
        QTest::newRow("pinch") << QList<QPointF>{{40, 300}, {350, 300}, {195, 700}}
                               << QList<QPointF>{{140, 340}, {250, 340}, {195, 560}}
                               << QStringList{u"lock_screen"_s};
        QTest::newRow("two fingers up") << QList<QPointF>{{100, 500}, {200, 500}}
                                        << QList<QPointF>{{100, 300}, {200, 300}} << QStringList{};
        QTest::newRow("right edge up 40") << QList<QPointF>{{370, 500}} << QList<QPointF>{{370, 460}}
                                          << QStringList{u"volume_up"_s, u"volume_up"_s};
        QTest::newRow("left edge down")
            << QList<QPointF>{{20, 300}} << QList<QPointF>{{20, 320}} << QStringList{u"brightness_down"_s};
        QTest::newRow("middle drag") << QList<QPointF>{{195, 300}} << QList<QPointF>{{195, 500}}
                                     << QStringList{};
    }
    void shortcuts() {
        QFETCH(QList<QPointF>, starts);
        QFETCH(QList<QPointF>, ends);
        QFETCH(QStringList, expected);
        HomeGestures gestures;
        QQuickItem screen;
        screen.setWidth(390);
        screen.setHeight(844);
        gestures.setTarget(&screen);
        QStringList sent;
        connect(&gestures, &HomeGestures::shortcut, this, [&](const QString& name, bool) { sent << name; });

        for (int i = 0; i < starts.size(); ++i) gestures.press(i, starts[i]);
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            for (int i = 0; i < starts.size(); ++i)
                gestures.move(i, starts[i] + (ends[i] - starts[i]) * step / kSteps);
        }
        for (int i = 0; i < starts.size(); ++i) gestures.release(i);
        QCOMPARE(sent, expected);
    }

    // A quick one-finger swipe up asks for the menu; with a second finger down, or along the volume
    // edge, it does not.
    void menuSwipe_data() {
        QTest::addColumn<int>("fingers");
        QTest::addColumn<qreal>("x");
        QTest::addColumn<bool>("opens");
        QTest::newRow("one finger") << 1 << 195.0 << true;
        QTest::newRow("two fingers") << 2 << 195.0 << false;
        QTest::newRow("volume edge") << 1 << 370.0 << false;
    }
    void menuSwipe() {
        QFETCH(int, fingers);
        QFETCH(qreal, x);
        QFETCH(bool, opens);
        HomeGestures gestures;
        QQuickItem screen;
        screen.setWidth(390);
        gestures.setTarget(&screen);
        QSignalSpy menu(&gestures, &HomeGestures::menuSwipe);
        for (int i = 0; i < fingers; ++i) gestures.press(i, {x - 40 * i, 600});
        for (int i = 0; i < fingers; ++i) gestures.move(i, {x - 40 * i, 450});
        for (int i = 0; i < fingers; ++i) gestures.release(i);
        QCOMPARE(menu.count(), opens ? 1 : 0);
    }
};

CORVANTA_TEST_RUNNER(runPhoneDeviceTests) {
    QGuiApplication app(argc, argv);
    TestPhoneDevice device;
    TestHomeGestures gestures;
    return QTest::qExec(&device, argc, argv) | QTest::qExec(&gestures, argc, argv);
}

#include "tst_phone_device.moc"
