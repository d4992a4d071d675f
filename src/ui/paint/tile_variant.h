#pragma once

#include <QVariantMap>

#include "core/tile.h"

namespace corvanta {

// A tile in its stored form, as the tile views read it: id, label, icon, color, actionType,
// actionConfig, requiresConfirmation, position, sound (null when none).
QVariantMap tileToVariant(const Tile& tile);

}  // namespace corvanta
