#include <QSignalSpy>
#include <QTest>

#include "ui/phone/trackpad_gestures.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;
using Fingers = QList<TrackpadGestures::Finger>;

// What the throttle does between turns of the event loop, where touch tests cannot look: fingers
// are handed over directly, and nothing runs in between unless the test lets it.
class TstTrackpadGestures : public QObject {
    Q_OBJECT

    static QVariantMap message(const QSignalSpy& spy, qsizetype i) { return spy.at(i).at(0).toMap(); }

private slots:
    // A change from moving to scrolling sends the pending move sum at once, before any scroll.
    void kindChangeSendsPendingAtOnce() {
        TrackpadGestures gestures;
        QSignalSpy sent(&gestures, &TrackpadGestures::send);
        gestures.track(Fingers{{1, {100, 400}}});
        gestures.track(Fingers{{1, {130, 410}}});
        gestures.track(Fingers{{1, {132, 410}}});
        QCOMPARE(sent.size(), 0);  // pending until the event loop runs
        gestures.track(Fingers{{1, {132, 410}}, {2, {200, 410}}});
        gestures.track(Fingers{{1, {132, 420}}, {2, {200, 420}}});
        QCOMPARE(sent.size(), 1);
        QCOMPARE(message(sent, 0).value(u"type"_s), u"remoteMoveRelative"_s);
        QCOMPARE(message(sent, 0).value(u"dx"_s).toDouble(), TrackpadGestures::kMoveGain * 32);
        QCOMPARE(message(sent, 0).value(u"dy"_s).toDouble(), TrackpadGestures::kMoveGain * 10);
        QTRY_COMPARE(sent.size(), 2);
        QCOMPARE(message(sent, 1).value(u"type"_s), u"remoteScrollExt"_s);
        QCOMPARE(message(sent, 1).value(u"dy"_s).toDouble(), 10.0);
    }

    // A finger landing or lifting moves the focal point; only movement of the fingers that stay counts.
    void fingerLandingIsNoMovement() {
        TrackpadGestures gestures;
        QSignalSpy sent(&gestures, &TrackpadGestures::send);
        gestures.track(Fingers{{1, {100, 400}}, {2, {140, 400}}});
        gestures.track(Fingers{{1, {100, 400}}, {2, {140, 400}}, {3, {300, 100}}});
        gestures.track(Fingers{{1, {100, 400}}, {3, {300, 100}}});
        gestures.track(Fingers{{1, {100, 400}}, {3, {300, 100}}});
        QTest::qWait(30);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(gestures.status(), u"Scrolling"_s);
    }

    // Leaving the screen drops the pending sum and a tap waiting for its second one.
    void cancelDropsWhatIsPending() {
        TrackpadGestures gestures;
        QSignalSpy sent(&gestures, &TrackpadGestures::send);
        gestures.track(Fingers{{1, {100, 400}}});
        gestures.track(Fingers{{1, {200, 400}}});
        gestures.cancel();
        gestures.track(Fingers{{1, {100, 100}}});
        gestures.track({});
        gestures.cancel();
        QTest::qWait(2 * TrackpadGestures::kDoubleTapTime.count());
        QCOMPARE(sent.size(), 0);
        QCOMPARE(gestures.status(), u"Ready"_s);
        QCOMPARE(gestures.pointerCount(), 0);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstTrackpadGestures)
#include "tst_trackpad_gestures.moc"
