#include "ini_prefs_store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "ini_format.h"
#include "private_files.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

IniPrefsStore::IniPrefsStore() : IniPrefsStore(defaultFilePath()) {}

IniPrefsStore::IniPrefsStore(const QString& filePath) : m_filePath(QFileInfo(filePath).absoluteFilePath()) {}

QString IniPrefsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Corvanta/corvanta.ini"_s;
}

QString IniPrefsStore::phoneFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Corvanta/corvanta-phone.ini"_s;
}

std::optional<QString> IniPrefsStore::readString(const QString& key) const {
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<bool> IniPrefsStore::readBool(const QString& key) const {
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

std::optional<qint64> IniPrefsStore::readInt(const QString& key) const {
    const QVariant value = read(key);
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int) return std::nullopt;
    return value.toLongLong();
}

bool IniPrefsStore::writeString(const QString& key, const QString& value) {
    return write(key, value);
}
bool IniPrefsStore::writeBool(const QString& key, bool value) {
    return write(key, value);
}
bool IniPrefsStore::writeInt(const QString& key, qint64 value) {
    return write(key, QVariant::fromValue(value));
}

std::optional<QString> IniPrefsStore::keepCopy(const QString& text) {
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!makePrivateFolder(folder)) return std::nullopt;
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-hhmmss"_s);
    // A second copy in the same second gets a number rather than replacing the first.
    for (int n = 0; n < 100; ++n) {
        const QString suffix = n == 0 ? QString() : u"-"_s + QString::number(n);
        QFile file(folder + u"/corvanta-unreadable-"_s + stamp + suffix + u".json"_s);
        if (!openPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) continue;
            return std::nullopt;
        }
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.remove();
            return std::nullopt;
        }
        return file.fileName();
    }
    return std::nullopt;
}

// A QSettings per call: its status() never goes back to NoError after a failure, and QSettings shares
// the parsed file between instances in the process anyway, so reads stay cheap.
QVariant IniPrefsStore::read(const QString& key) const {
    const QSettings settings(m_filePath, ini::format());
    return settings.value(key);
}

bool IniPrefsStore::write(const QString& key, const QVariant& value) {
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!makePrivateFolder(folder)) {
        qWarning("Cannot create the preferences folder %s", qPrintable(folder));
        return false;
    }
    // QSettings would create the file world-readable; an empty owner-only file makes the save-file keep
    // that mode from then on.
    if (!QFile::exists(m_filePath)) {
        QFile file(m_filePath);
        openPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly);
    }

    QSettings settings(m_filePath, ini::format());
    settings.setAtomicSyncRequired(true);
    const QVariant previous = settings.value(key);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;

    qWarning("Cannot save the preference %s to %s", qPrintable(key), qPrintable(m_filePath));
    // QSettings keeps a change it could not write pending in the process-wide copy of the file: later
    // instances would read it and the next successful write would put it on disk. Put back what the
    // file holds.
    if (previous.isValid())
        settings.setValue(key, previous);
    else
        settings.remove(key);
    return false;
}

}  // namespace corvanta::platform
