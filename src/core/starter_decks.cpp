#include "starter_decks.h"

#include "ids.h"

using namespace Qt::StringLiterals;

namespace corvanta {

Tile _t(const QString& label, const QString& icon, const QString& color, ActionType type,
        const QJsonObject& config, bool requiresConfirmation) {
    Tile tile;
    tile.id = uid(u"tile"_s);
    tile.label = label;
    tile.icon = icon;
    tile.color = color;
    tile.actionType = type;
    tile.actionConfig = config;
    tile.requiresConfirmation = requiresConfirmation;
    tile.position = 0;
    return tile;
}

Deck _deck(const QString& name, const QString& icon, QList<Tile> tiles) {
    for (qsizetype i = 0; i < tiles.size(); ++i) tiles[i].position = static_cast<int>(i);
    Deck deck;
    deck.id = uid(u"deck"_s);
    deck.name = name;
    deck.icon = icon;
    deck.tiles = std::move(tiles);
    deck.createdAt = deck.updatedAt = _now();
    deck.gridSize = 2;
    deck.theme = u"default"_s;
    return deck;
}

namespace {

// A Linux desktop has none of the Windows deck's programs; its first deck drives the desktop itself.
const QList<TemplateDef>& linuxTemplates() {
    static const QList<TemplateDef> all = {
        {u"Desktop"_s,
         [] {
             const auto media = [](const QString& command) {
                 return QJsonObject{{u"mediaCommand"_s, command}};
             };
             return _deck(u"Desktop"_s, u"monitor"_s,
                          {
                              _t(u"Screenshot"_s, u"screenshot"_s, u"blue"_s, ActionType::screenshot),
                              _t(u"Play"_s, u"play"_s, u"violet"_s, ActionType::media, media(u"playpause"_s)),
                              _t(u"Vol -"_s, u"volumeDown"_s, u"teal"_s, ActionType::volumeDown),
                              _t(u"Vol +"_s, u"volumeUp"_s, u"teal"_s, ActionType::volumeUp),
                              _t(u"Browser"_s, u"globe"_s, u"coral"_s, ActionType::openApp,
                                 {{u"appName"_s, u"Web Browser"_s}}),
                              _t(u"Terminal"_s, u"terminal"_s, u"ink"_s, ActionType::openApp,
                                 {{u"appName"_s, u"Terminal"_s}}),
                          });
         }},
        {u"Developer"_s, [] { return _deck(u"Developer"_s, u"code"_s, {}); }},
        {u"Meetings"_s, [] { return _deck(u"Meetings"_s, u"monitorPlay"_s, {}); }},
    };
    return all;
}

}  // namespace

const QList<TemplateDef>& templates(StarterSet set) {
    if (set == StarterSet::linuxDesktop) return linuxTemplates();
    static const QList<TemplateDef> all = {
        {u"Creator"_s,
         [] {
             const auto shortcut = [](const QString& name) { return QJsonObject{{u"shortcutName"_s, name}}; };
             return _deck(u"Creator"_s, u"clapper"_s,
                          {
                              _t(u"Record"_s, u"video"_s, u"coral"_s, ActionType::shortcut,
                                 shortcut(u"Start Recording"_s), true),
                              _t(u"Camera"_s, u"camera"_s, u"blue"_s, ActionType::toggleCamera),
                              _t(u"OBS Studio"_s, u"appWindow"_s, u"ink"_s, ActionType::openApp,
                                 {{u"appName"_s, u"OBS"_s}}),
                              _t(u"Export"_s, u"download"_s, u"teal"_s, ActionType::shortcut,
                                 shortcut(u"Export Project"_s), true),
                              _t(u"Final Cut"_s, u"appWindow"_s, u"violet"_s, ActionType::openApp,
                                 {{u"appName"_s, u"Final Cut Pro"_s}}),
                              _t(u"Clip marker"_s, u"hash"_s, u"amber"_s, ActionType::shortcut,
                                 shortcut(u"Add Marker"_s)),
                          });
         }},
        {u"Developer"_s, [] { return _deck(u"Developer"_s, u"code"_s, {}); }},
        {u"Meetings"_s, [] { return _deck(u"Meetings"_s, u"monitorPlay"_s, {}); }},
    };
    return all;
}

QList<Deck> buildStarterDecks(StarterSet set) {
    QList<Deck> decks;
    for (const TemplateDef& entry : templates(set)) decks.append(entry.build());
    return decks;
}

}  // namespace corvanta
