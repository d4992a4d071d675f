#include "inspector_fixtures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "support/local_http_server.h"

using namespace Qt::StringLiterals;

namespace corvanta::screens::fixtures {

namespace {

QByteArray squarePng(const QColor& color) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Trending answers with eight entries whose previews are squares of the palette's colours.
testing::LocalHttpServer& gifService() {
    static testing::LocalHttpServer server;
    static const QStringList colors = {u"#18D2C2"_s, u"#8B5CF6"_s, u"#F97316"_s, u"#EC4899"_s,
                                       u"#22C55E"_s, u"#4F8CFF"_s, u"#FF9E0B"_s, u"#EF4444"_s};
    server.respond =
        [](const testing::LocalHttpServer::Request& request) -> testing::LocalHttpServer::Response {
        const QString path = QUrl(QString::fromLatin1(request.target)).path();
        if (path.startsWith(u"/media/"_s))
            return {200, squarePng(QColor(colors.value(path.mid(7, 1).toInt())))};
        QJsonArray data;
        for (int i = 0; i < colors.size(); ++i) {
            const QJsonObject image{{u"url"_s, server.url(u"/media/%1.gif"_s.arg(i))},
                                    {u"width"_s, u"100"_s},
                                    {u"height"_s, u"100"_s}};
            data.append(QJsonObject{
                {u"id"_s, u"gif%1"_s.arg(i)},
                {u"title"_s, u"Party %1"_s.arg(i)},
                {u"images"_s, QJsonObject{{u"original"_s, image}, {u"fixed_width_small"_s, image}}}});
        }
        return {200, QJsonDocument(QJsonObject{{u"data"_s, data}}).toJson(QJsonDocument::Compact)};
    };
    return server;
}

}  // namespace

ScreenFixture inspector() {
    ScreenFixture fixture = designer();
    for (Deck& deck : fixture.state.decks) {
        if (deck.id != u"deck_dev"_s) continue;
        Tile macro;
        macro.id = u"t_macro"_s;
        macro.label = u"Start the day"_s;
        macro.icon = u"layers"_s;
        macro.color = u"violet"_s;
        macro.actionType = ActionType::macro;
        macro.position = static_cast<int>(deck.tiles.size());
        macro.sound = u"chime.wav"_s;
        macro.actionConfig = {
            {u"actions"_s,
             QJsonArray{
                 QJsonObject{{u"type"_s, u"openApp"_s},
                             {u"config"_s, QJsonObject{{u"appName"_s, u"Outlook"_s}}}},
                 QJsonObject{{u"type"_s, u"delay"_s}, {u"config"_s, QJsonObject{{u"ms"_s, 1500}}}},
                 QJsonObject{{u"type"_s, u"openUrl"_s},
                             {u"config"_s, QJsonObject{{u"url"_s, u"https://calendar.example.com"_s}}}}}}};
        deck.tiles.append(macro);
    }
    return fixture;
}

ScreenFixture inspectorOnDeveloper() {
    ScreenFixture fixture = inspector();
    fixture.state.activeDeckId = u"deck_dev"_s;
    return fixture;
}

ScreenFixture inspectorObs() {
    ScreenFixture fixture = inspector();
    for (Deck& deck : fixture.state.decks) {
        for (Tile& tile : deck.tiles) {
            if (tile.id != u"t_record"_s) continue;
            tile.actionType = ActionType::obs;
            tile.actionConfig = {{u"obsCommand"_s, u"switchScene"_s}, {u"obsScene"_s, u"Game Capture"_s}};
        }
    }
    return fixture;
}

namespace {

ScreenFixture withRecordTile(ActionType type, QJsonObject config) {
    ScreenFixture fixture = inspector();
    for (Deck& deck : fixture.state.decks) {
        for (Tile& tile : deck.tiles) {
            if (tile.id != u"t_record"_s) continue;
            tile.actionType = type;
            tile.actionConfig = config;
        }
    }
    return fixture;
}

}  // namespace

ScreenFixture inspectorHotkey() {
    return withRecordTile(ActionType::hotkey, {{u"hotkeyKey"_s, u"k"_s},
                                               {u"hotkeyCtrl"_s, true},
                                               {u"hotkeyShift"_s, true}});
}

ScreenFixture inspectorSmartHome() {
    return withRecordTile(ActionType::smartHome, {{u"smartHomeProvider"_s, u"homeAssistant"_s},
                                                  {u"smartHomeUrl"_s, u"http://homeassistant.local:8123"_s},
                                                  {u"smartHomeEntity"_s, u"light.living_room"_s},
                                                  {u"smartHomeCommand"_s, u"turn_on"_s}});
}

ScreenFixture designerManyPages() {
    ScreenFixture fixture = designer();
    const Deck model = fixture.state.decks.value(1);
    for (int i = int(fixture.state.decks.size()) + 1; i <= 16; ++i) {
        Deck page = model;
        page.id = u"deck_page%1"_s.arg(i);
        page.name = u"Page %1"_s.arg(i);
        page.targetApp.reset();
        for (Tile& tile : page.tiles) tile.id = page.id + u'_' + tile.id;
        fixture.state.decks.append(page);
    }
    fixture.state.activeDeckId = u"deck_page14"_s;
    return fixture;
}

ScreenFixture inspectorWithGifService() {
    ScreenFixture fixture = inspector();
    fixture.state.settings.giphyApiKey = u"AbCdEfGhIjKlMnOpQrStUvWxYz012345"_s;
    fixture.state.settings.giphyBaseUrl = gifService().url();
    return fixture;
}

}  // namespace corvanta::screens::fixtures
