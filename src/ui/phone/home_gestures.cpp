#include "home_gestures.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {
constexpr int kMouseFinger = -1;
constexpr qint64 kVelocityWindowMs = 100;
}  // namespace

HomeGestures::HomeGestures(QObject* parent) : QObject(parent) {
    m_clock.start();
}

HomeGestures::~HomeGestures() {
    if (m_window) m_window->removeEventFilter(this);
}

void HomeGestures::setTarget(QQuickItem* target) {
    if (m_target == target) return;
    if (m_target) disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target) connect(m_target, &QQuickItem::windowChanged, this, &HomeGestures::watchWindow);
    watchWindow();
    emit targetChanged();
}

void HomeGestures::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    reset();
    emit enabledChanged();
}

void HomeGestures::watchWindow() {
    QQuickWindow* window = m_target ? m_target->window() : nullptr;
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
    reset();
}

bool HomeGestures::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || !m_enabled || !m_target || !m_target->isVisible()) return false;
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            const auto* touch = static_cast<QTouchEvent*>(event);
            for (const QEventPoint& point : touch->points()) {
                // Seen on its way to the window, a point's position is in the window's (the scene's) frame.
            const QPointF position = m_target->mapFromScene(point.position());
                if (event->type() == QEvent::TouchCancel || point.state() == QEventPoint::Released) {
                    release(point.id());
                } else if (point.state() == QEventPoint::Pressed) {
                    press(point.id(), position);
                } else if (point.state() == QEventPoint::Updated) {
                    move(point.id(), position);
                }
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // Mouse events made from touches were seen as touches already.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->source() != Qt::MouseEventNotSynthesized) break;
            const QPointF position = m_target->mapFromScene(mouse->position());
            if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
                press(kMouseFinger, position);
            else if (event->type() == QEvent::MouseMove)
                move(kMouseFinger, position);
            else if (mouse->button() == Qt::LeftButton)
                release(kMouseFinger);
            break;
        }
        default:
            break;
    }
    return false;
}

void HomeGestures::press(int id, QPointF position) {
    if (m_touches.isEmpty()) {
        m_maxTouches = 0;
        m_edgeFired = false;
    }
    const qint64 now = m_clock.elapsed();
    m_touches.insert(id, Finger{position, position, now, position, now});
    m_maxTouches = std::max(m_maxTouches, int(m_touches.size()));
    m_dragAccum = 0;
    m_gestureFired = false;
    if (m_touches.size() > 2) m_startSpread = spread();
}

void HomeGestures::move(int id, QPointF position) {
    const auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    const qreal dy = position.y() - it->position.y();
    it->position = position;
    const qint64 now = m_clock.elapsed();
    if (now - it->recentAt > kVelocityWindowMs) {
        it->recent = position;
        it->recentAt = now;
    }

    if (m_touches.size() == 3 && !m_gestureFired) {
        m_dragAccum += dy;
        const qreal current = spread();
        if (m_startSpread > 0 && current < m_startSpread - kPinchDistance)
            fire(u"lock_screen"_s, false);
        else if (m_dragAccum < -kSwipeDistance)
            fire(u"mission_control"_s, false);
        else if (m_dragAccum > kSwipeDistance)
            fire(u"show_desktop"_s, false);
    } else if (m_touches.size() == 1 && m_target) {
        const qreal width = m_target->width();
        const bool right = position.x() > width - kEdgeZone;
        const bool left = position.x() < kEdgeZone;
        if (!right && !left) return;
        m_dragAccum += dy;
        if (m_dragAccum < -kEdgeStep) {
            fire(right ? u"volume_up"_s : u"brightness_up"_s, true);
        } else if (m_dragAccum > kEdgeStep) {
            fire(right ? u"volume_down"_s : u"brightness_down"_s, true);
        }
    }
}

void HomeGestures::release(int id) {
    const auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    const Finger finger = *it;
    m_touches.erase(it);
    if (m_maxTouches < 2 && !m_edgeFired) {
        const QPointF travel = finger.position - finger.start;
        const qint64 elapsed = m_clock.elapsed() - finger.recentAt;
        const qreal recentRise = finger.recent.y() - finger.position.y();
        const qreal speed =
            elapsed > 0 ? recentRise * 1000.0 / qreal(elapsed) : (recentRise > 0 ? INFINITY : 0);
        if (-travel.y() > kMenuSwipeTravel && std::abs(travel.y()) > std::abs(travel.x()) &&
            speed > kMenuSwipeSpeed)
            emit menuSwipe();
    }
    if (m_touches.isEmpty()) {
        m_gestureFired = false;
        m_dragAccum = 0;
        m_startSpread = -1;
    }
}

qreal HomeGestures::spread() const {
    if (m_touches.size() < 2) return 0;
    QPointF centroid;
    for (const Finger& finger : m_touches) centroid += finger.position;
    centroid /= qreal(m_touches.size());
    qreal sum = 0;
    for (const Finger& finger : m_touches)
        sum += std::hypot(finger.position.x() - centroid.x(), finger.position.y() - centroid.y());
    return sum / qreal(m_touches.size());
}

void HomeGestures::fire(const QString& name, bool edge) {
    if (edge) {
        m_dragAccum = 0;
        m_edgeFired = true;
    } else {
        m_gestureFired = true;
    }
    emit shortcut(name, edge);
}

void HomeGestures::reset() {
    m_touches.clear();
    m_maxTouches = 0;
    m_dragAccum = 0;
    m_gestureFired = false;
    m_edgeFired = false;
    m_startSpread = -1;
}

}  // namespace corvanta
