#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Typed reads of one key of a JSON object, shared by every record reader. "Required" reads raise a
// RecordError when the key is missing, null or of another JSON type; "optional" reads return the
// default for a missing or null key and raise for a present key of another type.
namespace corvanta::json {

QString requiredText(const QJsonObject& object, QLatin1StringView key);
QString optionalText(const QJsonObject& object, QLatin1StringView key, const QString& fallback = {});
std::optional<QString> nullableText(const QJsonObject& object, QLatin1StringView key);
bool optionalBool(const QJsonObject& object, QLatin1StringView key, bool fallback);
qint64 optionalInteger(const QJsonObject& object, QLatin1StringView key, qint64 fallback);
int optionalInt(const QJsonObject& object, QLatin1StringView key, int fallback);
QJsonObject optionalObject(const QJsonObject& object, QLatin1StringView key);
// A missing or null list reads as empty.
QJsonArray optionalArray(const QJsonObject& object, QLatin1StringView key);

// A JSON number that holds a whole value within the 64-bit range, as integers must be.
std::optional<qint64> asInteger(const QJsonValue& value);

// The name of a value's JSON type, for error texts.
QString typeName(const QJsonValue& value);

}  // namespace corvanta::json
