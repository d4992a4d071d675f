#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "action_type.h"

// What each action type reads from a tile's actionConfig, and which permission guards it. The
// executor, run handling and both editors read keys only through this table and these readers, so a
// default or a value form is decided in exactly one place.
namespace corvanta {

struct ConfigKey {
    enum class Form { text, integer, boolean, list, object };

    QString name;
    Form form = Form::text;
    // Used when the key is missing or null; null means "no default" (reads as empty text).
    QJsonValue defaultValue = QJsonValue::Null;
    // The values the editors offer for a text with a fixed vocabulary; empty for free text.
    QStringList choices = {};
};

// The permission categories, in the fixed order the store and the settings screens use.
const QStringList& permissionCategories();

// The category run handling checks before running the type; none for types that are never guarded.
// ("localService" guards no type of its own: requests to the computer's own services.)
std::optional<QString> permissionCategory(ActionType type);

// The keys the type reads, in the order an editor shows them. Empty for types without settings.
const QList<ConfigKey>& configKeys(ActionType type);

// The key every type carries beside its own: the tile's picture. The executor never reads it.
inline constexpr QStringView kCustomImageKey{u"customImageBase64"};

// The entry for `key` among the type's keys (or the picture key); nullptr when the type does not read it.
const ConfigKey* findConfigKey(ActionType type, QStringView key);

// The text form of any stored value: texts as they are, whole numbers without a fraction, other
// numbers in plain decimal form, booleans "true"/"false", lists and objects as compact JSON, and
// null or undefined as the empty text.
QString textForm(const QJsonValue& value);

// A key read as the text form of whatever is stored under it; a missing or null key gives the
// table's default for the type, or the empty text.
QString configText(const QJsonObject& config, ActionType type, QStringView key);

// True only when the stored value is the boolean true; the text "true" does not count.
bool configFlag(const QJsonObject& config, QStringView key);

// The key's text form parsed as a whole decimal number (so the text "250" counts, 2.5 does not).
// Missing, null or unparsable values give the table's default, or 0 when the table has none.
qint64 configWholeNumber(const QJsonObject& config, ActionType type, QStringView key);

// The stored list; anything else gives the table's default (an empty list when there is none).
QJsonArray configList(const QJsonObject& config, ActionType type, QStringView key);

}  // namespace corvanta
