#include "pairing_link_inbox.h"

#include <chrono>

#include "net/pairing_uri.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const Device* pairedComputer(const AppStore& store) {
    for (const Device& device : store.devices()) {
        if (device.platform == u"mac"_s) return &device;
    }
    return nullptr;
}

const ReceivedPairingLink* usableLink(const AppStore& store) {
    const std::optional<ReceivedPairingLink>& link = store.session().pairingLink;
    return link && !link->usableUntil.hasExpired() ? &*link : nullptr;
}

// The question for a usable link that would take the paired computer's place; empty when there is
// none. A link that pairs with nothing (refused, not a link) replaces nothing either.
QString questionFor(const AppStore& store) {
    const ReceivedPairingLink* link = usableLink(store);
    const Device* current = pairedComputer(store);
    if (!link || link->confirmed || !current) return {};
    const net::ScanReading reading = net::readScannedText(link->text.trimmed());
    if (reading.verdict != net::ScanVerdict::accepted) return {};

    // A bare code pairs with the computer discovery found, as the pairing screen does.
    const std::optional<FoundMac>& found = store.session().foundMac;
    const QString host = reading.pairing.host.value_or(found ? found->host : QString());
    // The link names no computer; a beacon from its address tells which one it is.
    const QString name = found && found->host == host ? found->name : u"PC/Mac"_s;
    const QString currentName = current->name.isEmpty() ? store.session().macName : current->name;
    return u"Pair with %1 at %2? This replaces %3."_s.arg(name, host, currentName);
}

}  // namespace

PairingLinkInbox::PairingLinkInbox(QObject* parent) : QObject(parent) {
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &PairingLinkInbox::dropExpiredLink);
}

void PairingLinkInbox::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &PairingLinkInbox::refresh);
    refresh();
    emit storeChanged();
}

bool PairingLinkInbox::mayPair(const AppStore& store) {
    return usableLink(store) && questionFor(store).isEmpty();
}

void PairingLinkInbox::accept() {
    if (!m_store || !usableLink(*m_store)) return;
    m_store->session().pairingLink->confirmed = true;
    m_store->notifyListeners();
}

void PairingLinkInbox::decline() {
    if (!m_store || !m_store->session().pairingLink) return;
    m_store->session().pairingLink.reset();
    m_store->notifyListeners();
}

void PairingLinkInbox::refresh() {
    if (m_store && m_store->session().pairingLink) {
        const auto remaining = m_store->session().pairingLink->usableUntil.remainingTimeAsDuration();
        m_expiry.start(std::chrono::duration_cast<std::chrono::milliseconds>(remaining));
    } else {
        m_expiry.stop();
    }
    const QString question = m_store ? questionFor(*m_store) : QString();
    if (question != m_question) {
        m_question = question;
        emit questionChanged();
    }
}

void PairingLinkInbox::dropExpiredLink() {
    if (!m_store || !m_store->session().pairingLink ||
        !m_store->session().pairingLink->usableUntil.hasExpired())
        return;
    m_store->session().pairingLink.reset();
    m_store->notifyListeners();
}

}  // namespace corvanta
