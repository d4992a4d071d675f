#include "tile_editor.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "core/action_config.h"
#include "tile_editing.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kPictureKey = kCustomImageKey.toString();

QString tooLargeText() {
    return u"larger than %1 MiB"_s.arg(kMaxPictureBytes / (1024 * 1024));
}

}  // namespace

TileEditor::TileEditor(QObject* parent) : QObject(parent) {}

TileEditor::~TileEditor() = default;

void TileEditor::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &TileEditor::refresh);
    emit storeChanged();
    refresh();
}

void TileEditor::setDeckId(const QString& id) {
    if (m_deckId == id) return;
    m_deckId = id;
    emit selectionChanged();
    refresh();
}

void TileEditor::setTileId(const QString& id) {
    if (m_tileId == id) return;
    m_tileId = id;
    emit selectionChanged();
    refresh();
}

QString TileEditor::actionType() const {
    return m_tile ? actionTypeName(m_tile->actionType) : QString();
}

QVariantMap TileEditor::config() const {
    return m_tile ? m_tile->actionConfig.toVariantMap() : QVariantMap();
}

QString TileEditor::customImage() const {
    return m_tile ? m_tile->actionConfig.value(kPictureKey).toString() : QString();
}

std::optional<Tile> TileEditor::lookUp(const QString& deckId, const QString& tileId) const {
    if (!m_store || tileId.isEmpty()) return std::nullopt;
    for (const Deck& deck : m_store->decks()) {
        if (deck.id != deckId) continue;
        for (const Tile& tile : deck.tiles) {
            if (tile.id == tileId) return tile;
        }
    }
    return std::nullopt;
}

void TileEditor::refresh() {
    // The store tells of every change, live values included: pass on only what concerns this tile.
    const std::optional<Tile> tile = lookUp(m_deckId, m_tileId);
    if (tile != m_tile) {
        m_tile = tile;
        emit tileChanged();
    }
    QVariantList decks;
    if (m_store) {
        for (const Deck& deck : m_store->decks())
            decks.append(QVariantMap{{u"id"_s, deck.id}, {u"name"_s, deck.name}});
    }
    if (decks != m_decks) {
        m_decks = decks;
        emit decksChanged();
    }
}

void TileEditor::editTile(const QString& deckId, const QString& tileId,
                          const std::function<Tile(Tile)>& edit) {
    const std::optional<Tile> tile = lookUp(deckId, tileId);
    if (!tile) return;
    m_store->updateTile(deckId, edit(*tile));
}

void TileEditor::setActionType(const QString& type) {
    edit([&](const Tile& tile) { return withActionType(tile, actionTypeFromString(type)); });
}

void TileEditor::setLabel(const QString& label) {
    edit([&](const Tile& tile) { return tile.copyWith({.label = label}); });
}

void TileEditor::setColor(const QString& name) {
    edit([&](const Tile& tile) { return tile.copyWith({.color = name}); });
}

void TileEditor::setCustomColor(const QColor& color) {
    setColor(customColorName(color));
}

void TileEditor::setIcon(const QString& name) {
    edit([&](const Tile& tile) { return tile.copyWith({.icon = name}); });
}

void TileEditor::setSound(const QString& file) {
    edit([&](Tile tile) {
        tile.sound = file.isEmpty() ? std::nullopt : std::optional<QString>(file);
        return tile;
    });
}

void TileEditor::setConfig(const QVariantMap& config) {
    edit([&](const Tile& tile) {
        return tile.copyWith({.actionConfig = QJsonObject::fromVariantMap(config)});
    });
}

void TileEditor::removeCustomImage() {
    edit([](Tile tile) {
        tile.actionConfig.remove(kPictureKey);
        return tile;
    });
}

void TileEditor::removeTile() {
    if (!lookUp(m_deckId, m_tileId)) return;
    m_store->deleteTile(m_deckId, m_tileId);
}

void TileEditor::storePicture(const QString& deckId, const QString& tileId, const QByteArray& bytes) {
    editTile(deckId, tileId, [&](Tile tile) {
        tile.actionConfig.insert(kPictureKey, QString::fromLatin1(bytes.toBase64()));
        return tile;
    });
}

void TileEditor::setPending(int delta) {
    m_pendingPictures += delta;
    emit pictureBusyChanged();
}

void TileEditor::uploadImage(const QUrl& file) {
    if (file.isEmpty() || !file.isLocalFile() || file.toLocalFile().isEmpty()) return;
    readPicture(m_deckId, m_tileId, file);
}

QCoro::Task<> TileEditor::readPicture(QString deckId, QString tileId, QUrl file) {
    QPointer<TileEditor> self(this);
    setPending(1);
    // The chooser closes and the panel draws before the file is read.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self) co_return;
    bool stored = false;
    const QString path = file.toLocalFile();
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << u"Error picking image: "_s + input.errorString();
    } else if (input.size() > kMaxPictureBytes) {
        qWarning().noquote() << u"Error picking image: the file is "_s + tooLargeText();
    } else if (const auto bytes = pictureBytesForFile(path, input.readAll())) {
        if (bytes->size() > kMaxPictureBytes) {
            qWarning().noquote() << u"Error picking image: the picture is "_s + tooLargeText();
        } else {
            storePicture(deckId, tileId, *bytes);
            stored = true;
        }
    }
    setPending(-1);
    emit pictureFinished(stored);
}

void TileEditor::useGif(const QUrl& address) {
    if (address.isEmpty()) return;
    downloadGif(m_deckId, m_tileId, address);
}

QCoro::Task<> TileEditor::downloadGif(QString deckId, QString tileId, QUrl address) {
    // The address comes from the service's answer: only the web, never a local file.
    const QString scheme = address.scheme().toLower();
    if (scheme != u"https"_s && scheme != u"http"_s) {
        qWarning().noquote() << u"Error fetching Giphy: not a web address"_s;
        emit pictureFinished(false);
        co_return;
    }
    if (!m_network) m_network = new QNetworkAccessManager(this);
    QPointer<TileEditor> self(this);
    setPending(1);
    QNetworkRequest request(address);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = m_network->get(request);
    bool tooLarge = false;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64) {
        if (received > kMaxPictureBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    co_await reply;
    reply->deleteLater();
    if (!self) co_return;
    bool stored = false;
    if (tooLarge) {
        qWarning().noquote() << u"Error fetching Giphy: the GIF is "_s + tooLargeText();
    } else if (reply->error() != QNetworkReply::NoError) {
        // An error page is no picture: storing it would leave the tile blank.
        qWarning().noquote() << u"Error fetching Giphy: "_s + reply->errorString();
    } else {
        storePicture(deckId, tileId, reply->readAll());
        stored = true;
    }
    setPending(-1);
    emit pictureFinished(stored);
}

}  // namespace corvanta
