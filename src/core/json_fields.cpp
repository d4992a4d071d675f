#include "json_fields.h"

#include <cmath>
#include <limits>

#include "record_error.h"

using namespace Qt::StringLiterals;

namespace corvanta::json {

namespace {

[[noreturn]] void wrongType(QLatin1StringView key, const char* expected, const QJsonValue& got) {
    throw RecordError(u"\""_s + key + u"\" must be "_s + QLatin1StringView(expected) + u", found "_s +
                      typeName(got));
}

bool absent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

}  // namespace

QString typeName(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return u"null"_s;
        case QJsonValue::Bool:
            return u"a boolean"_s;
        case QJsonValue::Double:
            return u"a number"_s;
        case QJsonValue::String:
            return u"a text"_s;
        case QJsonValue::Array:
            return u"a list"_s;
        case QJsonValue::Object:
            return u"an object"_s;
        case QJsonValue::Undefined:
            break;
    }
    return u"nothing"_s;
}

std::optional<qint64> asInteger(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(number) || std::trunc(number) != number || number >= kLimit || number < -kLimit) {
        return std::nullopt;
    }
    return value.toInteger(static_cast<qint64>(number));
}

QString requiredText(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (absent(value)) throw RecordError(u"missing required key \""_s + key + u'"');
    if (!value.isString()) wrongType(key, "a text", value);
    return value.toString();
}

QString optionalText(const QJsonObject& object, QLatin1StringView key, const QString& fallback) {
    const QJsonValue value = object.value(key);
    if (absent(value)) return fallback;
    if (!value.isString()) wrongType(key, "a text", value);
    return value.toString();
}

std::optional<QString> nullableText(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (absent(value)) return std::nullopt;
    if (!value.isString()) wrongType(key, "a text", value);
    return value.toString();
}

bool optionalBool(const QJsonObject& object, QLatin1StringView key, bool fallback) {
    const QJsonValue value = object.value(key);
    if (absent(value)) return fallback;
    if (!value.isBool()) wrongType(key, "a boolean", value);
    return value.toBool();
}

qint64 optionalInteger(const QJsonObject& object, QLatin1StringView key, qint64 fallback) {
    const QJsonValue value = object.value(key);
    if (absent(value)) return fallback;
    const auto integer = asInteger(value);
    if (!integer) wrongType(key, "an integer", value);
    return *integer;
}

int optionalInt(const QJsonObject& object, QLatin1StringView key, int fallback) {
    const qint64 value = optionalInteger(object, key, fallback);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw RecordError(u"\""_s + key + u"\" is out of range"_s);
    }
    return static_cast<int>(value);
}

QJsonObject optionalObject(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (absent(value)) return {};
    if (!value.isObject()) wrongType(key, "an object", value);
    return value.toObject();
}

QJsonArray optionalArray(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (absent(value)) return {};
    if (!value.isArray()) wrongType(key, "a list", value);
    return value.toArray();
}

}  // namespace corvanta::json
