#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include "core/app_store.h"
#include "core/tile.h"

namespace corvanta {

namespace net {
class PhoneLink;
}

// The phone role's store operations for the phone screens: running tiles, editing the active deck's
// tiles (on the phone and on its computer), the remote shortcuts, the screen stream and the link.
// Tiles travel as their JSON form.
class PhoneSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariantMap tileStates READ tileStates NOTIFY tileStatesChanged)
    Q_PROPERTY(QString activeDeckId READ activeDeckId NOTIFY activeDeckChanged)
    // The active deck's id, name, theme and gridSize; empty without decks.
    Q_PROPERTY(QVariantMap activeDeck READ activeDeck NOTIFY activeDeckChanged)
    Q_PROPERTY(
        bool remoteScreenShareActive READ remoteScreenShareActive NOTIFY remoteScreenShareActiveChanged)
    Q_PROPERTY(bool hasSeenOnboarding READ hasSeenOnboarding NOTIFY hasSeenOnboardingChanged)
    // Every deck as {id, name}, for choosing a deck.
    Q_PROPERTY(QVariantList deckChoices READ deckChoices NOTIFY deckChoicesChanged)
    // The link is up, or coming back by itself: the screens in use stay.
    Q_PROPERTY(bool linkUp READ linkUp NOTIFY linkChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY linkChanged)

public:
    explicit PhoneSession(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariantMap tileStates() const { return m_tileStates; }
    QString activeDeckId() const { return m_activeDeck.value(QStringLiteral("id")).toString(); }
    QVariantMap activeDeck() const { return m_activeDeck; }
    bool remoteScreenShareActive() const { return m_screenShare; }
    bool hasSeenOnboarding() const { return m_hasSeenOnboarding; }
    QVariantList deckChoices() const { return m_deckChoices; }
    bool linkUp() const { return m_connectionState == u"connected" || m_connectionState == u"reconnecting"; }
    bool connected() const { return m_connectionState == u"connected"; }

    // The view the screens show for `view`: home and the deck editor need the link (the pairing face
    // shows without one).
    Q_INVOKABLE QString shownView(const QString& view) const;
    // Where the shell moves once `view` was drawn: without the link, off the screens that need it;
    // with it, from the pairing faces to home. `view` itself when it stays.
    Q_INVOKABLE QString redirect(const QString& view) const;

    // A tile is busy from its tap until its run ends, also while its confirmation is asked: a second
    // tap meanwhile does nothing. claimTile answers false for a busy tile and makes it busy otherwise;
    // releaseTile ends a claim that did not lead to a run.
    Q_INVOKABLE bool claimTile(const QString& tileId);
    Q_INVOKABLE void releaseTile(const QString& tileId);
    // Starts the run of a claimed tile and returns its number; runFinished tells how it ended, and the
    // tile is free again.
    Q_INVOKABLE int runTile(const QVariantMap& tile);
    Q_INVOKABLE bool addTile(const QString& deckId, const QVariantMap& tile);
    Q_INVOKABLE bool updateTile(const QString& deckId, const QVariantMap& tile);
    Q_INVOKABLE void setActiveDeck(const QString& deckId);
    // {"type": "remoteShortcut", "shortcut": name}, sent only while connected.
    Q_INVOKABLE void sendShortcut(const QString& name);
    Q_INVOKABLE void requestScreenShare();
    Q_INVOKABLE void disconnectPhone();
    Q_INVOKABLE void reconnectPhone();
    Q_INVOKABLE void markOnboardingSeen();

signals:
    void storeChanged();
    void tileStatesChanged();
    void activeDeckChanged();
    void remoteScreenShareActiveChanged();
    void hasSeenOnboardingChanged();
    void deckChoicesChanged();
    void linkChanged();
    void runFinished(int run, const QString& message, const QString& status);
    // The computer asks its user before the run goes on; runFinished still follows.
    void runWaiting(int run);
    // The link is coming back: the run goes out once it is, or ends "offline".
    void runQueued(int run);
    // The computer no longer knows this phone; the phone must pair with a new code.
    void resumeRefused(const QString& error);
    // Something at the paired computer's address could not prove it is that computer.
    void computerUnproven(const QString& warning);
    // The computer tells the user something that answers no request (a shortcut it cannot do).
    void computerNotice(const QString& message);
    // The computer's screen share ended, or could not start, and said why.
    void screenShareProblem(const QString& reason);

private:
    void refresh();
    net::PhoneLink* link() const;
    QCoro::Task<> run(int number, Tile tile);
    bool editTile(const QString& deckId, const QVariantMap& json, bool isNew);

    QPointer<AppStore> m_store;
    QPointer<net::PhoneLink> m_watchedLink;  // the link whose refusals are passed on
    QVariantMap m_tileStates;
    QVariantMap m_activeDeck;
    bool m_screenShare = false;
    bool m_hasSeenOnboarding = false;
    QVariantList m_deckChoices;
    QString m_connectionState;
    QSet<QString> m_busyTiles;
    int m_runs = 0;
};

}  // namespace corvanta
