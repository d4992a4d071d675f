#pragma once

#include "action_catalog.h"
#include "tile.h"

namespace corvanta {

// The tile the phone's editor starts from when a tile is added.
Tile blankDraft();

// The draft re-targeted to a catalog entry's action. The configuration is replaced whole. A draft
// still labelled "New action" takes the entry's label, icon and colour; an edited one keeps its label
// and colour and takes the entry's icon only while its own is the placeholder "zap".
Tile applyDefaults(const Tile& draft, const ActionDef& entry);

}  // namespace corvanta
