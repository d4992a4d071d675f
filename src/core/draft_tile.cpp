#include "draft_tile.h"

#include "ids.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {
const QString kFreshLabel = u"New action"_s;
const QString kPlaceholderIcon = u"zap"_s;
}  // namespace

Tile blankDraft() {
    Tile tile;
    tile.id = uid(u"tile"_s);
    tile.label = kFreshLabel;
    tile.icon = kPlaceholderIcon;
    tile.color = u"teal"_s;
    tile.actionType = ActionType::openApp;
    tile.actionConfig = QJsonObject{{u"appName"_s, u"Safari"_s}};
    tile.requiresConfirmation = false;
    tile.position = 0;
    return tile;
}

Tile applyDefaults(const Tile& draft, const ActionDef& entry) {
    const bool fresh = draft.label == kFreshLabel;
    Tile tile = draft;
    tile.actionType = entry.type;
    tile.actionConfig = entry.config;
    if (fresh || draft.icon == kPlaceholderIcon) tile.icon = entry.icon;
    if (fresh) {
        tile.color = entry.color;
        tile.label = entry.label;
    }
    return tile;
}

}  // namespace corvanta
