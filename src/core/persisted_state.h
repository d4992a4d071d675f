#pragma once

#include <QList>
#include <QString>

#include "action_result.h"
#include "deck.h"
#include "device.h"
#include "permissions.h"
#include "settings.h"

namespace corvanta {

// Everything the store keeps across runs: the content of the stored document.
struct PersistedState {
    QList<Deck> decks;
    QString activeDeckId;
    QList<Device> devices;
    QList<ActionResult> activity;  // newest first
    Permissions permissions;
    Settings settings;
    // This program's long-term secret key on the secure link (Base64url; sealed at rest like the
    // credentials); empty until the role's services make one.
    QString identityKey;

    bool operator==(const PersistedState&) const = default;
};

}  // namespace corvanta
