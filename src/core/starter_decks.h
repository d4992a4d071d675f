#pragma once

#include <functional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "deck.h"

namespace corvanta {

// A deck offered on a first start; build() makes a new deck with fresh ids and times on every call.
struct TemplateDef {
    QString name;
    std::function<Deck()> build;
};

// Which desktop the first decks are made for: their tiles must work on the system they start on.
enum class StarterSet { windows, linuxDesktop };

const QList<TemplateDef>& templates(StarterSet set = StarterSet::windows);

// One deck from each template, in template order.
QList<Deck> buildStarterDecks(StarterSet set = StarterSet::windows);

// A starter tile: fresh "tile" id, position 0.
Tile _t(const QString& label, const QString& icon, const QString& color, ActionType type,
        const QJsonObject& config = {}, bool requiresConfirmation = false);

// A starter deck: numbers the tiles' positions 0, 1, …; fresh "deck" id; created and updated now;
// grid size 2 and the default theme.
Deck _deck(const QString& name, const QString& icon, QList<Tile> tiles);

}  // namespace corvanta
