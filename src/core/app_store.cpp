#include "app_store.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include "core/version.h"
#include "mac_name.h"
#include "platform/prefs_store.h"
#include "record_error.h"
#include "role_services.h"
#include "starter_decks.h"
#include "stored_document.h"

using namespace Qt::StringLiterals;

namespace corvanta {

UnknownDeckError::UnknownDeckError(const QString& deckId)
    : std::runtime_error(QString(u"No deck with id \""_s + deckId + u'"').toStdString()) {}

AppStore::AppStore(bool isMac, Platform platform, ServicesFactory makeServices, QObject* parent)
    : QObject(parent),
      m_isMac(isMac),
      m_prefs(platform.prefs),
      m_credentials(platform.secrets),
      m_makeServices(std::move(makeServices)),
      m_appVersion(QString::fromLatin1(kAppVersion)) {
    // Loading starts once the caller has had the chance to connect to stateChanged.
    QTimer::singleShot(0, this, [this] { init(); });
}

AppStore::~AppStore() {
    flushPendingSave();
    if (m_services) m_services->dispose();
}

QCoro::Task<> AppStore::init() {
    QPointer<AppStore> self(this);
    load();
    if (m_makeServices) {
        m_services = m_makeServices(*this);
        if (m_services) co_await m_services->start();
        if (!self || m_disposed) co_return;
    }
    m_ready = true;
    notifyListeners();
}

void AppStore::load() {
    const std::optional<QString> stored = m_prefs.readString(QString::fromLatin1(kStateKey));
    if (!stored) {
        m_data.decks = buildStarterDecks();
        m_data.activeDeckId = m_data.decks.first().id;
        m_data.permissions = Permissions::defaults();
        m_data.settings = Settings();
        m_data.settings.macName = m_isMac ? firstRunMacName() : u"My Mac"_s;
        writeDocument();
        return;
    }
    try {
        readStoredDocument(*stored, m_data, m_credentials);
        if (m_data.decks.isEmpty()) {
            m_data.decks = buildStarterDecks();
            m_data.activeDeckId = m_data.decks.first().id;
        }
        if (migrateOlderNames(m_data, m_isMac)) writeDocument();
        if (m_isMac) {
            m_session.macName = m_data.settings.macName;
        } else {
            for (const Device& device : std::as_const(m_data.devices)) {
                if (device.platform != u"mac"_s) continue;
                m_session.macName = device.name;
                if (device.macAddress) m_session.macAddress = device.macAddress;
                break;
            }
        }
    } catch (const RecordError& error) {
        // The starter decks replace the unreadable ones; the next change saves them over the document.
        qWarning().noquote() << u"Error loading prefs: "_s + error.text();
        m_data.decks = buildStarterDecks();
        m_data.activeDeckId = m_data.decks.first().id;
        m_data.permissions = Permissions::defaults();
    }
}

void AppStore::save() {
    if (m_saveScheduled) return;
    m_saveScheduled = true;
    QMetaObject::invokeMethod(this, &AppStore::flushPendingSave, Qt::QueuedConnection);
}

void AppStore::flushPendingSave() {
    if (!m_saveScheduled) return;
    m_saveScheduled = false;
    writeDocument();
}

bool AppStore::writeDocument() {
    try {
        const QByteArray document = writeStoredDocument(m_data, m_credentials);
        if (m_prefs.writeString(QString::fromLatin1(kStateKey), QString::fromUtf8(document))) return true;
        qWarning().noquote() << u"Error saving prefs: the preferences file could not be written"_s;
    } catch (const RecordError& error) {
        qWarning().noquote() << u"Error saving prefs: "_s + error.text();
    }
    return false;
}

void AppStore::changed() {
    notifyListeners();
    save();
    if (m_services) m_services->stateChanged();
}

void AppStore::notifyListeners() {
    if (m_disposed) return;
    if (m_frameBuildDepth > 0) {
        m_notifyAfterFrame = true;
        return;
    }
    emit stateChanged();
}

void AppStore::beginFrameBuild() {
    ++m_frameBuildDepth;
}

void AppStore::endFrameBuild() {
    if (m_frameBuildDepth == 0 || --m_frameBuildDepth > 0 || !m_notifyAfterFrame) return;
    m_notifyAfterFrame = false;
    notifyListeners();
}

QCoro::Task<> AppStore::setMacOffline() {
    QPointer<AppStore> self(this);
    if (m_services) co_await m_services->goOffline();
    if (!self) co_return;
    m_session.connectionState = u"offline"_s;
    notifyListeners();
}

QCoro::Task<std::optional<QByteArray>> AppStore::getAppIcon(const QString& appPath) {
    if (!m_services) co_return std::nullopt;
    co_return co_await m_services->fetchAppIcon(appPath);
}

void AppStore::dispose() {
    if (m_disposed) return;
    flushPendingSave();
    if (m_services) m_services->dispose();
    m_disposed = true;
    disconnect(this, &AppStore::stateChanged, nullptr, nullptr);
}

void AppStore::prependActivity(const ActionResult& entry) {
    m_data.activity.prepend(entry);
    if (m_data.activity.size() > kActivityLimit) m_data.activity.resize(kActivityLimit);
}

void AppStore::setPermission(const QString& category, PermStatus status) {
    m_data.permissions.set(category, status);
}

void AppStore::replaceDecks(QList<Deck> decks, const QString& activeDeckId) {
    m_data.decks = std::move(decks);
    m_data.activeDeckId = activeDeckId;
}

void AppStore::replaceDevices(QList<Device> devices) {
    m_data.devices = std::move(devices);
}

void AppStore::replaceSettings(const Settings& settings) {
    m_data.settings = settings;
}

}  // namespace corvanta
