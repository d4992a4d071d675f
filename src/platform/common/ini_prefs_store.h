#pragma once

#include <QVariant>

#include "platform/prefs_store.h"

namespace corvanta::platform {

// Preferences in an INI file in the user's configuration folder on every platform (never the Windows
// registry: the state document can be megabytes). Each write rewrites the file through a save-file
// that replaces it only once every byte is on disk.
//
// Values keep their type: readBool answers only for a value written as a boolean and readInt only for
// one written as an integer; reading a value as another type (an integer as a boolean, the text "42"
// as an integer) gives nullopt rather than a guess.
class IniPrefsStore : public PrefsStore {
public:
    // The per-user file, see defaultFilePath().
    IniPrefsStore();
    explicit IniPrefsStore(const QString& filePath);

    // <GenericConfigLocation>/Corvanta/corvanta.ini, the companion's file.
    static QString defaultFilePath();
    // <GenericConfigLocation>/Corvanta/corvanta-phone.ini: the phone role keeps its own state, so a
    // phone role started on the same computer never overwrites the companion's decks.
    static QString phoneFilePath();
    const QString& filePath() const { return m_filePath; }

    std::optional<QString> readString(const QString& key) const override;
    std::optional<bool> readBool(const QString& key) const override;
    std::optional<qint64> readInt(const QString& key) const override;
    bool writeString(const QString& key, const QString& value) override;
    bool writeBool(const QString& key, bool value) override;
    bool writeInt(const QString& key, qint64 value) override;
    // <folder>/corvanta-unreadable-<yyyyMMdd-hhmmss>.json, owner-only.
    std::optional<QString> keepCopy(const QString& text) override;

private:
    QVariant read(const QString& key) const;
    bool write(const QString& key, const QVariant& value);

    QString m_filePath;
};

}  // namespace corvanta::platform
