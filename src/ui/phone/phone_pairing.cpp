#include "phone_pairing.h"

#include <QTimer>

#include "net/pairing_uri.h"
#include "net/phone_link.h"
#include "pairing_link_inbox.h"

using namespace Qt::StringLiterals;

namespace corvanta {

PhonePairing::PhonePairing(QObject* parent) : QObject(parent) {}

void PhonePairing::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &PhonePairing::refresh);
    refresh();
    emit storeChanged();
}

void PhonePairing::refresh() {
    const SessionState* session = m_store ? &m_store->session() : nullptr;
    const QString name = session && session->foundMac ? session->foundMac->name : QString();
    const QString host = session && session->foundMac ? session->foundMac->host : QString();
    const int port = session && session->foundMac ? session->foundMac->port : 0;
    if (name != m_foundMacName || host != m_foundMacHost || port != m_foundMacPort) {
        m_foundMacName = name;
        m_foundMacHost = host;
        m_foundMacPort = port;
        emit foundMacChanged();
    }
    QString paired;
    if (m_store) {
        for (const Device& device : m_store->devices()) {
            if (device.platform == u"mac"_s && device.canResume()) paired = device.name;
        }
    }
    if (paired != m_pairedMacName) {
        m_pairedMacName = paired;
        emit pairedMacChanged();
    }
    const bool canWake = session && session->macAddress && !session->macAddress->isEmpty();
    if (canWake != m_canWake) {
        m_canWake = canWake;
        emit canWakeChanged();
    }
    const bool pending = m_store && PairingLinkInbox::mayPair(*m_store);
    if (pending != m_hasPendingLink) {
        m_hasPendingLink = pending;
        emit pendingLinkChanged();
    }
}

net::PhoneLink* PhonePairing::link() const {
    return m_store ? dynamic_cast<net::PhoneLink*>(m_store->services()) : nullptr;
}

QVariantMap PhonePairing::readScan(const QString& text) {
    const net::ScanReading reading = net::readScannedText(text);
    static const QString verdicts[] = {u"ignored"_s, u"refused"_s, u"accepted"_s};
    return {{u"verdict"_s, verdicts[int(reading.verdict)]},
            {u"code"_s, reading.pairing.code},
            {u"host"_s, reading.pairing.host.value_or(QString())},
            {u"port"_s, int(reading.pairing.port.value_or(0))},
            {u"fingerprint"_s, reading.pairing.fingerprint.value_or(QString())}};
}

int PhonePairing::submitPairing(const QString& code, const QString& host, int port,
                                const QString& fingerprint) {
    const int attempt = ++m_attempts;
    net::PhoneLink* phoneLink = link();
    if (!phoneLink || port < 1 || port > 65535) {
        // Answered on the next turn, like any pairing, so the screen sees its own state first.
        const QString error = u"Couldn\u2019t reach the PC/Mac at "_s + host + u':' + QString::number(port);
        QTimer::singleShot(0, this, [this, attempt, error] { emit pairingFinished(attempt, false, error); });
        return attempt;
    }
    const std::optional<QString> pinned = fingerprint.isEmpty() ? std::nullopt : std::optional(fingerprint);
    QCoro::connect(phoneLink->submitPairing(code, host, quint16(port), pinned), this,
                   [this, attempt](const net::PairingResult& result) {
                       emit pairingFinished(attempt, result.ok, result.error.value_or(QString()));
                   });
    return attempt;
}

void PhonePairing::reconnect() {
    if (net::PhoneLink* phoneLink = link()) phoneLink->reconnectPhone();
}

void PhonePairing::wakeMac() {
    if (net::PhoneLink* phoneLink = link()) phoneLink->wakeMac();
}

QString PhonePairing::takePendingLink() {
    if (!m_store || !PairingLinkInbox::mayPair(*m_store)) return {};
    const QString text = m_store->session().pairingLink->text;
    // Taken once: its code is one guess, which a second use would spend again.
    m_store->session().pairingLink.reset();
    refresh();
    return text;
}

}  // namespace corvanta
