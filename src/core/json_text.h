#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>

// Records and messages are written with their keys in a fixed order. QJsonObject sorts its keys, so
// writers build ordered QCborMap trees and this turns them into compact JSON text (the same form as
// QJsonDocument::Compact, but keeping the insertion order of every map).
namespace corvanta {

QByteArray toJsonText(const QCborValue& value);
inline QByteArray toJsonText(const QCborMap& map) {
    return toJsonText(QCborValue(map));
}

}  // namespace corvanta
