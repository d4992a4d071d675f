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
      m_starters(platform.starters),
      m_hostName(platform.hostName),
      m_prefs(platform.prefs),
      m_credentials(platform.secrets),
      m_writer(std::make_unique<DocumentWriter>(
          platform.prefs, platform.secrets, [this](const SaveOutcome& outcome) { saveFinished(outcome); })),
      m_makeServices(std::move(makeServices)),
      m_appVersion(QString::fromLatin1(kAppVersion)) {
    // Loading starts once the caller has had the chance to connect to stateChanged.
    QTimer::singleShot(0, this, [this] { init(); });
}

AppStore::~AppStore() {
    flushPendingSave();
    if (m_services) m_services->dispose();
    m_writer.reset();  // before the members its outcome callback uses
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
        m_data.decks = buildStarterDecks(m_starters);
        m_data.activeDeckId = m_data.decks.first().id;
        m_data.permissions = Permissions::defaults();
        m_data.settings = Settings();
        m_data.settings.macName = m_isMac ? firstRunMacName(m_hostName) : u"My Mac"_s;
        writeDocument(true);
        return;
    }
    try {
        if (readStoredDocument(*stored, m_data, m_credentials) == DocumentRead::partial)
            keepUnreadable(*stored);
        if (m_data.decks.isEmpty()) {
            m_data.decks = buildStarterDecks(m_starters);
            m_data.activeDeckId = m_data.decks.first().id;
        }
        if (migrateOlderNames(m_data, m_isMac, m_hostName)) writeDocument(true);
        if (m_isMac) {
            m_session.macName = m_data.settings.macName;
            m_session.selectedDisplayId = m_data.settings.selectedDisplayId;
        } else {
            for (const Device& device : std::as_const(m_data.devices)) {
                if (device.platform != u"mac"_s) continue;
                m_session.macName = device.name;
                if (device.macAddress) m_session.macAddress = device.macAddress;
                break;
            }
        }
    } catch (const RecordError& error) {
        // The starter decks replace the unreadable document; the next change saves them over it.
        qWarning().noquote() << u"Error loading prefs: "_s + error.text();
        keepUnreadable(*stored);
        m_data.decks = buildStarterDecks(m_starters);
        m_data.activeDeckId = m_data.decks.first().id;
        m_data.permissions = Permissions::defaults();
    }
}

void AppStore::save() {
    if (m_saveScheduled) return;
    m_saveScheduled = true;
    QMetaObject::invokeMethod(this, &AppStore::submitPendingSave, Qt::QueuedConnection);
}

void AppStore::submitPendingSave() {
    if (!m_saveScheduled) return;
    m_saveScheduled = false;
    writeDocument();
}

void AppStore::flushPendingSave() {
    submitPendingSave();
    m_writer->waitForIdle();
}

void AppStore::writeDocument(bool wait) {
    m_writer->submit(m_data);
    if (wait) m_writer->waitForIdle();
}

void AppStore::saveFinished(const SaveOutcome& outcome) {
    if (!outcome.written)
        qWarning().noquote() << u"Error saving prefs: the preferences file could not be written"_s;
    if (outcome.droppedCredentials == 0) return;
    qWarning().noquote() << u"Error saving prefs: could not protect a credential, saved without it: "_s +
                                outcome.credentialError;
    if (m_credentialNoticeGiven) return;
    m_credentialNoticeGiven = true;
    m_notice =
        u"A password or token in a tile could not be stored safely (%1). Everything else was "
        u"saved; that credential will be missing after a restart."_s.arg(outcome.credentialError);
    notifyListeners();
}

void AppStore::dismissNotice() {
    if (m_notice.isEmpty()) return;
    m_notice.clear();
    notifyListeners();
}

void AppStore::keepUnreadable(const QString& text) {
    if (const std::optional<QString> path = m_prefs.keepCopy(text))
        qWarning().noquote() << u"Kept the stored document as it was in "_s + *path;
    else
        qWarning().noquote() << u"Could not keep a copy of the stored document beside the preferences"_s;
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

namespace {

QString clipped(const QString& text) {
    if (text.size() <= kActivityTextLimit) return text;
    qsizetype keep = kActivityTextLimit - 1;
    if (text.at(keep - 1).isHighSurrogate()) --keep;  // never half a character
    return text.left(keep) + u'\u2026';
}

}  // namespace

void AppStore::prependActivity(const ActionResult& entry) {
    ActionResult stored = entry;
    stored.tileLabel = clipped(entry.tileLabel);
    stored.message = clipped(entry.message);
    m_data.activity.prepend(std::move(stored));
    if (m_data.activity.size() > kActivityLimit) m_data.activity.resize(kActivityLimit);
}

void AppStore::rememberSelectedDisplay(int displayId) {
    m_session.selectedDisplayId = displayId;
    m_data.settings.selectedDisplayId = displayId;
    notifyListeners();
    save();
}

void AppStore::logActivity(const ActionResult& entry) {
    prependActivity(entry);
    notifyListeners();
    save();
}

void AppStore::setPermission(const QString& category, PermStatus status) {
    m_data.permissions.set(category, status);
}

void AppStore::replaceDecks(QList<Deck> decks, const QString& activeDeckId) {
    m_data.decks = std::move(decks);
    m_data.activeDeckId = activeDeckId;
}

void AppStore::forgetDevice(const QString& deviceId) {
    if (m_data.devices.removeIf([&](const Device& device) { return device.id == deviceId; }) == 0) return;
    // The record goes first, so a connection of the device that is still closing cannot resume.
    if (m_services) m_services->deviceForgotten(deviceId);
    changed();
}

void AppStore::replaceDevices(QList<Device> devices) {
    m_data.devices = std::move(devices);
}

void AppStore::replaceSettings(const Settings& settings) {
    m_data.settings = settings;
}

void AppStore::replaceIdentityKey(const QString& key) {
    m_data.identityKey = key;
    writeDocument(true);
}

}  // namespace corvanta
