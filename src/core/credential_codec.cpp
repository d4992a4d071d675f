#include "credential_codec.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

#include "platform/secret_protector.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kTag = u"corvanta-protected:"_s;
// Headers kept as a JSON object: the object's compact JSON, sealed, read back as the object.
const QString kObjectTag = u"corvanta-protected-object:"_s;
const QLatin1StringView kCredentialKeys[] = {"smartHomeToken"_L1, "headers"_L1};

// The new value of a credential; an undefined value leaves the key out.
using ValueTransform = std::function<QJsonValue(const QJsonValue&)>;

// Applies the transform to the credential values of a configuration and of its macro steps.
QJsonObject transformCredentials(QJsonObject config, const ValueTransform& transform) {
    for (const QLatin1StringView key : kCredentialKeys) {
        const QJsonValue value = config.value(key);
        const bool empty = (value.isString() && value.toString().isEmpty()) ||
                           (value.isObject() && value.toObject().isEmpty());
        if ((!value.isString() && !value.isObject()) || empty) continue;
        const QJsonValue replaced = transform(value);
        if (replaced.isUndefined())
            config.remove(key);
        else
            config.insert(key, replaced);
    }
    const QJsonValue steps = config.value("actions"_L1);
    if (!steps.isArray()) return config;
    QJsonArray transformedSteps = steps.toArray();
    bool touched = false;
    for (qsizetype i = 0; i < transformedSteps.size(); ++i) {
        QJsonObject step = transformedSteps.at(i).toObject();
        const QJsonValue stepConfig = step.value("config"_L1);
        if (!stepConfig.isObject()) continue;
        const QJsonObject replaced = transformCredentials(stepConfig.toObject(), transform);
        if (replaced == stepConfig.toObject()) continue;
        step.insert(u"config"_s, replaced);
        transformedSteps[i] = step;
        touched = true;
    }
    if (touched) config.insert(u"actions"_s, transformedSteps);
    return config;
}

}  // namespace

bool CredentialCodec::isSealed(const QString& value) {
    return value.startsWith(kTag) || value.startsWith(kObjectTag);
}

std::optional<QString> CredentialCodec::sealText(const QString& value) {
    if (value.isEmpty() || isSealed(value)) return value;  // sealed: kept from a value that could not be opened
    const auto sealed = m_protector.protect(value.toUtf8());
    if (!sealed) {
        ++m_dropped;
        m_error = m_protector.errorText();
        return std::nullopt;
    }
    return kTag + QString::fromLatin1(sealed->toBase64());
}

QString CredentialCodec::openText(const QString& value) {
    if (!value.startsWith(kTag)) return value;  // clear text from an older document
    const auto clear = m_protector.unprotect(QByteArray::fromBase64(value.mid(kTag.size()).toLatin1()));
    if (!clear) {
        qWarning().noquote() << u"Could not unprotect a stored credential: "_s + m_protector.errorText();
        return value;
    }
    return QString::fromUtf8(*clear);
}

QJsonObject CredentialCodec::seal(const QJsonObject& config) {
    return transformCredentials(config, [this](const QJsonValue& value) -> QJsonValue {
        if (value.isString() && isSealed(value.toString()))
            return value;  // kept from a value that could not be opened
        const bool object = value.isObject();
        const QByteArray clear = object ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                        : value.toString().toUtf8();
        const auto sealed = m_protector.protect(clear);
        if (!sealed) {
            ++m_dropped;
            m_error = m_protector.errorText();
            return QJsonValue(QJsonValue::Undefined);
        }
        return QString((object ? kObjectTag : kTag) + QString::fromLatin1(sealed->toBase64()));
    });
}

QJsonObject CredentialCodec::open(const QJsonObject& config) {
    return transformCredentials(config, [this](const QJsonValue& value) -> QJsonValue {
        if (!value.isString() || !isSealed(value.toString()))
            return value;  // clear text from an older document
        const QString text = value.toString();
        const bool object = text.startsWith(kObjectTag);
        const qsizetype tagLength = object ? kObjectTag.size() : kTag.size();
        const auto clear = m_protector.unprotect(QByteArray::fromBase64(text.mid(tagLength).toLatin1()));
        if (!clear) {
            qWarning().noquote() << u"Could not unprotect a stored credential: "_s + m_protector.errorText();
            return value;
        }
        if (!object) return QString::fromUtf8(*clear);
        const QJsonDocument document = QJsonDocument::fromJson(*clear);
        return document.isObject() ? QJsonValue(document.object()) : value;
    });
}

}  // namespace corvanta
