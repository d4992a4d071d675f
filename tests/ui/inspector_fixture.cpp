#include "inspector_fixture.h"

#include <QBuffer>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonObject>
#include <QVariantList>

#include "exec/action_executor.h"
#include "platform/fake/fake_process_runner.h"

using namespace Qt::StringLiterals;

namespace corvanta::test {

InspectorFixture::InspectorFixture(QObject* parent) : QObject(parent) {}

QString InspectorFixture::firstDeckId(AppStore* store) const {
    return store->decks().isEmpty() ? QString() : store->decks().first().id;
}

QString InspectorFixture::addTile(AppStore* store, const QString& deckId, const QVariantMap& json) {
    const Tile tile = Tile::fromJson(QJsonObject::fromVariantMap(json));
    store->addTile(deckId, tile);
    return tile.id;
}

QVariantMap InspectorFixture::tile(AppStore* store, const QString& deckId, const QString& tileId) const {
    for (const Deck& deck : store->decks()) {
        if (deck.id != deckId) continue;
        for (const Tile& tile : deck.tiles) {
            if (tile.id == tileId) return tile.toJson().toVariantMap();
        }
    }
    return {};
}

void InspectorFixture::deleteDeck(AppStore* store, const QString& deckId) {
    store->deleteDeck(deckId);
}

void InspectorFixture::setGifService(AppStore* store, const QString& apiKey, const QString& baseUrl) {
    Settings settings = store->settings();
    settings.giphyApiKey = apiKey;
    settings.giphyBaseUrl = baseUrl;
    store->replaceSettings(settings);
    store->changed();
}

QString InspectorFixture::gifApiKey(AppStore* store) const {
    return store->settings().giphyApiKey;
}

QByteArray InspectorFixture::tinyGif() {
    // GIF89a, 1 × 1, a two-colour palette, one white pixel.
    return QByteArray::fromHex(
        "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
}

QUrl InspectorFixture::writePicture(const QString& fileName, const QString& format, int width, int height) {
    const QString path = m_dir.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    if (format == u"GIF"_s) {
        file.write(tinyGif());
    } else if (format == u"garbage"_s) {
        file.write("this is not a picture");
    } else {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(u"#EC4899"_s));
        image.save(&file, format.toLatin1().constData());
    }
    return QUrl::fromLocalFile(path);
}

QString InspectorFixture::base64OfFile(const QUrl& file) const {
    QFile input(file.toLocalFile());
    if (!input.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(input.readAll().toBase64());
}

QVariantMap InspectorFixture::pictureInfo(const QString& base64) const {
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead()) return {};
    return {{u"format"_s, QString::fromLatin1(reader.format())},
            {u"width"_s, size.width()},
            {u"height"_s, size.height()}};
}

QVariantMap InspectorFixture::run(AppStore* store, const QString& deckId, const QString& tileId) {
    std::optional<Tile> found;
    for (const Deck& deck : store->decks()) {
        if (deck.id != deckId) continue;
        for (const Tile& tile : deck.tiles) {
            if (tile.id == tileId) found = tile;
        }
    }
    if (!found) return {};
    platform::FakeProcessRunner runner;
    exec::ActionExecutor executor(runner);
    const exec::ActionReply reply = QCoro::waitFor(executor.run(*found));
    QVariantList calls;
    for (const auto& call : runner.calls)
        calls.append((QStringList{call.program} + call.arguments).join(u" | "_s));
    return {{u"message"_s, reply.message}, {u"status"_s, reply.status}, {u"calls"_s, calls}};
}

}  // namespace corvanta::test
