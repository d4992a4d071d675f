#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

namespace corvanta::platform {

// The per-user key-value preferences store: one text value per key for the state document, plus the
// small boolean and integer keys of the screens.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual std::optional<QString> readString(const QString& key) const = 0;
    virtual std::optional<bool> readBool(const QString& key) const = 0;
    virtual std::optional<qint64> readInt(const QString& key) const = 0;

    // Each write replaces the value atomically: after a crash or power loss the store holds either
    // the old or the new value, never a torn one. A failed write returns false and leaves the old value.
    virtual bool writeString(const QString& key, const QString& value) = 0;
    virtual bool writeBool(const QString& key, bool value) = 0;
    virtual bool writeInt(const QString& key, qint64 value) = 0;

    // Keeps `text` in a new file beside the preferences whose name carries the date and time, for a
    // stored value that could not be read and is about to be replaced. Returns the file's path, or
    // none when it could not be written.
    virtual std::optional<QString> keepCopy(const QString& text) = 0;
};

}  // namespace corvanta::platform
