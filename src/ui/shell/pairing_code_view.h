#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "core/app_store.h"

namespace corvanta {

// The computer's pairing code as the pairing screens show it: the digits, the seconds left, whether
// it has expired, and the link its QR code carries. While active it re-reads the clock every second,
// so a code runs out on screen without the store saying anything.
class PairingCodeView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool expired READ expired NOTIFY expiredChanged)
    Q_PROPERTY(QString pairingLink READ pairingLink NOTIFY pairingLinkChanged)
    // The same code as the web page's address, for a phone without the app.
    Q_PROPERTY(QString webLink READ webLink NOTIFY pairingLinkChanged)
    Q_PROPERTY(bool allowUnencryptedPhones READ allowUnencryptedPhones WRITE setAllowUnencryptedPhones NOTIFY
                   allowUnencryptedPhonesChanged)

public:
    static constexpr int kMaxSecondsShown = 999;

    explicit PairingCodeView(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool active() const { return m_active; }
    void setActive(bool active);

    bool hasCode() const { return !m_code.isEmpty(); }
    QString code() const { return m_code; }
    int secondsLeft() const { return m_secondsLeft; }
    // The code has run out, or the code this view showed was withdrawn (too many wrong attempts)
    // and nothing replaced it: either way the user needs a new one.
    bool expired() const { return m_expired; }
    // "corvanta://pair?host=…&port=…&code=…&fp=…"; empty without a code.
    QString pairingLink() const { return m_pairingLink; }
    QString webLink() const { return m_webLink; }
    // The setting that lets phones pair and resume without encryption; turning it off ends the links
    // of the plain phones.
    bool allowUnencryptedPhones() const { return m_allowUnencrypted; }
    void setAllowUnencryptedPhones(bool allow);

    // Whole seconds until expiry, rounded up and held within 0…999.
    static int secondsLeftAt(qint64 expiresAt, qint64 now);

    // Replaces the code by a new one.
    Q_INVOKABLE void newCode();

signals:
    void storeChanged();
    void activeChanged();
    void codeChanged();
    void secondsLeftChanged();
    void expiredChanged();
    void pairingLinkChanged();
    void allowUnencryptedPhonesChanged();

private:
    void refresh();
    void updateTicker();

    QPointer<AppStore> m_store;
    QTimer m_ticker;
    bool m_active = true;
    QString m_code;
    bool m_sawCode = false;
    int m_secondsLeft = 0;
    bool m_expired = false;
    QString m_pairingLink;
    QString m_webLink;
    bool m_allowUnencrypted = false;
};

}  // namespace corvanta
