#include "device_list_model.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QString orFallback(const std::optional<QString>& text, const QString& fallback) {
    return text && !text->isEmpty() ? *text : fallback;
}

qsizetype indexOfId(const QList<Device>& devices, const QString& id, qsizetype from) {
    for (qsizetype i = from; i < devices.size(); ++i) {
        if (devices[i].id == id) return i;
    }
    return -1;
}

}  // namespace

DeviceListModel::DeviceListModel(QObject* parent) : QAbstractListModel(parent) {}

void DeviceListModel::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &DeviceListModel::sync);
    emit storeChanged();
    sync();
}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QString DeviceListModel::displayName(const Device& device) {
    return device.name.isEmpty() ? u"Phone"_s : device.name;
}

QString DeviceListModel::detailLine(const Device& device) {
    return orFallback(device.model, u"Phone"_s) + u" · "_s + orFallback(device.os, u"OS"_s);
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Device& device = m_devices[index.row()];
    switch (role) {
        case DeviceIdRole:
            return device.id;
        case Qt::DisplayRole:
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

void DeviceListModel::sync() {
    const QList<Device> target = m_store ? m_store->devices() : QList<Device>();
    if (target == m_devices) return;
    const int before = count();

    // Rows whose device is gone, from the back so the indexes ahead stay valid.
    for (qsizetype row = m_devices.size() - 1; row >= 0; --row) {
        if (indexOfId(target, m_devices[row].id, 0) >= 0) continue;
        beginRemoveRows({}, int(row), int(row));
        m_devices.removeAt(row);
        endRemoveRows();
    }
    // Then row by row into the target order: keep, move up from further down, or insert.
    for (qsizetype row = 0; row < target.size(); ++row) {
        const Device& wanted = target[row];
        const qsizetype found = indexOfId(m_devices, wanted.id, row);
        if (found < 0) {
            beginInsertRows({}, int(row), int(row));
            m_devices.insert(row, wanted);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows({}, int(found), int(found), {}, int(row));
            m_devices.move(found, row);
            endMoveRows();
        }
        if (!(m_devices[row] == wanted)) {
            m_devices[row] = wanted;
            emit dataChanged(index(int(row)), index(int(row)));
        }
    }
    // Left over only when a stored list held one id twice.
    if (m_devices.size() > target.size()) {
        beginRemoveRows({}, int(target.size()), int(m_devices.size() - 1));
        m_devices.resize(target.size());
        endRemoveRows();
    }
    if (count() != before) emit countChanged();
}

}  // namespace corvanta
