#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include "core/app_store.h"
#include "keyed_list_model.h"

namespace corvanta {

// The store's paired devices in store order (newest first on the computer), row by row.
class DeviceListModel : public KeyedListModel<Device> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The first device's name, "" without devices.
    Q_PROPERTY(QString firstName READ firstName NOTIFY firstNameChanged)

public:
    enum Role {
        DeviceIdRole = Qt::UserRole + 1,
        NameRole,
        PlatformRole,
        ModelRole,  // "" when unknown
        OsRole,     // "" when unknown
        PairedAtRole,
        LastSeenAtRole,
    };
    Q_ENUM(Role)

    explicit DeviceListModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    int count() const { return rowCount(); }
    QString firstName() const { return m_firstName; }

    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();
    void countChanged();
    void firstNameChanged();

protected:
    QString keyOf(const Device& device) const override { return device.id; }
    QVariant value(const Device& device, int role) const override;

private:
    void refresh();

    QPointer<AppStore> m_store;
    QString m_firstName;
};

}  // namespace corvanta
