#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "core/app_store.h"

namespace corvanta {

// Whether the first-run slides have been seen, kept in the store's settings so they show once per
// store; the slides mark them seen when the user finishes them.
class OnboardingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool seen READ seen NOTIFY seenChanged)

public:
    explicit OnboardingState(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool seen() const { return m_seen; }

    // Saves the settings with the slides marked seen and notifies the store's listeners.
    Q_INVOKABLE void markSeen();

signals:
    void storeChanged();
    void seenChanged();

private:
    void refresh();

    QPointer<AppStore> m_store;
    bool m_seen = false;
};

}  // namespace corvanta
