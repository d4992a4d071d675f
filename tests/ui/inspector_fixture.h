#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>

#include "core/app_store.h"

namespace corvanta::test {

// What the inspector's tests need around a store: tiles to edit, picture files to pick, a look at
// stored pictures, and a run of a tile through the executor on a recording process runner.
class InspectorFixture : public QObject {
    Q_OBJECT

public:
    explicit InspectorFixture(QObject* parent = nullptr);

    // The first deck's id.
    Q_INVOKABLE QString firstDeckId(corvanta::AppStore* store) const;
    // Adds a tile, given in its stored form, to the deck; returns its id.
    Q_INVOKABLE QString addTile(corvanta::AppStore* store, const QString& deckId, const QVariantMap& json);
    // The tile in its stored form, or an empty map when it is gone.
    Q_INVOKABLE QVariantMap tile(corvanta::AppStore* store, const QString& deckId,
                                 const QString& tileId) const;
    Q_INVOKABLE void deleteDeck(corvanta::AppStore* store, const QString& deckId);
    Q_INVOKABLE void setGifService(corvanta::AppStore* store, const QString& apiKey, const QString& baseUrl);
    Q_INVOKABLE QString gifApiKey(corvanta::AppStore* store) const;

    // A picture file in a temporary folder: format "PNG", "JPEG", …, or "GIF" for a small GIF file
    // (the size is then fixed); "garbage" writes bytes that are no picture.
    Q_INVOKABLE QUrl writePicture(const QString& fileName, const QString& format, int width = 16,
                                  int height = 16);
    Q_INVOKABLE QString base64OfFile(const QUrl& file) const;
    // {format, width, height} of Base64 picture bytes; an empty map when they are no picture.
    Q_INVOKABLE QVariantMap pictureInfo(const QString& base64) const;

    // Runs the tile through the executor with a recording runner: {message, status, calls}, where
    // each call is the program followed by its arguments, joined with " | ".
    Q_INVOKABLE QVariantMap run(corvanta::AppStore* store, const QString& deckId, const QString& tileId);

    // The bytes of a small GIF (1 × 1).
    static QByteArray tinyGif();

private:
    QTemporaryDir m_dir;
};

}  // namespace corvanta::test
