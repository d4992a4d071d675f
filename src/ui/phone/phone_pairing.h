#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "core/app_store.h"

namespace corvanta {

namespace net {
class PhoneLink;
}

// The phone's pairing operations for its welcome screen: what discovery found, whether the paired
// computer can be woken, reading a scanned or pasted text, pairing, and pairing links handed to the
// program from outside.
class PhonePairing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString foundMacName READ foundMacName NOTIFY foundMacChanged)
    Q_PROPERTY(QString foundMacHost READ foundMacHost NOTIFY foundMacChanged)
    Q_PROPERTY(int foundMacPort READ foundMacPort NOTIFY foundMacChanged)
    // The computer this phone is still paired with and can go back to without a code; empty when none.
    Q_PROPERTY(QString pairedMacName READ pairedMacName NOTIFY pairedMacChanged)
    Q_PROPERTY(bool canWake READ canWake NOTIFY canWakeChanged)
    Q_PROPERTY(bool hasPendingLink READ hasPendingLink NOTIFY pendingLinkChanged)

public:
    explicit PhonePairing(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString foundMacName() const { return m_foundMacName; }
    QString foundMacHost() const { return m_foundMacHost; }
    int foundMacPort() const { return m_foundMacPort; }
    QString pairedMacName() const { return m_pairedMacName; }
    // The paired computer's hardware address is known.
    bool canWake() const { return m_canWake; }
    bool hasPendingLink() const { return m_hasPendingLink; }

    // {"verdict": "accepted" | "refused" | "ignored", "code", "host" (empty for a bare code),
    //  "port" (0 when the link names none), "fingerprint" (empty when the link names none)}
    Q_INVOKABLE static QVariantMap readScan(const QString& text);
    // Starts pairing and returns the attempt's number; pairingFinished tells how it ended. A
    // non-empty fingerprint (from a pairing link) must be the computer's.
    Q_INVOKABLE int submitPairing(const QString& code, const QString& host, int port,
                                  const QString& fingerprint = {});
    // Goes back to the paired computer with the pairing it holds.
    Q_INVOKABLE void reconnect();
    // Sends the magic packet to the paired computer (nothing when its address is unknown).
    Q_INVOKABLE void wakeMac();
    // The pairing link waiting for the screen, now taken; empty when there is none it may use
    // (PairingLinkInbox::mayPair).
    Q_INVOKABLE QString takePendingLink();

signals:
    void storeChanged();
    void foundMacChanged();
    void pairedMacChanged();
    void canWakeChanged();
    void pendingLinkChanged();
    // error is empty when the pairing gave none.
    void pairingFinished(int attempt, bool ok, const QString& error);

private:
    void refresh();
    net::PhoneLink* link() const;

    QPointer<AppStore> m_store;
    QString m_foundMacName;
    QString m_foundMacHost;
    int m_foundMacPort = 0;
    QString m_pairedMacName;
    bool m_canWake = false;
    bool m_hasPendingLink = false;
    int m_attempts = 0;
};

}  // namespace corvanta
