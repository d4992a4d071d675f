#include "device_list_model.h"

namespace corvanta {

DeviceListModel::DeviceListModel(QObject* parent) : KeyedListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &DeviceListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DeviceListModel::countChanged);
}

void DeviceListModel::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &DeviceListModel::refresh);
    emit storeChanged();
    refresh();
}

void DeviceListModel::refresh() {
    syncTo(m_store ? m_store->devices() : QList<Device>());
    const QString first = rows().isEmpty() ? QString() : rows().first().name;
    if (first == m_firstName) return;
    m_firstName = first;
    emit firstNameChanged();
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
    return {{DeviceIdRole, "deviceId"},    {NameRole, "name"}, {PlatformRole, "platform"},
            {ModelRole, "model"},          {OsRole, "os"},     {PairedAtRole, "pairedAt"},
            {LastSeenAtRole, "lastSeenAt"}};
}

QVariant DeviceListModel::value(const Device& device, int role) const {
    switch (role) {
        case DeviceIdRole:
            return device.id;
        case NameRole:
            return device.name;
        case PlatformRole:
            return device.platform;
        case ModelRole:
            return device.model.value_or(QString());
        case OsRole:
            return device.os.value_or(QString());
        case PairedAtRole:
            return device.pairedAt;
        case LastSeenAtRole:
            return device.lastSeenAt;
        default:
            return {};
    }
}

}  // namespace corvanta
