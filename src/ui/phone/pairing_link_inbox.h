#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "core/app_store.h"

namespace corvanta {

// Where a pairing link handed to the phone program (its argument, a clicked link) waits, at the
// phone's root screen. A link that would replace the paired computer is asked about first, whatever
// screen is shown; the pairing screen takes a link only once it may (PhonePairing). A link not taken
// within its minute is dropped.
class PairingLinkInbox : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // "Pair with <name> at <host>? This replaces <current computer>."; empty when there is nothing to ask.
    Q_PROPERTY(QString question READ question NOTIFY questionChanged)

public:
    explicit PairingLinkInbox(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString question() const { return m_question; }

    // The answer to the question: the link may replace the paired computer, or it is dropped.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void decline();

    // The waiting link may be used to pair now: still within its minute, and either agreed to or
    // replacing nothing.
    static bool mayPair(const AppStore& store);

signals:
    void storeChanged();
    void questionChanged();

private:
    void refresh();
    void dropExpiredLink();

    QPointer<AppStore> m_store;
    QString m_question;
    QTimer m_expiry;
};

}  // namespace corvanta
