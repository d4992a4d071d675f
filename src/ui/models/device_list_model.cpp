#include "device_list_model.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QString orFallback(const std::optional<QString>& text, const QString& fallback) {
    return text && !text->isEmpty() ? *text : fallback;
}

}  // namespace

DeviceListModel::DeviceListModel(QObject* parent) : KeyedListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &DeviceListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DeviceListModel::countChanged);
}

void DeviceListModel::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &DeviceListModel::sync);
    emit storeChanged();
    sync();
}

void DeviceListModel::sync() {
    syncTo(m_store ? m_store->devices() : QList<Device>());
    const QString first = rows().isEmpty() ? QString() : rows().first().name;
    if (first == m_firstName) return;
    m_firstName = first;
    emit firstNameChanged();
}

QString DeviceListModel::displayName(const Device& device) {
    return device.name.isEmpty() ? u"Phone"_s : device.name;
}

QString DeviceListModel::detailLine(const Device& device) {
    return orFallback(device.model, u"Phone"_s) + u" · "_s + orFallback(device.os, u"OS"_s);
}

QVariant DeviceListModel::value(const Device& device, int role) const {
    switch (role) {
        case DeviceIdRole:
            return device.id;
        case NameRole:
            return displayName(device);
        case DetailRole:
            return detailLine(device);
        case PlatformRole:
            return device.platform;
        case PairedAtRole:
            return double(device.pairedAt);
        default:
            return {};
    }
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
    return {{DeviceIdRole, "deviceId"},
            {NameRole, "name"},
            {DetailRole, "detail"},
            {PlatformRole, "platform"},
            {PairedAtRole, "pairedAt"}};
}

}  // namespace corvanta
