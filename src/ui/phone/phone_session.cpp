#include "phone_session.h"

#include <QDebug>
#include <QJsonObject>

#include "net/phone_link.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// A tile from the screens; none (logged) when it does not read.
std::optional<Tile> readTile(const QVariantMap& json) {
    try {
        return Tile::fromJson(QJsonObject::fromVariantMap(json));
    } catch (const std::exception& error) {
        qWarning().noquote() << u"Unreadable tile from the editor: "_s + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

}  // namespace

PhoneSession::PhoneSession(QObject* parent) : QObject(parent) {}

void PhoneSession::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &PhoneSession::refresh);
    emit storeChanged();
    refresh();
}

void PhoneSession::refresh() {
    // The link exists once the store has loaded, which may be after the screens bound to it.
    if (net::PhoneLink* current = link(); current != m_watchedLink) {
        if (m_watchedLink) disconnect(m_watchedLink, nullptr, this, nullptr);
        m_watchedLink = current;
        if (current) {
            connect(current, &net::PhoneLink::resumeRefused, this, &PhoneSession::resumeRefused);
            connect(current, &net::PhoneLink::computerUnproven, this, &PhoneSession::computerUnproven);
            connect(current, &net::PhoneLink::computerNotice, this, &PhoneSession::computerNotice);
            connect(current, &net::PhoneLink::screenShareEnded, this, &PhoneSession::screenShareProblem);
        }
    }
    QVariantMap states;
    QVariantMap deck;
    bool screenShare = false;
    bool seenOnboarding = false;
    QVariantList choices;
    if (m_store) {
        for (const Deck& each : m_store->decks())
            choices.append(QVariantMap{{u"id"_s, each.id}, {u"name"_s, each.name}});
        const auto& session = m_store->session();
        for (auto it = session.tileStates.cbegin(); it != session.tileStates.cend(); ++it)
            states.insert(it.key(), it.value());
        if (const Deck* active = m_store->activeDeck()) {
            deck = {{u"id"_s, active->id},
                    {u"name"_s, active->name},
                    {u"theme"_s, active->theme},
                    {u"gridSize"_s, active->gridSize}};
        }
        screenShare = session.remoteScreenShareActive;
        seenOnboarding = m_store->settings().hasSeenOnboarding;
    }
    if (states != m_tileStates) {
        m_tileStates = states;
        emit tileStatesChanged();
    }
    if (deck != m_activeDeck) {
        m_activeDeck = deck;
        emit activeDeckChanged();
    }
    if (screenShare != m_screenShare) {
        m_screenShare = screenShare;
        emit remoteScreenShareActiveChanged();
    }
    if (choices != m_deckChoices) {
        m_deckChoices = choices;
        emit deckChoicesChanged();
    }
    if (const QString state = m_store ? m_store->connectionState() : QString(); state != m_connectionState) {
        m_connectionState = state;
        emit linkChanged();
    }
    if (seenOnboarding != m_hasSeenOnboarding) {
        m_hasSeenOnboarding = seenOnboarding;
        emit hasSeenOnboardingChanged();
    }
}

net::PhoneLink* PhoneSession::link() const {
    return m_store ? dynamic_cast<net::PhoneLink*>(m_store->services()) : nullptr;
}

QString PhoneSession::shownView(const QString& view) const {
    if (!linkUp() && (view == u"home"_s || view == u"editDeck"_s)) return u"pair"_s;
    return view;
}

QString PhoneSession::redirect(const QString& view) const {
    static const QStringList needLink{u"home"_s, u"editDeck"_s, u"editTile"_s, u"pickAction"_s};
    static const QStringList pairing{u"welcome"_s, u"pair"_s, u"connected"_s};
    if (!linkUp() && needLink.contains(view)) return u"pair"_s;
    if (connected() && pairing.contains(view)) return u"home"_s;
    return view;
}

bool PhoneSession::claimTile(const QString& tileId) {
    if (m_busyTiles.contains(tileId) || m_tileStates.value(tileId).toString() == u"running"_s) return false;
    m_busyTiles.insert(tileId);
    return true;
}

void PhoneSession::releaseTile(const QString& tileId) {
    m_busyTiles.remove(tileId);
}

int PhoneSession::runTile(const QVariantMap& json) {
    const int number = ++m_runs;
    const std::optional<Tile> tile = readTile(json);
    if (!tile) {
        // Answered on the next turn, like every other run, so the caller is ready for it.
        const QString tileId = json.value(u"id"_s).toString();
        QMetaObject::invokeMethod(
            this,
            [this, number, tileId] {
                m_busyTiles.remove(tileId);
                emit runFinished(number, u"This tile cannot be read"_s, u"failed"_s);
            },
            Qt::QueuedConnection);
        return number;
    }
    m_busyTiles.insert(tile->id);
    run(number, *tile);
    return number;
}

QCoro::Task<> PhoneSession::run(int number, Tile tile) {
    QPointer<PhoneSession> self(this);
    net::PhoneLink* phoneLink = link();
    const QString tileId = tile.id;
    net::RunOutcome outcome{u"Not connected to the PC/Mac"_s, u"offline"_s};
    std::function<void()> waiting = [self, number] {
        if (self) emit self->runWaiting(number);
    };
    // Said on the next turn, after runTile has returned the run's number.
    std::function<void()> queued = [self, number] {
        if (self)
            QMetaObject::invokeMethod(self, [self, number] { emit self->runQueued(number); }, Qt::QueuedConnection);
    };
    if (phoneLink) outcome = co_await phoneLink->runTile(std::move(tile), std::move(waiting), std::move(queued));
    // A screen that went away meanwhile gets no answer. An answer known at once (no link) still comes
    // after runTile has returned the run's number.
    if (self) {
        QMetaObject::invokeMethod(
            self,
            [self, number, tileId, outcome] {
                self->m_busyTiles.remove(tileId);
                emit self->runFinished(number, outcome.message, outcome.status);
            },
            Qt::QueuedConnection);
    }
}

bool PhoneSession::editTile(const QString& deckId, const QVariantMap& json, bool isNew) {
    const std::optional<Tile> tile = readTile(json);
    if (!m_store || !tile) return false;
    try {
        if (isNew) {
            m_store->addTile(deckId, *tile);
        } else {
            m_store->updateTile(deckId, *tile);
        }
    } catch (const UnknownDeckError&) {
        return false;
    }
    if (net::PhoneLink* phoneLink = link()) phoneLink->sendTileEdit(isNew, deckId, *tile);
    return true;
}

bool PhoneSession::addTile(const QString& deckId, const QVariantMap& tile) {
    return editTile(deckId, tile, true);
}

bool PhoneSession::updateTile(const QString& deckId, const QVariantMap& tile) {
    return editTile(deckId, tile, false);
}

void PhoneSession::setActiveDeck(const QString& deckId) {
    if (m_store && deckId != m_store->activeDeckId()) m_store->setActiveDeck(deckId);
}

void PhoneSession::sendShortcut(const QString& name) {
    if (net::PhoneLink* phoneLink = link())
        phoneLink->requestRemoteInput(QCborMap{{u"type"_s, u"remoteShortcut"_s}, {u"shortcut"_s, name}});
}

void PhoneSession::requestScreenShare() {
    if (net::PhoneLink* phoneLink = link()) phoneLink->requestScreenShare();
}

void PhoneSession::disconnectPhone() {
    if (net::PhoneLink* phoneLink = link()) phoneLink->disconnectPhone();
}

void PhoneSession::reconnectPhone() {
    if (net::PhoneLink* phoneLink = link()) phoneLink->reconnectPhone();
}

void PhoneSession::markOnboardingSeen() {
    if (m_store && !m_store->settings().hasSeenOnboarding) m_store->updateSettings(true);
}

}  // namespace corvanta
