#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

namespace corvanta {

// Application icons by normalised path, for the whole process: filled on first use, never emptied.
// An entry holds the icon file's bytes, or none for an application known to have no icon.
class AppIconCache {
public:
    static AppIconCache& shared();

    // The cache key of an application path: the path with one trailing "/" removed.
    static QString keyFor(const QString& appPath);

    // Outer none: never asked; inner none: the application has no icon.
    std::optional<std::optional<QByteArray>> lookup(const QString& key) const;
    void store(const QString& key, const std::optional<QByteArray>& bytes);

private:
    mutable QMutex m_mutex;
    QHash<QString, std::optional<QByteArray>> m_entries;
};

// Decoded tile pictures by a digest of their Base64 text, shared by every view that shows the same
// picture and released when the last one lets go.
class PictureRegistry {
public:
    static PictureRegistry& shared();

    // Decodes on the first acquisition of a text; returns the key, or none when the text is not
    // Base64 of a picture. Each successful acquisition is paired with one release().
    std::optional<QString> acquire(const QString& base64);
    void release(const QString& key);
    QImage image(const QString& key) const;
    int size() const;

private:
    struct Entry {
        QImage image;
        int users = 0;
    };
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

// The picture cropped to fill a square of the given side, its corners rounded by radiusFraction of
// the side, transparent outside.
QImage roundedSquare(const QImage& source, int side, qreal radiusFraction);

}  // namespace corvanta
