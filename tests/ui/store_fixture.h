#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

#include "core/app_store.h"
#include "core/role_services.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"

namespace corvanta::test {

// Role services that answer icon requests from a script and record them. Answers can be held
// back until release(), to look at a view while it waits.
class IconServices : public QObject, public RoleServices {
    Q_OBJECT

public:
    enum class Answer { Bytes, None, Fail };
    struct Script {
        Answer answer = Answer::None;
        QByteArray bytes;
    };

    QCoro::Task<> start() override { co_return; }
    void stateChanged() override {}
    QCoro::Task<> goOffline() override { co_return; }
    void dispose() override {}
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) override;

    void release() { emit released(); }

    QHash<QString, Script> scripts;
    QStringList requests;
    bool hold = false;

signals:
    void released();
};

// A ready-to-use store in either role over in-memory preferences, with scripted icon answers; QML
// tests create it as StoreFixture.
class StoreFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvanta::AppStore* store READ store CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit StoreFixture(QObject* parent = nullptr);
    ~StoreFixture() override;

    AppStore* store() const { return m_store.get(); }
    bool ready() const { return m_store->ready(); }
    IconServices* services() const { return m_services; }

    Q_INVOKABLE void setLiveData(const QString& key, const QString& value);
    Q_INVOKABLE void clearLiveData();
    Q_INVOKABLE void setFeedback(bool sound, bool haptic);
    // mode: "bytes" (the PNG of pngBase64), "garbage" (bytes that are no picture), "none", "fail".
    Q_INVOKABLE void scriptIcon(const QString& path, const QString& mode);
    Q_INVOKABLE int requestsFor(const QString& path) const { return int(m_services->requests.count(path)); }
    Q_INVOKABLE void holdIcons(bool hold) { m_services->hold = hold; }
    Q_INVOKABLE void releaseIcons() { m_services->release(); }
    // Base64 of a small PNG in one colour: a tile picture.
    Q_INVOKABLE static QString pngBase64(const QString& color, int width = 16, int height = 16);

signals:
    void readyChanged();

private:
    platform::FakePrefsStore m_prefs;
    platform::FakeSecretProtector m_secrets;
    IconServices* m_services = nullptr;  // owned by the store
    std::unique_ptr<AppStore> m_store;
    bool m_announcedReady = false;
};

}  // namespace corvanta::test
