#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace corvanta::test {

// Stands where the link to the computer would: records every remote-input message with the moment
// (milliseconds on a steady clock, with fractions) it was handed over.
class RemoteInputRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList messages READ messages NOTIFY sent)
    Q_PROPERTY(QVariantList times READ times NOTIFY sent)

public:
    explicit RemoteInputRecorder(QObject* parent = nullptr) : QObject(parent) { m_clock.start(); }

    QVariantList messages() const { return m_messages; }
    QVariantList times() const { return m_times; }

    Q_INVOKABLE void send(const QVariantMap& message) {
        m_messages.append(message);
        m_times.append(double(m_clock.nsecsElapsed()) / 1e6);
        emit sent();
    }
    Q_INVOKABLE void clear() {
        m_messages.clear();
        m_times.clear();
        emit sent();
    }

signals:
    void sent();

private:
    QElapsedTimer m_clock;
    QVariantList m_messages;
    QVariantList m_times;
};

}  // namespace corvanta::test
