#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "core/app_store.h"

namespace corvanta {

// The computer's screen stream as its panel shows it: whether it runs, whether a phone is there
// to watch, the displays to choose from; and the operations to start, stop and move it.
class ScreenShareState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool sharing READ sharing NOTIFY sharingChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    // Sharing, and a phone watches: frames are being captured and sent.
    Q_PROPERTY(bool watched READ watched NOTIFY watchedChanged)
    // One entry per display in store order: {"id": int, "label": "Name (1920x1080)"}.
    Q_PROPERTY(QVariantList displays READ displays NOTIFY displaysChanged)
    // The chosen display's id, -1 when none is chosen.
    Q_PROPERTY(int selectedDisplayId READ selectedDisplayId NOTIFY selectedDisplayIdChanged)
    // A start, stop or display change is under way.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit ScreenShareState(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool sharing() const { return m_sharing; }
    bool connected() const { return m_connected; }
    bool watched() const { return m_watched; }
    QVariantList displays() const { return m_displays; }
    int selectedDisplayId() const { return m_selectedDisplayId; }
    bool busy() const { return m_pending > 0; }

    // Stops the stream when it runs, starts it otherwise; failed(error) when that did not work.
    Q_INVOKABLE void toggle();
    // Chooses the display; a running stream restarts on it; failed(error) when the restart did not work.
    Q_INVOKABLE void selectDisplay(int displayId);

signals:
    void storeChanged();
    void sharingChanged();
    void connectedChanged();
    void watchedChanged();
    void displaysChanged();
    void selectedDisplayIdChanged();
    void busyChanged();
    void failed(const QString& error);

private:
    void refresh();
    void setPending(int pending);
    QCoro::Task<> finish(QCoro::Task<std::optional<QString>> operation);

    QPointer<AppStore> m_store;
    bool m_sharing = false;
    bool m_connected = false;
    bool m_watched = false;
    QVariantList m_displays;
    int m_selectedDisplayId = -1;
    int m_pending = 0;  // operations under way
};

}  // namespace corvanta
