#include "store_fixture.h"

#include <stdexcept>

#include <QBuffer>
#include <QColor>
#include <QCoro/QCoroSignal>
#include <QImage>

using namespace Qt::StringLiterals;

namespace corvanta::test {

QCoro::Task<std::optional<QByteArray>> IconServices::fetchAppIcon(const QString& appPath) {
    requests << appPath;
    if (hold) co_await qCoro(this, &IconServices::released);
    const Script script = scripts.value(appPath);
    switch (script.answer) {
        case Answer::Bytes:
            co_return script.bytes;
        case Answer::Fail:
            throw std::runtime_error("icon lookup exploded");
        case Answer::None:
            break;
    }
    co_return std::nullopt;
}

StoreFixture::StoreFixture(QObject* parent) : QObject(parent) {
    m_store = std::make_unique<AppStore>(false, AppStore::Platform{m_prefs, m_secrets}, [this](AppStore&) {
        auto services = std::make_unique<IconServices>();
        m_services = services.get();
        return services;
    });
    connect(m_store.get(), &AppStore::stateChanged, this, [this] {
        if (m_store->ready() && !m_announcedReady) {
            m_announcedReady = true;
            emit readyChanged();
        }
    });
}

StoreFixture::~StoreFixture() {
    m_store->dispose();
}

void StoreFixture::setLiveData(const QString& key, const QString& value) {
    m_store->session().liveData.insert(key, value);
    m_store->notifyListeners();
}

void StoreFixture::clearLiveData() {
    m_store->session().liveData.clear();
    m_store->notifyListeners();
}

void StoreFixture::setFeedback(bool sound, bool haptic) {
    Settings settings = m_store->settings();
    settings.soundFeedback = sound;
    settings.hapticFeedback = haptic;
    m_store->replaceSettings(settings);
    m_store->changed();
}

void StoreFixture::scriptIcon(const QString& path, const QString& mode) {
    IconServices::Script script;
    if (mode == u"bytes") {
        script = {IconServices::Answer::Bytes, QByteArray::fromBase64(pngBase64(u"#4F8CFF"_s).toLatin1())};
    } else if (mode == u"garbage") {
        script = {IconServices::Answer::Bytes, QByteArray("not a picture")};
    } else if (mode == u"fail") {
        script = {IconServices::Answer::Fail, {}};
    }
    m_services->scripts.insert(path, script);
}

QString StoreFixture::pngBase64(const QString& color, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(color));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace corvanta::test
