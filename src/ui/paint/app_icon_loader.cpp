#include "app_icon_loader.h"

#include <exception>

#include <QDebug>
#include <QQmlEngine>
#include <QTimer>

#include "core/app_store.h"
#include "image_cache.h"
#include "image_provider.h"

using namespace Qt::StringLiterals;

namespace corvanta {

void ensureImageProvider(QObject* item) {
    QQmlEngine* engine = qmlEngine(item);
    const QString id = QString::fromLatin1(ImageProvider::kId);
    if (engine && !engine->imageProvider(id)) engine->addImageProvider(id, new ImageProvider);
}

AppIconLoader::AppIconLoader(QObject* parent) : QObject(parent) {}

void AppIconLoader::setStore(AppStore* store) {
    if (m_store == store) return;
    m_store = store;
    emit storeChanged();
}

void AppIconLoader::setAppPath(const QString& path) {
    if (m_appPath == path) return;
    m_appPath = path;
    emit appPathChanged();
    // Each instance resolves once; a view that is handed another application starts over for it
    // rather than keep showing the previous application's icon.
    if (m_completed) {
        m_loading = true;
        m_hasIcon = false;
        emit resultChanged();
        scheduleResolve();
    }
}

QString AppIconLoader::source() const {
    return m_hasIcon ? ImageProvider::appIconUrl(m_key) : QString();
}

void AppIconLoader::classBegin() {}

void AppIconLoader::componentComplete() {
    m_completed = true;
    ensureImageProvider(this);
    scheduleResolve();
}

void AppIconLoader::scheduleResolve() {
    if (m_scheduled) return;
    m_scheduled = true;
    // After the first frame: a view that is gone by then asks for nothing.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        resolve();
    });
}

QCoro::Task<> AppIconLoader::resolve() {
    const QString key = AppIconCache::keyFor(m_appPath);
    const quint64 generation = ++m_generation;
    m_key = key;
    if (const auto cached = AppIconCache::shared().lookup(key)) {
        finish(cached->has_value());
        co_return;
    }
    QPointer<AppStore> store = m_store;
    if (!store) {  // a preview without a store: nothing to ask, nothing to remember
        finish(false);
        co_return;
    }
    QPointer<AppIconLoader> self(this);
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await store->getAppIcon(key);
    } catch (const std::exception& error) {
        qWarning().noquote() << u"App icon lookup failed: "_s + QString::fromUtf8(error.what());
        bytes.reset();
    }
    AppIconCache::shared().store(key, bytes);
    if (self && self->m_generation == generation) self->finish(bytes.has_value());
}

void AppIconLoader::finish(bool hasIcon) {
    m_loading = false;
    m_hasIcon = hasIcon;
    emit resultChanged();
}

}  // namespace corvanta
