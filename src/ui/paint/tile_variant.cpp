#include "tile_variant.h"

#include <QCborMap>

namespace corvanta {

QVariantMap tileToVariant(const Tile& tile) {
    return tile.toJson().toVariantMap();
}

}  // namespace corvanta
