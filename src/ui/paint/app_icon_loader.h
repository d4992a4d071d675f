#pragma once

#include <optional>

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include <QCoro/QCoroTask>

#include "core/app_store.h"

namespace corvanta {

// Finds the icon of one application for MacAppIcon: from the process-wide cache, else by asking the
// store once. While it waits, loading is true; afterwards hasIcon tells whether source shows it.
class AppIconLoader : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString appPath READ appPath WRITE setAppPath NOTIFY appPathChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY resultChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY resultChanged)
    Q_PROPERTY(QString source READ source NOTIFY resultChanged)

public:
    explicit AppIconLoader(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString appPath() const { return m_appPath; }
    void setAppPath(const QString& path);
    bool loading() const { return m_loading; }
    bool hasIcon() const { return m_hasIcon; }
    // image://corvanta/appicon/…, empty without an icon.
    QString source() const;

    void classBegin() override;
    void componentComplete() override;

signals:
    void storeChanged();
    void appPathChanged();
    void resultChanged();

private:
    QCoro::Task<> resolve();
    void scheduleResolve();
    void finish(bool hasIcon);

    QPointer<AppStore> m_store;
    QString m_appPath;
    QString m_key;
    bool m_completed = false;
    bool m_scheduled = false;
    bool m_loading = true;
    bool m_hasIcon = false;
    quint64 m_generation = 0;  // a newer path makes the answer for an older one moot
};

// Makes the image provider of this module known to the engine that shows the item.
void ensureImageProvider(QObject* item);

}  // namespace corvanta
