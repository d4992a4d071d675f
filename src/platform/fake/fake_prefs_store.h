#pragma once

#include <QHash>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include "platform/prefs_store.h"

namespace corvanta::platform {

// In-memory preferences that count writes and can be told to refuse them.
class FakePrefsStore : public PrefsStore {
public:
    std::optional<QString> readString(const QString& key) const override;
    std::optional<bool> readBool(const QString& key) const override;
    std::optional<qint64> readInt(const QString& key) const override;
    bool writeString(const QString& key, const QString& value) override;
    bool writeBool(const QString& key, bool value) override;
    bool writeInt(const QString& key, qint64 value) override;
    std::optional<QString> keepCopy(const QString& text) override;

    int writeCount = 0;       // every write attempt, failed or not
    bool failWrites = false;  // refuse writes, keeping the old values
    QHash<QString, QVariant> values;
    QStringList copies;                  // texts given to keepCopy, oldest first
    QThread* lastWriteThread = nullptr;  // the thread of the last write

private:
    bool write(const QString& key, const QVariant& value);
};

}  // namespace corvanta::platform
