#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "core/app_store.h"

namespace corvanta::test {

// Puts a store into the states the designer's tests start from, and reads back what it holds:
// QML tests create it as DesignerFixture { store: … }.
class DesignerFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    using QObject::QObject;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);

    // Replaces the decks with decks in their stored form; the first becomes active.
    Q_INVOKABLE void setDecks(const QVariantList& decks);
    // The decks in their stored form.
    Q_INVOKABLE QVariantList decks() const;
    Q_INVOKABLE QString activeDeckId() const;
    Q_INVOKABLE void setOnboarded(bool seen);
    // Pairs one phone of that name (or removes every device with an empty name).
    Q_INVOKABLE void setPairedPhone(const QString& name);
    Q_INVOKABLE void setConnectionState(const QString& state);
    Q_INVOKABLE void setLiveData(const QString& key, const QString& value);
    Q_INVOKABLE bool preference(const QString& key) const;
    Q_INVOKABLE void setPreference(const QString& key, bool value);
    // Counts the store's notifications, to tell a change from none.
    Q_INVOKABLE int notifications() const { return m_notifications; }

signals:
    void storeChanged();

private:
    QPointer<AppStore> m_store;
    int m_notifications = 0;
};

}  // namespace corvanta::test
