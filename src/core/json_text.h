#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QLatin1StringView>
#include <QString>

// Records and messages are written with their keys in a fixed order. QJsonObject sorts its keys, so
// writers build ordered QCborMap trees and this turns them into compact JSON text (the same form as
// QJsonDocument::Compact, but keeping the insertion order of every map).
namespace corvanta {

QByteArray toJsonText(const QCborValue& value);
inline QByteArray toJsonText(const QCborMap& map) {
    return toJsonText(QCborValue(map));
}

// Writes one object field by field, in the order given, straight to text: a message sent at once
// spares building its QCborMap first. Values come out as toJsonText writes them; keys are the
// program's own ASCII names.
class JsonObjectWriter {
public:
    JsonObjectWriter();
    JsonObjectWriter& field(QLatin1StringView key, const QString& text);
    JsonObjectWriter& field(QLatin1StringView key, const QCborValue& value);
    // Closes the object and hands its text over.
    QByteArray take();

private:
    QByteArray m_text;
};

}  // namespace corvanta
