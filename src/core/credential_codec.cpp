#include "credential_codec.h"

#include <QDebug>
#include <QJsonArray>

#include <functional>

#include "platform/secret_protector.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kTag = u"corvanta-protected:"_s;
const QLatin1StringView kCredentialKeys[] = {"smartHomeToken"_L1, "headers"_L1};

using ValueTransform = std::function<std::optional<QString>(const QString&)>;

// Applies the transform to the credential values of a configuration and of its macro steps.
std::optional<QJsonObject> transformCredentials(QJsonObject config, const ValueTransform& transform) {
    for (const QLatin1StringView key : kCredentialKeys) {
        const QJsonValue value = config.value(key);
        if (!value.isString() || value.toString().isEmpty()) continue;
        const auto replaced = transform(value.toString());
        if (!replaced) return std::nullopt;
        config.insert(key, *replaced);
    }
    const QJsonValue steps = config.value("actions"_L1);
    if (!steps.isArray()) return config;
    QJsonArray transformedSteps = steps.toArray();
    bool touched = false;
    for (qsizetype i = 0; i < transformedSteps.size(); ++i) {
        QJsonObject step = transformedSteps.at(i).toObject();
        const QJsonValue stepConfig = step.value("config"_L1);
        if (!stepConfig.isObject()) continue;
        const auto replaced = transformCredentials(stepConfig.toObject(), transform);
        if (!replaced) return std::nullopt;
        if (*replaced == stepConfig.toObject()) continue;
        step.insert(u"config"_s, *replaced);
        transformedSteps[i] = step;
        touched = true;
    }
    if (touched) config.insert(u"actions"_s, transformedSteps);
    return config;
}

}  // namespace

bool CredentialCodec::isSealed(const QString& value) {
    return value.startsWith(kTag);
}

std::optional<QString> CredentialCodec::sealText(const QString& value) {
    if (value.isEmpty() || isSealed(value))
        return value;  // sealed: kept from a value that could not be opened
    const auto sealed = m_protector.protect(value.toUtf8());
    if (!sealed) {
        m_error = m_protector.errorText();
        return std::nullopt;
    }
    return kTag + QString::fromLatin1(sealed->toBase64());
}

QString CredentialCodec::openText(const QString& value) {
    if (!isSealed(value)) return value;  // clear text from an older document
    const auto clear = m_protector.unprotect(QByteArray::fromBase64(value.mid(kTag.size()).toLatin1()));
    if (!clear) {
        qWarning().noquote() << u"Could not unprotect a stored credential: "_s + m_protector.errorText();
        return value;
    }
    return QString::fromUtf8(*clear);
}

std::optional<QJsonObject> CredentialCodec::seal(const QJsonObject& config) {
    return transformCredentials(config, [this](const QString& value) { return sealText(value); });
}

QJsonObject CredentialCodec::open(const QJsonObject& config) {
    const auto opened = transformCredentials(
        config, [this](const QString& value) -> std::optional<QString> { return openText(value); });
    return opened.value_or(config);
}

}  // namespace corvanta
