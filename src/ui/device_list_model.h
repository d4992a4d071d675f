#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include "core/app_store.h"

namespace corvanta {

// The store's paired devices, in store order, as a list for views. On each store notification it
// changes only the rows that changed: inserted, removed, moved or updated.
class DeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        // The name, "Phone" for a device without one.
        NameRole,
        // Model and operating system, "Phone" and "OS" standing in for missing ones: "Pixel 8 · 14".
        DetailRole,
        PlatformRole,
        PairedAtRole,
    };
    Q_ENUM(Role)

    explicit DeviceListModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    int count() const { return int(m_devices.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString displayName(const Device& device);
    static QString detailLine(const Device& device);

signals:
    void storeChanged();
    void countChanged();

private:
    void sync();

    QPointer<AppStore> m_store;
    QList<Device> m_devices;
};

}  // namespace corvanta
