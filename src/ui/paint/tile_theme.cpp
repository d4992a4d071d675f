#include "tile_theme.h"

#include <algorithm>

#include <QVariantList>

#include "ui/paint/contrast.h"
#include "ui/paint/tile_look.h"
#include "ui/shell/cv.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QColor kBlack = Qt::black;
const QColor kWhite = Qt::white;
const QColor kTileGrey = QColor::fromRgba(0xFF1C1C1E);
const QColor kTeal = QColor::fromRgba(0xFF18D2C2);
const QColor kBlue = QColor::fromRgba(0xFF4F8CFF);

ThemeShadow shadow(ThemeColor color, qreal dx, qreal dy, qreal blur, qreal spread = 0) {
    return {color, dx, dy, blur, spread};
}

TileTheme defaultTheme() {
    TileTheme theme{u"default"_s};
    theme.rest.border = ThemeColor::fixed(kWhite, 0.05);
    theme.rest.borderWidth = 1;
    theme.rest.shadows = {shadow(ThemeColor::fixed(kBlack, 0.3), 0, 4, 10)};
    theme.pressed = theme.rest;
    theme.sheen = ThemeGradient{{ThemeColor::fixed(kWhite, 0.08), ThemeColor::fixed(Qt::transparent)}, {0, 1}};
    return theme;
}

// A theme whose box looks the same pressed or not.
TileTheme steady(const QString& name, const TileBoxSpec& box) {
    TileTheme theme{name};
    theme.rest = box;
    theme.pressed = box;
    return theme;
}

QList<TileTheme> makeThemes() {
    QList<TileTheme> themes{defaultTheme()};

    themes.append(steady(u"neon"_s, {.fill = ThemeColor::fixed(QColor::fromRgba(0xFF0D0D0F)), .radius = 16,
                                     .border = ThemeColor::tile(), .borderWidth = 2,
                                     .shadows = {shadow(ThemeColor::tile(0.6), 0, 0, 16)}}));
    themes.append(steady(u"minimal"_s, {.radius = 24}));
    themes.append(steady(u"arcade"_s, {.radius = 4, .border = ThemeColor::tile(), .borderWidth = 4,
                                       .shadows = {shadow(ThemeColor::tile(0.8), 4, 4, 0)}}));
    themes.append(steady(u"cartoon"_s, {.radius = 16, .border = ThemeColor::fixed(kBlack), .borderWidth = 4,
                                        .shadows = {shadow(ThemeColor::fixed(kBlack), 4, 4, 0)}}));
    {
        TileTheme neo{u"neo_brutalism"_s};
        neo.rest = {.fill = ThemeColor::palette(), .radius = 0, .border = ThemeColor::fixed(kBlack),
                    .borderWidth = 4, .shadows = {shadow(ThemeColor::nextPalette(), 6, 6, 0)}};
        neo.pressed = neo.rest;
        neo.pressed.fill = ThemeColor::palette(0.8);
        neo.pressed.shadows = {shadow(ThemeColor::nextPalette(), 2, 2, 0)};
        neo.pattern = ThemeColor::fixed(kBlack, 0.15);
        neo.glyphInk = ThemeColor::fixed(kBlack, 0.87);
        themes.append(neo);
    }
    {
        TileTheme hologram = steady(
            u"hologram"_s, {.fill = ThemeColor::fixed(kTileGrey, 0.1), .radius = 30,
                            .border = ThemeColor::fixed(kTeal, 0.5), .borderWidth = 2,
                            .shadows = {shadow(ThemeColor::fixed(kTeal, 0.2), 0, 0, 20, -5),
                                        shadow(ThemeColor::fixed(kBlue, 0.2), 0, 10, 20, -5)}});
        hologram.sheen = ThemeGradient{
            {ThemeColor::fixed(kWhite, 0.2), ThemeColor::fixed(Qt::transparent), ThemeColor::fixed(kWhite, 0.05)},
            {0, 0.5, 1}};
        themes.append(hologram);
    }
    {
        TileTheme deck{u"streamdeck"_s};
        deck.rest = {.fill = ThemeColor::fixed(Qt::transparent),
                     .gradient = ThemeGradient{{ThemeColor::tile(0.15), ThemeColor::fixed(QColor::fromRgba(0xFF09090B))},
                                               {0, 1}},
                     .radius = 22, .border = ThemeColor::tile(), .borderWidth = 2,
                     .shadows = {shadow(ThemeColor::tile(0.4), 0, 0, 16)}};
        deck.pressed = deck.rest;
        deck.pressed.shadows = {shadow(ThemeColor::tile(0.6), 0, 0, 20)};
        deck.withPicture = TileBoxSpec{.fill = ThemeColor::fixed(Qt::transparent), .radius = 22};
        deck.content = u"glow"_s;
        themes.append(deck);
    }
    {
        TileTheme retro{u"retro"_s};
        retro.rest = {.fill = ThemeColor::fixed(QColor::fromRgba(0xFFC0C0C0)), .radius = 0, .borderWidth = 3,
                      .bevel = std::pair{ThemeColor::fixed(kWhite), ThemeColor::fixed(QColor::fromRgba(0xFF404040))}};
        retro.pressed = retro.rest;
        retro.pressed.bevel = std::pair{ThemeColor::fixed(QColor::fromRgba(0xFF808080)), ThemeColor::fixed(kWhite)};
        retro.glyphInk = ThemeColor::fixed(kBlack, 0.87);
        themes.append(retro);
    }
    {
        TileTheme sketch{u"sketch"_s};
        sketch.rest = {.fill = ThemeColor::fixed(Qt::transparent), .radius = 4, .border = ThemeColor::tile(),
                       .borderWidth = 2,
                       .shadows = {shadow(ThemeColor::tile(0.4), 3, 4, 0), shadow(ThemeColor::tile(0.2), -2, -3, 0)}};
        sketch.pressed = sketch.rest;
        sketch.pressed.fill = ThemeColor::fixed(kTileGrey, 0.3);
        themes.append(sketch);
    }
    {
        TileTheme emoji{u"emoji"_s};
        emoji.rest = {.fill = ThemeColor::fixed(Qt::transparent), .radius = 24};
        emoji.pressed = emoji.rest;
        emoji.pressed.fill = ThemeColor::fixed(kWhite, 0.1);
        emoji.content = u"emoji"_s;
        themes.append(emoji);
    }
    return themes;
}

QVariantList resolvedColors(const QList<ThemeColor>& colors, const QColor& tileColor, int position) {
    QVariantList out;
    for (const ThemeColor& color : colors) out.append(color.resolve(tileColor, position));
    return out;
}

QVariantList positionList(const QList<qreal>& positions) {
    QVariantList out;
    for (qreal position : positions) out.append(position);
    return out;
}

}  // namespace

QColor ThemeColor::resolve(const QColor& tileColor, int position) const {
    QColor base;
    switch (source) {
        case Source::Fixed: base = color; break;
        case Source::Tile: base = tileColor; break;
        case Source::Palette: base = neoBrutalistColor(position); break;
        case Source::NextPalette: base = neoBrutalistColor(position + 1); break;
    }
    // Like "the colour at N %": the opacity is replaced, not scaled.
    if (alpha != 1) base.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return base;
}

const TileBoxSpec& TileTheme::box(bool isPressed, bool hasPicture) const {
    if (hasPicture && withPicture) return *withPicture;
    return isPressed ? pressed : rest;
}

const QList<TileTheme>& tileThemes() {
    static const QList<TileTheme> themes = makeThemes();
    return themes;
}

const TileTheme& unknownTileTheme() {
    static const TileTheme fallback = [] {
        TileTheme theme = defaultTheme();
        theme.name.clear();
        theme.sheen.reset();
        return theme;
    }();
    return fallback;
}

const TileTheme& tileTheme(const QString& name) {
    for (const TileTheme& theme : tileThemes())
        if (theme.name == name) return theme;
    return unknownTileTheme();
}

QVariantMap tileContentSizes() {
    return {{u"glyph"_s, 0.5},    {u"emoji"_s, 0.5},     {u"glow"_s, 0.45},    {u"feedback"_s, 0.6},
            {u"spinner"_s, 0.4},  {u"picture"_s, 0.9},   {u"appIcon"_s, 0.9},  {u"label"_s, 0.14},
            {u"labelGap"_s, 0.1}, {u"lockSize"_s, 18},   {u"lockGlyph"_s, 11}, {u"lockInset"_s, 12},
            {u"liveGlyph"_s, 0.25}, {u"liveValue"_s, 0.25}, {u"pressedScale"_s, 0.96}};
}

QVariantMap resolvedTileLook(const TileTheme& theme, const QColor& tileColor, int position, bool pressed,
                             bool hasPicture) {
    const TileBoxSpec& box = theme.box(pressed, hasPicture);
    const auto resolve = [&](const ThemeColor& color) { return color.resolve(tileColor, position); };

    QVariantList shadows;
    for (const ThemeShadow& s : box.shadows)
        shadows.append(QVariantMap{{u"color"_s, resolve(s.color)}, {u"dx"_s, s.dx}, {u"dy"_s, s.dy},
                                   {u"blur"_s, s.blur}, {u"spread"_s, s.spread}});

    QVariantMap look{
        {u"fill"_s, resolve(box.fill)},
        {u"gradient"_s, box.gradient.has_value()},
        {u"gradientColors"_s, box.gradient ? resolvedColors(box.gradient->colors, tileColor, position) : QVariantList{}},
        {u"gradientPositions"_s, box.gradient ? positionList(box.gradient->positions) : QVariantList{}},
        {u"radius"_s, box.radius},
        {u"borderColor"_s, resolve(box.border)},
        {u"borderWidth"_s, box.borderWidth},
        {u"bevel"_s, box.bevel.has_value()},
        {u"bevelLight"_s, box.bevel ? resolve(box.bevel->first) : QColor(Qt::transparent)},
        {u"bevelShade"_s, box.bevel ? resolve(box.bevel->second) : QColor(Qt::transparent)},
        {u"shadows"_s, shadows},
        {u"sheen"_s, theme.sheen.has_value()},
        {u"sheenColors"_s, theme.sheen ? resolvedColors(theme.sheen->colors, tileColor, position) : QVariantList{}},
        {u"sheenPositions"_s, theme.sheen ? positionList(theme.sheen->positions) : QVariantList{}},
        {u"pattern"_s, theme.pattern.has_value()},
        {u"patternColor"_s, theme.pattern ? resolve(*theme.pattern) : QColor(Qt::transparent)},
        {u"patternIndex"_s, patternIndexFor(position)},
        {u"content"_s, theme.content},
    };
    // Ink for what is drawn on the box: the tile colour where it stands out from what the box shows
    // behind it (its fill over the window, or the gradient's dark end), else light or dark ink. The
    // tile's own glyph takes the theme's ink where it has one.
    const QColor behind = box.gradient ? resolve(box.gradient->colors.last()) : resolve(box.fill);
    const QColor ink = readableColor(composedOver(behind, corvanta::theme().background), tileColor, kGlyphContrast);
    look.insert(u"ink"_s, ink);
    look.insert(u"glyphColor"_s, theme.glyphInk ? resolve(*theme.glyphInk) : ink);
    return look;
}

}  // namespace corvanta
