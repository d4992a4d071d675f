#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// Whether someone is using the program right now: an input event within the last few seconds, in an
// active (focused) window. Animations that only decorate (drifting backdrops, pulses) run while
// `lively` holds and hold still otherwise, so a program nobody touches draws no frames.
class UserActivity : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool lively READ lively NOTIFY livelyChanged)
    Q_PROPERTY(int restAfterMs READ restAfterMs WRITE setRestAfterMs NOTIFY restAfterMsChanged)

public:
    static constexpr int kDefaultRestAfterMs = 5000;

    explicit UserActivity(QObject* parent = nullptr);
    ~UserActivity() override;
    static UserActivity* create(QQmlEngine*, QJSEngine*);

    bool lively() const { return m_lively; }
    int restAfterMs() const { return m_restTimer.interval(); }
    void setRestAfterMs(int ms);

signals:
    void livelyChanged();
    void restAfterMsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();
    void setLively(bool lively);

    QTimer m_restTimer;
    bool m_lively = false;
    bool m_active = false;
};

}  // namespace corvanta
