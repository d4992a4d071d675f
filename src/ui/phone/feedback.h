#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QJSEngine;
class QQmlEngine;

namespace corvanta {

// The device's touch feedback: haptic impacts and the system's click sound. Desktop builds have
// neither, so there the requests only surface as signals, for a platform layer to act on.
class Feedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Impact { Light, Medium, Heavy };
    Q_ENUM(Impact)

    explicit Feedback(QObject* parent = nullptr) : QObject(parent) {}
    static Feedback* create(QQmlEngine*, QJSEngine*) { return new Feedback; }

    Q_INVOKABLE void impact(corvanta::Feedback::Impact strength) { emit impacted(strength); }
    Q_INVOKABLE void click() { emit clicked(); }

signals:
    void impacted(corvanta::Feedback::Impact strength);
    void clicked();
};

}  // namespace corvanta
