#pragma once

#include <stdexcept>
#include <string>

#include <QString>

namespace corvanta {

// Raised by the readers of stored or received JSON when a required key is missing or a key holds the
// wrong JSON type. The caller decides what to do: skip a tile, repair the document, drop a message.
// The text names keys and types only, never the values, so it is safe to log.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString& what) : std::runtime_error(what.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

}  // namespace corvanta
