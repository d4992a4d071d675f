#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>
#include <QObject>

#include "credential_codec.h"
#include "document_writer.h"
#include "persisted_state.h"
#include "session_state.h"
#include "starter_decks.h"

namespace corvanta {

namespace platform {
class PrefsStore;
class SecretProtector;
}  // namespace platform

class RoleServices;

// Raised by a deck or tile operation given a deck id that no deck has; nothing was changed.
class UnknownDeckError : public std::runtime_error {
public:
    explicit UnknownDeckError(const QString& deckId);
};

// The single owner of the program's state in either role. It loads the stored document on start,
// writes it back after every change, tells the screens about changes, and owns the role's services.
// Screens read its fields and call its operations; they never change records themselves.
class AppStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMac READ isMac CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString connectionState READ connectionState NOTIFY stateChanged)
    Q_PROPERTY(QString macName READ macName NOTIFY stateChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY stateChanged)

public:
    struct Platform {
        platform::PrefsStore& prefs;
        platform::SecretProtector& secrets;
        // What a first start gives the computer: decks whose tiles work on this system, and its name
        // (the host name; empty takes the Windows computer name).
        StarterSet starters = StarterSet::windows;
        QString hostName = {};
    };
    // Builds the role's services once the stored state is loaded; may return null (no services).
    using ServicesFactory = std::function<std::unique_ptr<RoleServices>(AppStore&)>;

    // Sets the initial fields and starts loading on the next turn of the event loop.
    AppStore(bool isMac, Platform platform, ServicesFactory makeServices = {}, QObject* parent = nullptr);
    ~AppStore() override;

    bool isMac() const { return m_isMac; }
    bool ready() const { return m_ready; }
    QString appVersion() const { return m_appVersion; }
    QString connectionState() const { return m_session.connectionState; }
    QString macName() const { return m_session.macName; }
    // Something about the stored state the user should know (a credential that could not be saved),
    // or empty. Shown until dismissed.
    QString notice() const { return m_notice; }
    Q_INVOKABLE void dismissNotice();

    const QList<Deck>& decks() const { return m_data.decks; }
    const QString& activeDeckId() const { return m_data.activeDeckId; }
    const QList<Device>& devices() const { return m_data.devices; }
    const QList<ActionResult>& activity() const { return m_data.activity; }
    const Permissions& permissions() const { return m_data.permissions; }
    const Settings& settings() const { return m_data.settings; }
    const PersistedState& persisted() const { return m_data; }
    const SessionState& session() const { return m_session; }
    // For the role's services, which keep the session fields current and then notify.
    SessionState& session() { return m_session; }
    RoleServices* services() const { return m_services.get(); }
    // The preferences the document lives in; screens keep their own small flags there too.
    platform::PrefsStore& prefs() const { return m_prefs; }

    // The deck whose id is activeDeckId, else the first deck, else none.
    const Deck* activeDeck() const;
    // The deck's tiles in ascending position; the deck is not changed.
    static QList<Tile> sortedTiles(const Deck& deck);

    // Deck and tile operations. Each ends in changed(); those taking a deck id raise UnknownDeckError
    // before changing anything when no deck has that id (deleteDeck and setActiveDeck excepted).
    Deck addDeck(const QString& name);
    void deleteDeck(const QString& deckId);
    void renameDeck(const QString& deckId, const QString& name);
    void setActiveDeck(const QString& deckId);
    // Makes a deck active, notifies and saves, but does not publish the decks: for a switch the
    // phones learn of through a "forceDeck" message of its own.
    void forceActiveDeck(const QString& deckId);
    void updateDeckTargetApp(const QString& deckId, const std::optional<QString>& app);
    void updateDeckGridSize(const QString& deckId, int size);
    void updateDeckTheme(const QString& deckId, const QString& theme);
    void addTile(const QString& deckId, Tile tile);
    void updateTile(const QString& deckId, const Tile& tile);
    void deleteTile(const QString& deckId, const QString& tileId);
    void updateSettings(std::optional<bool> hasSeenOnboarding);
    // Chooses the display to share from now on and after a restart; notifies and saves.
    void rememberSelectedDisplay(int displayId);
    // Removes a paired device and ends its open connections; a phone must pair with a new code again.
    Q_INVOKABLE void forgetDevice(const QString& deviceId);

    // Service-facing changes of the stored state; callers end their change with changed().
    // Activity labels and messages are kept to kActivityTextLimit characters.
    void prependActivity(const ActionResult& entry);
    // Adds an activity entry, notifies and saves; the decks are unchanged, so nothing is published.
    void logActivity(const ActionResult& entry);
    void setPermission(const QString& category, PermStatus status);
    void replaceDecks(QList<Deck> decks, const QString& activeDeckId);
    void replaceDevices(QList<Device> devices);
    void replaceSettings(const Settings& settings);
    // The secure link's identity, made once by the role's services; saved at once, since everything
    // paired from now on depends on it.
    void replaceIdentityKey(const QString& key);

    // The tail of every change: notify, save, and let the role's services publish the decks.
    void changed();
    // Tells the listeners, unless a frame is being built; then right after it.
    void notifyListeners();
    // The user interface brackets the building of a frame with these.
    void beginFrameBuild();
    void endFrameBuild();

    // An application's icon bytes from the role's services, or none when there are none.
    QCoro::Task<std::optional<QByteArray>> getAppIcon(const QString& appPath);

    // Stops the stream, the server and the beacon, then shows the computer as offline.
    QCoro::Task<> setMacOffline();
    // Writes a save that is still waiting for the end of this event-loop turn, and waits until every
    // save is on disk.
    void flushPendingSave();
    // Cancels timers, stops the services and releases the listeners. Idempotent.
    void dispose();

signals:
    void stateChanged();

private:
    QCoro::Task<> init();
    void load();
    // Asks for a save at the end of the current event-loop turn; several changes are written once,
    // always from the newest state.
    void save();
    // Hands a save asked for in this turn to the writer without waiting for it.
    void submitPendingSave();
    // Hands the state to the writer; `wait` blocks until it is written.
    void writeDocument(bool wait = false);
    void saveFinished(const SaveOutcome& outcome);
    // Keeps an unreadable stored text beside the preferences before anything replaces it.
    void keepUnreadable(const QString& text);
    Deck& deckById(const QString& deckId);
    // Finds the deck (raising UnknownDeckError first), applies the edit, stamps updatedAt, saves.
    void editDeck(const QString& deckId, const std::function<void(Deck&)>& edit);

    const bool m_isMac;
    const StarterSet m_starters;
    const QString m_hostName;
    platform::PrefsStore& m_prefs;
    CredentialCodec m_credentials;
    std::unique_ptr<DocumentWriter> m_writer;
    ServicesFactory m_makeServices;
    std::unique_ptr<RoleServices> m_services;

    bool m_ready = false;
    bool m_disposed = false;
    QString m_appVersion;
    PersistedState m_data;
    SessionState m_session;

    QString m_notice;
    bool m_credentialNoticeGiven = false;
    bool m_saveScheduled = false;
    int m_frameBuildDepth = 0;
    bool m_notifyAfterFrame = false;
};

}  // namespace corvanta
