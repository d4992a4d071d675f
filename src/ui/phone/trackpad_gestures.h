#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>

#include "feedback.h"

namespace corvanta {

// What the trackpad makes of the fingers on its surface, by their number: one moves the pointer
// and taps (a second tap soon after makes a right click), two scroll and tap for a right click,
// three swipe up or down or pinch for the system's shortcuts (once per touch).
//
// Pointer and scroll movement leaves at most once per throttle interval, as the sum of everything
// since the last message, so no movement is lost; a change between moving and scrolling sends what
// is pending at once. After a pause the first movement leaves on the next turn of the event loop. A single
// finger's first few pixels are held back until it is clearly no tap, then sent with the rest, so a tap does
// not nudge the pointer off what it clicks.
class TrackpadGestures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pointerCount READ pointerCount NOTIFY pointerCountChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // Where the fingers are, on average; kept after they lift.
    Q_PROPERTY(QPointF focalPoint READ focalPoint NOTIFY focalPointChanged)

public:
    struct Finger {
        int id = 0;
        QPointF position;
    };

    static constexpr double kMoveGain = 2.8;
    static constexpr std::chrono::milliseconds kThrottle{8};
    static constexpr std::chrono::milliseconds kTwoFingerTapTime{300};
    static constexpr double kTwoFingerTapSlop = 20;
    static constexpr double kSwipeDistance = 100;
    static constexpr double kPinchScale = 0.7;
    // A single finger moving less than this is still a tap.
    static constexpr double kTapSlop = 18;
    // A second tap this soon after the first one's lift, and this close to it, is a double tap.
    static constexpr std::chrono::milliseconds kDoubleTapTime{300};
    static constexpr double kDoubleTapSlop = 100;

    explicit TrackpadGestures(QObject* parent = nullptr);

    int pointerCount() const { return m_pointerCount; }
    QString status() const { return m_status; }
    QPointF focalPoint() const { return m_focal; }

    // Every change of the fingers on the surface: all that are down, none when the last one lifted.
    void track(const QList<Finger>& fingers);
    // The touch points of a touch area (objects with "pointId", "x", "y" and "pressed").
    Q_INVOKABLE void trackPoints(const QVariantList& points);
    // The buttons under the surface, and a secondary-button click on it.
    Q_INVOKABLE void primaryClick();
    Q_INVOKABLE void secondaryClick();
    // A mouse wheel over the surface scrolls like two fingers; one notch (120) is 8 units, which the
    // computer turns back into one notch.
    Q_INVOKABLE void wheel(double angleDeltaY);
    // Leaving the screen, or the system taking the touch over: pending movement and a pending tap are
    // dropped, and the touch ends without a click.
    Q_INVOKABLE void cancel();

signals:
    void pointerCountChanged();
    void statusChanged();
    void focalPointChanged();
    // A message for the computer.
    void send(const QVariantMap& message);
    void impact(corvanta::Feedback::Impact strength);
    // A click went out: the surface gives a short bounce.
    void pulse();
    // The last finger lifted.
    void touchEnded();

private:
    void begin(const QList<Finger>& fingers);
    void update(const QList<Finger>& fingers);
    void end();
    void setPointerCount(int count);
    void setStatus(const QString& status);
    void setFocal(QPointF focal);
    void fire(const QString& shortcut, const QString& status);
    void click(const QString& button, Feedback::Impact strength);
    void firePendingTap();
    void sendThrottled(const QString& type, double dx, double dy);
    void flushPending();

    // The current touch.
    QHash<int, QPointF> m_fingers;
    bool m_touching = false;
    int m_pointerCount = 0;
    QString m_status;
    QPointF m_focal;
    QElapsedTimer m_touchClock;
    QPointF m_path;  // the focal point's travel, counted only between frames with the same fingers
    double m_maxDistance = 0;
    int m_maxPointers = 0;
    bool m_gestureFired = false;
    double m_swipeAccumY = 0;
    double m_initialSpan = 0;  // the three fingers' spread when the pinch began
    bool m_tapCandidate = false;
    QPointF m_heldMove;
    QPointF m_touchStart;

    // A tap waiting to see whether a second one follows.
    QTimer m_doubleTapTimer;
    QPointF m_firstTapAt;
    bool m_secondTap = false;

    QTimer m_throttleTimer;
    QElapsedTimer m_lastSend;
    QString m_pendingType;
    double m_pendingDx = 0;
    double m_pendingDy = 0;
};

}  // namespace corvanta
