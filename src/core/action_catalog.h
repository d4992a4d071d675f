#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "action_type.h"

namespace corvanta {

// One action the designer and the editors offer: what a new tile made from it looks like and does.
struct ActionDef {
    ActionType type = ActionType::openApp;
    QString label;  // also the label of a new tile
    QString description;
    QString icon;            // glyph name
    QString color;           // palette colour name
    bool sensitive = false;  // the companion asks before the first run
    QJsonObject config;      // default actionConfig of a new tile

    bool operator==(const ActionDef&) const = default;
};

// The built-in actions in the order the catalog shows them. Every action type has at least one.
const QList<ActionDef>& catalogActions();

// The first built-in entry of a type; media and obs have several, and this picks "Previous" and
// "Toggle Recording".
const ActionDef& actionDef(ActionType type);

// The launcher entry for an application found in the Start menu. `path` is the shortcut file and
// `modified` its modification time in ms since the epoch (0 when unknown).
ActionDef installedAppEntry(const QString& name, const QString& path, bool isSystem, qint64 modified);

}  // namespace corvanta
