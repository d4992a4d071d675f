#include "pairing_code_view.h"

#include <algorithm>

#include <QDateTime>

#include "core/role_services.h"
#include "net/pairing_uri.h"
#include "net/web_pairing_link.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// Without a known network address the computer is reachable only from itself; a phone role on the
// same machine can still pair through the link.
const QString kLoopbackHost = u"127.0.0.1"_s;

}  // namespace

PairingCodeView::PairingCodeView(QObject* parent) : QObject(parent) {
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &PairingCodeView::refresh);
}

void PairingCodeView::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &PairingCodeView::refresh);
    emit storeChanged();
    updateTicker();
    refresh();
}

void PairingCodeView::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged();
    updateTicker();
    refresh();
}

void PairingCodeView::updateTicker() {
    if (m_active && m_store) {
        m_ticker.start();
    } else {
        m_ticker.stop();
    }
}

int PairingCodeView::secondsLeftAt(qint64 expiresAt, qint64 now) {
    const qint64 remaining = expiresAt - now;
    // Ceiling division that also holds for negative remainders.
    const qint64 seconds = remaining > 0 ? (remaining + 999) / 1000 : -((-remaining) / 1000);
    return int(std::clamp<qint64>(seconds, 0, kMaxSecondsShown));
}

void PairingCodeView::newCode() {
    if (!m_store || !m_store->services()) return;
    m_store->services()->generatePairingCode();
}

void PairingCodeView::setAllowUnencryptedPhones(bool allow) {
    if (!m_store || m_store->settings().allowUnencryptedPhones == allow) return;
    Settings settings = m_store->settings();
    settings.allowUnencryptedPhones = allow;
    m_store->replaceSettings(settings);
    m_store->changed();
}

void PairingCodeView::refresh() {
    QString code;
    int secondsLeft = 0;
    QString link;
    QString webLink;
    if (m_store) {
        const SessionState& session = m_store->session();
        if (session.pairingCode) {
            code = session.pairingCode->code;
            secondsLeft = secondsLeftAt(session.pairingCode->expiresAt, QDateTime::currentMSecsSinceEpoch());
            const QString host = session.localIp.value_or(QString());
            link = net::pairingUri(host.isEmpty() ? kLoopbackHost : host, session.serverPort, code,
                                   session.fingerprint);
            webLink = net::webPairingLink(host.isEmpty() ? kLoopbackHost : host, session.serverPort, code,
                                          session.fingerprint);
        }
    }
    if (!code.isEmpty()) m_sawCode = true;
    const bool expired = code.isEmpty() ? m_sawCode : secondsLeft < 1;

    if (code != m_code) {
        m_code = code;
        emit codeChanged();
    }
    if (secondsLeft != m_secondsLeft) {
        m_secondsLeft = secondsLeft;
        emit secondsLeftChanged();
    }
    if (expired != m_expired) {
        m_expired = expired;
        emit expiredChanged();
    }
    if (link != m_pairingLink || webLink != m_webLink) {
        m_pairingLink = link;
        m_webLink = webLink;
        emit pairingLinkChanged();
    }
    const bool allowUnencrypted = m_store && m_store->settings().allowUnencryptedPhones;
    if (allowUnencrypted != m_allowUnencrypted) {
        m_allowUnencrypted = allowUnencrypted;
        emit allowUnencryptedPhonesChanged();
    }
}

}  // namespace corvanta
