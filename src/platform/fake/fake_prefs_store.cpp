#include "fake_prefs_store.h"

namespace corvanta::platform {

std::optional<QString> FakePrefsStore::readString(const QString& key) const {
    const auto it = values.find(key);
    if (it == values.end() || it->typeId() != QMetaType::QString) return std::nullopt;
    return it->toString();
}

std::optional<bool> FakePrefsStore::readBool(const QString& key) const {
    const auto it = values.find(key);
    if (it == values.end() || it->typeId() != QMetaType::Bool) return std::nullopt;
    return it->toBool();
}

std::optional<qint64> FakePrefsStore::readInt(const QString& key) const {
    const auto it = values.find(key);
    if (it == values.end() || it->typeId() != QMetaType::LongLong) return std::nullopt;
    return it->toLongLong();
}

bool FakePrefsStore::writeString(const QString& key, const QString& value) {
    return write(key, value);
}
bool FakePrefsStore::writeBool(const QString& key, bool value) {
    return write(key, value);
}
bool FakePrefsStore::writeInt(const QString& key, qint64 value) {
    return write(key, QVariant::fromValue(value));
}

std::optional<QString> FakePrefsStore::keepCopy(const QString& text) {
    copies.append(text);
    return QStringLiteral("/prefs/corvanta-unreadable-%1.json").arg(copies.size());
}

bool FakePrefsStore::write(const QString& key, const QVariant& value) {
    ++writeCount;
    lastWriteThread = QThread::currentThread();
    if (failWrites) return false;
    values.insert(key, value);
    return true;
}

}  // namespace corvanta::platform
