#include "tile_theme_table.h"

#include <QJsonArray>

#include "ui/paint/contrast.h"
#include "ui/paint/pattern_painter.h"
#include "ui/paint/tile_look.h"
#include "ui/paint/tile_theme.h"
#include "ui/shell/cv.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// [r, g, b, a]: red, green and blue 0–255, alpha 0–1, as CSS's rgb() takes them.
QJsonArray rgba(const QColor& color) {
    return {color.red(), color.green(), color.blue(), color.alphaF()};
}

QJsonObject colorJson(const ThemeColor& color) {
    static const char* const sources[] = {"fixed", "tile", "palette", "nextPalette"};
    QJsonObject out{{u"from"_s, QString::fromLatin1(sources[int(color.source)])}};
    if (color.source == ThemeColor::Source::Fixed) out.insert(u"rgba"_s, rgba(color.color));
    if (color.alpha != 1) out.insert(u"alpha"_s, color.alpha);
    return out;
}

QJsonObject gradientJson(const ThemeGradient& gradient) {
    QJsonArray colors;
    for (const ThemeColor& color : gradient.colors) colors.append(colorJson(color));
    QJsonArray positions;
    for (qreal position : gradient.positions) positions.append(position);
    return {{u"colors"_s, colors}, {u"positions"_s, positions}};
}

QJsonObject boxJson(const TileBoxSpec& box) {
    QJsonArray shadows;
    for (const ThemeShadow& s : box.shadows)
        shadows.append(QJsonObject{{u"color"_s, colorJson(s.color)}, {u"dx"_s, s.dx}, {u"dy"_s, s.dy},
                                   {u"blur"_s, s.blur}, {u"spread"_s, s.spread}});
    QJsonObject out{{u"fill"_s, colorJson(box.fill)},       {u"radius"_s, box.radius},
                    {u"border"_s, colorJson(box.border)},   {u"borderWidth"_s, box.borderWidth},
                    {u"shadows"_s, shadows}};
    if (box.gradient) out.insert(u"gradient"_s, gradientJson(*box.gradient));
    if (box.bevel)
        out.insert(u"bevel"_s, QJsonObject{{u"light"_s, colorJson(box.bevel->first)},
                                           {u"shade"_s, colorJson(box.bevel->second)}});
    return out;
}

QJsonObject themeJson(const TileTheme& theme) {
    QJsonObject out{{u"rest"_s, boxJson(theme.rest)}, {u"pressed"_s, boxJson(theme.pressed)},
                    {u"content"_s, theme.content}};
    if (theme.withPicture) out.insert(u"withPicture"_s, boxJson(*theme.withPicture));
    if (theme.sheen) out.insert(u"sheen"_s, gradientJson(*theme.sheen));
    if (theme.pattern) out.insert(u"pattern"_s, colorJson(*theme.pattern));
    if (theme.glyphInk) out.insert(u"glyphInk"_s, colorJson(*theme.glyphInk));
    return out;
}

// One repeat of each pattern; shapes reaching past its edges come back on the other side. The
// diagonals start left of the area by its height, so they meet the bottom edge at whole periods.
QJsonArray patternsJson() {
    static constexpr qreal periods[] = {12, 12, 16, 16, 12, 12};
    QJsonArray patterns;
    for (int index = 0; index < 6; ++index) {
        const qreal period = periods[index];
        const PatternGeometry g = PatternPainter::geometry(index, QSizeF(period, period));
        QJsonArray lines;
        for (const QLineF& line : g.lines) lines.append(QJsonArray{line.x1(), line.y1(), line.x2(), line.y2()});
        QJsonArray dots;
        for (const QPointF& dot : g.dots) dots.append(QJsonArray{dot.x(), dot.y()});
        QJsonObject pattern{{u"period"_s, period}, {u"lines"_s, lines}, {u"dots"_s, dots}};
        if (index == 1) pattern.insert(u"fromBottom"_s, true);
        patterns.append(pattern);
    }
    return patterns;
}

QJsonObject tileColorsJson() {
    QJsonObject named;
    for (const QString& name : tileColorNames()) {
        const TileColors colors = tileColors(name);
        named.insert(name, QJsonObject{{u"fill"_s, rgba(colors.fill)}, {u"foreground"_s, rgba(colors.foreground)}});
    }
    const TileColors fallback = tileColors({});
    return {{u"named"_s, named},
            {u"fallback"_s, QJsonObject{{u"fill"_s, rgba(fallback.fill)}, {u"foreground"_s, rgba(fallback.foreground)}}}};
}

QJsonObject faceJson(const ToggleFace& face) {
    QJsonObject out{{u"label"_s, face.label}, {u"icon"_s, face.icon}};
    if (face.hasColor) out.insert(u"color"_s, rgba(face.color));
    return out;
}

QJsonObject togglesJson() {
    QJsonObject toggles;
    for (const ToggleRule& rule : toggleRules())
        toggles.insert(rule.actionType, QJsonObject{{u"onUnlessFalse"_s, rule.onUnlessFalse},
                                                    {u"on"_s, faceJson(rule.on)},
                                                    {u"off"_s, faceJson(rule.off)}});
    return toggles;
}

}  // namespace

QJsonObject tileThemeTable() {
    QJsonObject themes;
    for (const TileTheme& theme : tileThemes()) themes.insert(theme.name, themeJson(theme));

    QJsonArray palette;
    for (int index = 0; index < 8; ++index) palette.append(rgba(neoBrutalistColor(index)));

    QJsonObject glyphs;
    for (const QString& name : glyphNames()) glyphs.insert(name, glyphLigature(iconFor(name)));
    QJsonObject emoji;
    for (const QString& name : emojiIconNames()) emoji.insert(name, emojiForIcon(name));

    const Theme window = theme();
    return {
        {u"themes"_s, themes},
        {u"unknownTheme"_s, themeJson(unknownTileTheme())},
        {u"neoPalette"_s, palette},
        {u"patterns"_s, patternsJson()},
        {u"patternLine"_s, PatternGeometry::kLineWidth},
        {u"patternDot"_s, PatternGeometry::kDotRadius},
        {u"tileColors"_s, tileColorsJson()},
        {u"glyphs"_s, glyphs},
        {u"fallbackGlyph"_s, glyphLigature(iconFor({}))},
        {u"emoji"_s, emoji},
        {u"fallbackEmoji"_s, emojiForIcon({})},
        {u"sizes"_s, QJsonObject::fromVariantMap(tileContentSizes())},
        {u"toggles"_s, togglesJson()},
        {u"window"_s, QJsonObject{{u"background"_s, rgba(window.background)},
                                  {u"surface"_s, rgba(window.surface)},
                                  {u"raised"_s, rgba(window.raised)},
                                  {u"text"_s, rgba(window.text)},
                                  {u"secondaryText"_s, rgba(window.secondaryText)},
                                  {u"accent"_s, rgba(window.accent)},
                                  {u"onAccent"_s, rgba(window.onAccent)},
                                  {u"danger"_s, rgba(window.danger)},
                                  {u"caution"_s, rgba(window.caution)},
                                  {u"divider"_s, rgba(window.divider)}}},
        {u"fontFamily"_s, window.fontFamily},
        // Ink on a box: the tile colour where its contrast with the box reaches this, else
        // whichever of the window's text or the dark ink stands out more.
        {u"glyphContrast"_s, kGlyphContrast},
    };
}

}  // namespace corvanta
