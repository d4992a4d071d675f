#pragma once

#include <QtQml/qqmlregistration.h>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>

namespace corvanta {

// The home screen's touch gestures, watched beside whatever the fingers press (pager, tiles,
// buttons), never instead of it: three fingers swiped up or down or pinched, one finger dragged
// along the left or right edge, and a quick swipe up that asks for the menu. It reads the target's
// window's touch events (and real mouse drags, as one finger) without accepting any of them.
class HomeGestures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    static constexpr qreal kSwipeDistance = 100;  // summed over the fingers
    static constexpr qreal kPinchDistance = 40;   // fall of the fingers' mean spread
    static constexpr qreal kEdgeZone = 60;
    static constexpr qreal kEdgeStep = 15;
    static constexpr qreal kMenuSwipeSpeed = 300;  // logical pixels per second, upwards
    static constexpr qreal kMenuSwipeTravel = 24;

    explicit HomeGestures(QObject* parent = nullptr);
    ~HomeGestures() override;

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The gesture steps themselves, in the target's coordinates; the event filter feeds them.
    void press(int id, QPointF position);
    void move(int id, QPointF position);
    void release(int id);

signals:
    void targetChanged();
    void enabledChanged();
    // A shortcut for the computer; `edge` for the edge drags (a selection click), else a three-finger
    // gesture (a heavy impact).
    void shortcut(const QString& name, bool edge);
    void menuSwipe();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Finger {
        QPointF position;
        QPointF start;
        qint64 startedAt = 0;
        QPointF recent;  // position and time of the start of the last 100 ms
        qint64 recentAt = 0;
    };

    void watchWindow();
    qreal spread() const;
    void fire(const QString& name, bool edge);
    void reset();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    bool m_enabled = true;
    QElapsedTimer m_clock;

    QHash<int, Finger> m_touches;
    int m_maxTouches = 0;
    qreal m_dragAccum = 0;
    bool m_gestureFired = false;
    bool m_edgeFired = false;  // an edge drag changed volume or brightness: not also a menu swipe
    qreal m_startSpread = -1;
};

}  // namespace corvanta
