#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "core/app_store.h"

namespace corvanta {

// Where the trackpad, the keyboard and the screen viewer hand their pointer, scroll, text and
// shortcut messages: the phone's link to the computer. Messages are dropped without notice unless
// the phone role's link is connected.
class RemoteInputSender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit RemoteInputSender(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);

    // {"type": "remoteText", "text": …} and the like, as the screens build them.
    Q_INVOKABLE void send(const QVariantMap& message);

signals:
    void storeChanged();

private:
    QPointer<AppStore> m_store;
};

}  // namespace corvanta
