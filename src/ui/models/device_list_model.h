#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include "core/app_store.h"
#include "keyed_list_model.h"

namespace corvanta {

// The store's paired devices, in store order, as a list for views. It follows the store row by
// row: a pairing inserts (and, for a phone pairing again, removes) one row, a rename changes one.
class DeviceListModel : public KeyedListModel<Device> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The first paired device's name, for the design area's connection line.
    Q_PROPERTY(QString firstName READ firstName NOTIFY firstNameChanged)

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
    int count() const { return rowCount(); }
    QString firstName() const { return m_firstName; }

    QHash<int, QByteArray> roleNames() const override;

    static QString displayName(const Device& device);
    static QString detailLine(const Device& device);

signals:
    void storeChanged();
    void countChanged();
    void firstNameChanged();

protected:
    QString keyOf(const Device& device) const override { return device.id; }
    QVariant value(const Device& device, int role) const override;

private:
    void sync();

    QPointer<AppStore> m_store;
    QString m_firstName;
};

}  // namespace corvanta
