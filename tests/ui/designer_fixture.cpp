#include "designer_fixture.h"

#include <QCborMap>
#include <QJsonObject>

#include "platform/prefs_store.h"

using namespace Qt::StringLiterals;

namespace corvanta::test {

void DesignerFixture::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, [this] { ++m_notifications; });
    emit storeChanged();
}

void DesignerFixture::setDecks(const QVariantList& decks) {
    QList<Deck> read;
    for (const QVariant& deck : decks) read << Deck::fromJson(QJsonObject::fromVariantMap(deck.toMap()));
    m_store->replaceDecks(read, read.isEmpty() ? QString() : read.first().id);
    m_store->changed();
}

QVariantList DesignerFixture::decks() const {
    QVariantList out;
    for (const Deck& deck : m_store->decks()) out << deck.toJson().toVariantMap();
    return out;
}

QString DesignerFixture::activeDeckId() const {
    return m_store->activeDeckId();
}

void DesignerFixture::setOnboarded(bool seen) {
    m_store->updateSettings(seen);
}

void DesignerFixture::setPairedPhone(const QString& name) {
    QList<Device> devices;
    if (!name.isEmpty()) {
        Device phone;
        phone.id = u"dev_test"_s;
        phone.name = name;
        devices << phone;
    }
    m_store->replaceDevices(devices);
    m_store->changed();
}

void DesignerFixture::setConnectionState(const QString& state) {
    m_store->session().connectionState = state;
    m_store->notifyListeners();
}

void DesignerFixture::setLiveData(const QString& key, const QString& value) {
    m_store->session().liveData.insert(key, value);
    m_store->notifyListeners();
}

bool DesignerFixture::preference(const QString& key) const {
    return m_store->prefs().readBool(key).value_or(false);
}

void DesignerFixture::setPreference(const QString& key, bool value) {
    m_store->prefs().writeBool(key, value);
}

}  // namespace corvanta::test
