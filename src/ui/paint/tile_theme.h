#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace corvanta {

// A colour in a theme's description. Most are fixed; others follow the tile: its own colour, or
// the neo-brutalist palette's entry for the tile's position or the one after it. An `alpha` below 1
// replaces the colour's opacity ("the tile colour at 40 %").
struct ThemeColor {
    enum class Source { Fixed, Tile, Palette, NextPalette };
    Source source = Source::Fixed;
    QColor color = Qt::transparent;  // for Fixed only
    qreal alpha = 1;

    static ThemeColor fixed(const QColor& color, qreal alpha = 1) { return {Source::Fixed, color, alpha}; }
    static ThemeColor tile(qreal alpha = 1) { return {Source::Tile, {}, alpha}; }
    static ThemeColor palette(qreal alpha = 1) { return {Source::Palette, {}, alpha}; }
    static ThemeColor nextPalette(qreal alpha = 1) { return {Source::NextPalette, {}, alpha}; }

    QColor resolve(const QColor& tileColor, int position) const;
};

// A shadow of the box: a solid offset copy without blur, a soft glow with it. Spread grows (or,
// negative, shrinks) the shape before the blur.
struct ThemeShadow {
    ThemeColor color;
    qreal dx = 0;
    qreal dy = 0;
    qreal blur = 0;
    qreal spread = 0;
};

// Colours laid from the box's top-left corner to its bottom-right one, at positions 0–1.
struct ThemeGradient {
    QList<ThemeColor> colors;
    QList<qreal> positions;
};

// The box of a tile in one state: fill (or a gradient), corners, border and shadows. A bevel draws
// the border raised, lit from the top left; pressed themes swap the light and shade.
struct TileBoxSpec {
    ThemeColor fill = ThemeColor::fixed(QColor::fromRgba(0xFF1C1C1E));
    std::optional<ThemeGradient> gradient;
    qreal radius = 44;
    ThemeColor border;
    qreal borderWidth = 0;
    std::optional<std::pair<ThemeColor, ThemeColor>> bevel;  // light, shade
    QList<ThemeShadow> shadows;
};

// One of the tile themes: the box at rest, pressed and holding a picture, the layers inside the
// border, and what the centre of a tile shows ("glyph", "emoji" or, with the label below it, "glow").
struct TileTheme {
    QString name;
    TileBoxSpec rest;
    TileBoxSpec pressed;
    std::optional<TileBoxSpec> withPicture;
    std::optional<ThemeGradient> sheen;  // over the fill, with the box's corners
    std::optional<ThemeColor> pattern;   // the position's background pattern in this colour
    std::optional<ThemeColor> glyphInk;  // else the tile colour, where it stands out from the box
    QString content = QStringLiteral("glyph");

    const TileBoxSpec& box(bool isPressed, bool hasPicture) const;
};

// Every theme, "default" first.
const QList<TileTheme>& tileThemes();
// What a deck whose theme is not in the list shows: the default box without its sheen.
const TileTheme& unknownTileTheme();
const TileTheme& tileTheme(const QString& name);

// The sizes of what a tile shows, as fractions of its side ("glyph", "emoji", "glow", "feedback",
// "spinner", "picture", "appIcon", "label", "labelGap", "liveGlyph", "liveValue") or in pixels ("lockSize", "lockGlyph",
// "lockInset"), and the scale of a pressed tile ("pressedScale").
QVariantMap tileContentSizes();

// The theme's look for one tile, resolved for QML: the box's properties, its shadows and layers.
QVariantMap resolvedTileLook(const TileTheme& theme, const QColor& tileColor, int position, bool pressed,
                             bool hasPicture);

}  // namespace corvanta
