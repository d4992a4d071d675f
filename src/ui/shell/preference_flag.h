#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "core/app_store.h"

namespace corvanta {

// One boolean key of the preferences store, kept apart from the state document (such as whether
// the guided tour has been shown). An absent key reads as false.
class PreferenceFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(bool value READ value NOTIFY valueChanged)

public:
    explicit PreferenceFlag(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString key() const { return m_key; }
    void setKey(const QString& key);
    bool value() const { return m_value; }

    Q_INVOKABLE void set(bool value);

signals:
    void storeChanged();
    void keyChanged();
    void valueChanged();

private:
    void reread();

    QPointer<AppStore> m_store;
    QString m_key;
    bool m_value = false;
};

}  // namespace corvanta
