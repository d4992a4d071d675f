#include "remote_input_sender.h"

#include <QCborMap>

#include "net/phone_link.h"

namespace corvanta {

RemoteInputSender::RemoteInputSender(QObject* parent) : QObject(parent) {}

void RemoteInputSender::setStore(AppStore* store) {
    if (m_store == store) return;
    m_store = store;
    emit storeChanged();
}

void RemoteInputSender::send(const QVariantMap& message) {
    auto* link = m_store ? dynamic_cast<net::PhoneLink*>(m_store->services()) : nullptr;
    if (link) link->requestRemoteInput(QCborMap::fromVariantMap(message));
}

}  // namespace corvanta
