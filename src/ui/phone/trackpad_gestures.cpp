#include "trackpad_gestures.h"

#include <QLineF>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kMove = u"remoteMoveRelative"_s;
const QString kScroll = u"remoteScrollExt"_s;

QPointF focalOf(const QHash<int, QPointF>& fingers) {
    QPointF sum;
    for (const QPointF& at : fingers) sum += at;
    return fingers.isEmpty() ? sum : sum / double(fingers.size());
}

// The mean distance of the fingers from their focal point.
double spanOf(const QHash<int, QPointF>& fingers) {
    const QPointF focal = focalOf(fingers);
    double sum = 0;
    for (const QPointF& at : fingers) sum += QLineF(focal, at).length();
    return fingers.isEmpty() ? 0 : sum / double(fingers.size());
}

QString statusFor(int fingers) {
    if (fingers >= 3) return u"Gesture"_s;
    if (fingers == 2) return u"Scrolling"_s;
    return u"Moving"_s;
}

}  // namespace

TrackpadGestures::TrackpadGestures(QObject* parent) : QObject(parent), m_status(u"Ready"_s) {
    m_throttleTimer.setSingleShot(true);
    m_throttleTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_throttleTimer, &QTimer::timeout, this, &TrackpadGestures::flushPending);
    m_doubleTapTimer.setSingleShot(true);
    m_doubleTapTimer.setInterval(kDoubleTapTime);
    connect(&m_doubleTapTimer, &QTimer::timeout, this, &TrackpadGestures::firePendingTap);
}

void TrackpadGestures::trackPoints(const QVariantList& points) {
    QList<Finger> fingers;
    fingers.reserve(points.size());
    for (const QVariant& each : points) {
        const QObject* point = each.value<QObject*>();
        if (!point || !point->property("pressed").toBool()) continue;
        fingers.append({point->property("pointId").toInt(),
                        {point->property("x").toReal(), point->property("y").toReal()}});
    }
    track(fingers);
}

void TrackpadGestures::track(const QList<Finger>& fingers) {
    if (fingers.isEmpty()) {
        if (m_touching) end();
    } else if (!m_touching) {
        begin(fingers);
    } else {
        update(fingers);
    }
}

void TrackpadGestures::begin(const QList<Finger>& fingers) {
    m_fingers.clear();
    for (const Finger& finger : fingers) m_fingers.insert(finger.id, finger.position);
    const int count = int(m_fingers.size());
    m_touching = true;
    setPointerCount(count);
    setStatus(statusFor(count));
    m_gestureFired = false;
    m_swipeAccumY = 0;
    m_touchClock.start();
    m_path = {};
    m_maxDistance = 0;
    m_maxPointers = count;
    m_initialSpan = spanOf(m_fingers);
    m_tapCandidate = count == 1;
    m_heldMove = {};
    setFocal(focalOf(m_fingers));
    m_touchStart = m_focal;

    if (m_doubleTapTimer.isActive()) {
        if (m_tapCandidate && QLineF(m_firstTapAt, m_focal).length() < kDoubleTapSlop) {
            m_secondTap = true;
        } else {
            firePendingTap();
        }
    }
}

void TrackpadGestures::update(const QList<Finger>& fingers) {
    QHash<int, QPointF> now;
    for (const Finger& finger : fingers) now.insert(finger.id, finger.position);
    // The movement of the fingers that stay: a finger landing or lifting moves the focal point
    // without anything having moved.
    QPointF delta;
    int staying = 0;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = m_fingers.constFind(it.key());
        if (before == m_fingers.cend()) continue;
        delta += it.value() - before.value();
        ++staying;
    }
    if (staying > 0) delta /= double(staying);
    const bool sameFingers = staying == now.size() && staying == m_fingers.size();
    m_fingers = now;
    if (!sameFingers) m_initialSpan = spanOf(m_fingers);

    const int count = int(m_fingers.size());
    m_maxPointers = std::max(m_maxPointers, count);
    m_path += delta;
    m_maxDistance = std::max(m_maxDistance, QLineF(QPointF(), m_path).length());
    if (count != m_pointerCount) {
        setPointerCount(count);
        if (!m_gestureFired) setStatus(statusFor(count));
    }
    setFocal(focalOf(m_fingers));

    if (m_tapCandidate && (count > 1 || m_maxDistance >= kTapSlop)) {
        m_tapCandidate = false;
        if (m_secondTap) {
            // The second touch is no tap after all: the first one stands alone.
            m_secondTap = false;
            firePendingTap();
        }
        if (!m_heldMove.isNull())
            sendThrottled(kMove, kMoveGain * m_heldMove.x(), kMoveGain * m_heldMove.y());
        m_heldMove = {};
    }
    if (m_gestureFired) return;
    if (m_tapCandidate) {
        m_heldMove += delta;
        return;
    }
    if (count == 3) {
        const double scale = m_initialSpan > 0 ? spanOf(m_fingers) / m_initialSpan : 1;
        if (scale < kPinchScale) {
            fire(u"lock_screen"_s, u"Locked"_s);
            return;
        }
        m_swipeAccumY += delta.y();
        if (m_swipeAccumY < -kSwipeDistance) {
            fire(u"mission_control"_s, u"Mission Ctrl"_s);
        } else if (m_swipeAccumY > kSwipeDistance) {
            fire(u"show_desktop"_s, u"Desktop"_s);
        }
    } else if (count == 2) {
        sendThrottled(kScroll, delta.x(), delta.y());
    } else {
        sendThrottled(kMove, kMoveGain * delta.x(), kMoveGain * delta.y());
    }
}

void TrackpadGestures::end() {
    m_touching = false;
    m_fingers.clear();
    setPointerCount(0);
    setStatus(u"Ready"_s);
    const bool quick = m_touchClock.isValid() && m_touchClock.elapsed() < kTwoFingerTapTime.count();
    if (!m_gestureFired && quick && m_maxDistance < kTwoFingerTapSlop && m_maxPointers == 2) {
        click(u"right"_s, Feedback::Impact::Medium);
    } else if (m_tapCandidate) {
        if (m_secondTap) {
            m_secondTap = false;
            m_doubleTapTimer.stop();
            click(u"right"_s, Feedback::Impact::Medium);
        } else {
            m_firstTapAt = m_touchStart;
            m_doubleTapTimer.start();
        }
    }
    m_tapCandidate = false;
    m_heldMove = {};
    emit touchEnded();
}

void TrackpadGestures::primaryClick() {
    click(u"left"_s, Feedback::Impact::Light);
}

void TrackpadGestures::secondaryClick() {
    click(u"right"_s, Feedback::Impact::Medium);
}

void TrackpadGestures::wheel(double angleDeltaY) {
    constexpr double kAnglePerUnit = 15;
    if (angleDeltaY != 0) sendThrottled(kScroll, 0, angleDeltaY / kAnglePerUnit);
}

void TrackpadGestures::cancel() {
    m_throttleTimer.stop();
    m_pendingType.clear();
    m_pendingDx = m_pendingDy = 0;
    m_doubleTapTimer.stop();
    m_secondTap = false;
    if (m_touching) {
        m_touching = false;
        m_fingers.clear();
        m_tapCandidate = false;
        setPointerCount(0);
        setStatus(u"Ready"_s);
    }
}

void TrackpadGestures::firePendingTap() {
    m_doubleTapTimer.stop();
    m_secondTap = false;
    click(u"left"_s, Feedback::Impact::Light);
}

void TrackpadGestures::click(const QString& button, Feedback::Impact strength) {
    emit impact(strength);
    emit send({{u"type"_s, u"remoteClickExt"_s}, {u"button"_s, button}});
    emit pulse();
}

void TrackpadGestures::fire(const QString& shortcut, const QString& status) {
    m_gestureFired = true;
    emit impact(Feedback::Impact::Heavy);
    setStatus(status);
    emit send({{u"type"_s, u"remoteShortcut"_s}, {u"shortcut"_s, shortcut}});
}

void TrackpadGestures::sendThrottled(const QString& type, double dx, double dy) {
    if (!m_pendingType.isEmpty() && m_pendingType != type) flushPending();
    m_pendingType = type;
    m_pendingDx += dx;
    m_pendingDy += dy;
    if (m_throttleTimer.isActive()) return;
    // The interval counts from the last message, not from this movement: a finger that reports more
    // often than the interval then gets a message every interval, not one per interval plus the wait
    // for its next report.
    using namespace std::chrono;
    const nanoseconds since = m_lastSend.isValid() ? nanoseconds(m_lastSend.nsecsElapsed()) : kThrottle;
    m_throttleTimer.start(since >= kThrottle ? 0ms : ceil<milliseconds>(kThrottle - since));
}

// Nothing goes out for a sum of nothing.
void TrackpadGestures::flushPending() {
    if (!m_pendingType.isEmpty() && (m_pendingDx != 0 || m_pendingDy != 0)) {
        emit send({{u"type"_s, m_pendingType}, {u"dx"_s, m_pendingDx}, {u"dy"_s, m_pendingDy}});
        // Counted from when the message was handed over, however long that took.
        m_lastSend.start();
    }
    m_pendingType.clear();
    m_pendingDx = m_pendingDy = 0;
}

void TrackpadGestures::setPointerCount(int count) {
    if (count == m_pointerCount) return;
    m_pointerCount = count;
    emit pointerCountChanged();
}

void TrackpadGestures::setStatus(const QString& status) {
    if (status == m_status) return;
    m_status = status;
    emit statusChanged();
}

void TrackpadGestures::setFocal(QPointF focal) {
    if (focal == m_focal) return;
    m_focal = focal;
    emit focalPointChanged();
}

}  // namespace corvanta
