#include "cv.h"

#include <algorithm>
#include <optional>

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QQmlEngine>

#include "ui/paint/contrast.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

constexpr QRgb kTeal = 0xFF18D2C2;

const QHash<QString, QRgb>& namedTileColors() {
    static const QHash<QString, QRgb> colors{
        {u"coral"_s, 0xFFFF6B5A}, {u"blue"_s, 0xFF4F8CFF}, {u"violet"_s, 0xFF8B5CF6},
        {u"amber"_s, 0xFFFF9E0B}, {u"red"_s, 0xFFEF4444},  {u"orange"_s, 0xFFF97316},
        {u"green"_s, 0xFF22C55E}, {u"pink"_s, 0xFFEC4899}, {u"ink"_s, 0xFF2A3450},
    };
    return colors;
}

const QHash<QString, QString>& glyphTable() {
    static const QHash<QString, QString> glyphs{
        {u"zap"_s, u"bolt"_s},
        {u"play"_s, u"play_arrow_rounded"_s},
        {u"pause"_s, u"pause_rounded"_s},
        {u"skip"_s, u"skip_next_rounded"_s},
        {u"appWindow"_s, u"web_asset"_s},
        {u"globe"_s, u"public"_s},
        {u"wand"_s, u"auto_fix_high"_s},
        {u"terminal"_s, u"terminal"_s},
        {u"squareTerminal"_s, u"code"_s},
        {u"type"_s, u"text_fields"_s},
        {u"micOff"_s, u"mic_off"_s},
        {u"mic"_s, u"mic"_s},
        {u"video"_s, u"videocam"_s},
        {u"videoOff"_s, u"videocam_off"_s},
        {u"camera"_s, u"photo_camera"_s},
        {u"volume"_s, u"volume_up"_s},
        {u"volumeOff"_s, u"volume_off"_s},
        {u"timer"_s, u"timer"_s},
        {u"monitorPlay"_s, u"cast"_s},
        {u"monitor"_s, u"desktop_windows"_s},
        {u"layers"_s, u"layers"_s},
        {u"grid"_s, u"grid_view"_s},
        {u"sparkles"_s, u"auto_awesome"_s},
        {u"clapper"_s, u"movie_creation_outlined"_s},
        {u"code"_s, u"code"_s},
        {u"hammer"_s, u"build"_s},
        {u"gitBranch"_s, u"account_tree_outlined"_s},
        {u"gitPull"_s, u"merge_type"_s},
        {u"scroll"_s, u"receipt_long"_s},
        {u"music"_s, u"music_note"_s},
        {u"music2"_s, u"queue_music"_s},
        {u"hash"_s, u"tag_rounded"_s},
        {u"download"_s, u"download_rounded"_s},
        {u"fileText"_s, u"description_outlined"_s},
        {u"listChecks"_s, u"checklist"_s},
        {u"mail"_s, u"mail_outline"_s},
        {u"brightnessDown"_s, u"brightness_5_rounded"_s},
        {u"brightnessUp"_s, u"brightness_7_rounded"_s},
        {u"keyboardDim"_s, u"keyboard_alt_outlined"_s},
        {u"keyboardBright"_s, u"keyboard_alt_rounded"_s},
        {u"skipPrevious"_s, u"skip_previous_rounded"_s},
        {u"skipNext"_s, u"skip_next_rounded"_s},
        {u"volumeDown"_s, u"volume_down_rounded"_s},
        {u"volumeUp"_s, u"volume_up_rounded"_s},
        {u"screenshot"_s, u"screenshot_monitor_rounded"_s},
        {u"stop"_s, u"stop_rounded"_s},
        {u"moon"_s, u"nightlight_round"_s},
        {u"image"_s, u"image_outlined"_s},
        {u"folder"_s, u"folder_open"_s},
        {u"command"_s, u"keyboard_command_key"_s},
        {u"shield"_s, u"shield_outlined"_s},
        {u"shieldCheck"_s, u"verified_user_outlined"_s},
        {u"bolt"_s, u"bolt"_s},
        {u"refresh"_s, u"refresh"_s},
        {u"rocket"_s, u"rocket_launch_outlined"_s},
        {u"star"_s, u"star_border"_s},
        {u"bell"_s, u"notifications_none"_s},
        {u"lock"_s, u"lock_outline"_s},
        {u"settings"_s, u"settings"_s},
        {u"cpu"_s, u"memory"_s},
        {u"wifi"_s, u"wifi"_s},
        {u"battery"_s, u"battery_full_rounded"_s},
        // Catalog glyphs that would otherwise all be the bolt, and one glyph per OBS command.
        {u"keyboard"_s, u"keyboard"_s},
        {u"messageSquare"_s, u"chat_bubble_outline"_s},
        {u"home"_s, u"home"_s},
        {u"record"_s, u"fiber_manual_record"_s},
        {u"pauseCircle"_s, u"pause_circle_outline"_s},
        {u"broadcast"_s, u"wifi_tethering"_s},
        {u"virtualCam"_s, u"video_camera_front"_s},
        {u"switchScene"_s, u"switch_video"_s},
        {u"replay"_s, u"replay"_s},
        {u"save"_s, u"save"_s},
    };
    return glyphs;
}

// A hex text read as 0xAARRGGBB; six digits are made opaque, any other length is taken as it is
// (so three digits give a transparent colour). Digits beyond the low 32 bits are dropped.
std::optional<QRgb> parseHexColor(QStringView digits) {
    const bool allHex = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!allHex) return std::nullopt;
    const QString text = digits.size() == 6 ? u"FF"_s + digits : digits.toString();
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    if (!ok) return std::nullopt;  // more than 64 bits
    return static_cast<QRgb>(value & 0xFFFFFFFFu);
}

}  // namespace

TileColors tileColors(const QString& name) {
    const QColor white(Qt::white);
    if (name.startsWith(u'#')) {
        if (const auto argb = parseHexColor(QStringView(name).mid(1)))
            return {QColor::fromRgba(*argb), white};
        return {QColor::fromRgba(kTeal), white};
    }
    if (name == u"ink") return {QColor::fromRgba(0xFF2A3450), QColor::fromRgba(0xFFE8EDF6)};
    return {QColor::fromRgba(namedTileColors().value(name, kTeal)), white};
}

QStringList tileColorNames() {
    QStringList names = namedTileColors().keys();
    names.sort();
    return names;
}

QStringList glyphNames() {
    QStringList names = glyphTable().keys();
    names.sort();
    return names;
}

QString iconFor(const QString& name) {
    return glyphTable().value(name, u"bolt"_s);
}

ConnVisual connVisual(const QString& state) {
    const QColor amber = QColor::fromRgba(0xFFFF9E0B);
    const QColor red = QColor::fromRgba(0xFFEF4444);
    if (state == u"connected") return {QColor::fromRgba(0xFF22C55E), u"Connected"_s};
    if (state == u"pairing") return {amber, u"Pairing\u2026"_s};
    if (state == u"reconnecting") return {amber, u"Reconnecting\u2026"_s};
    if (state == u"offline") return {red, u"Offline"_s};
    if (state == u"failed") return {red, u"Pairing failed"_s};
    return {QColor::fromRgba(0xFF8A93A6), u"Not paired"_s};
}

Theme theme() {
    Theme theme;
    theme.accent = QColor::fromRgba(kTeal);
    theme.background = QColor::fromRgba(0xFF0B0B0E);
    theme.surface = QColor::fromRgba(0xFF1C1C1F);
    theme.raised = QColor::fromRgba(0xFF2A2A2F);
    theme.text = QColor::fromRgba(0xFFF5F7FA);
    theme.secondaryText = QColor::fromRgba(0xFFA1A8B5);
    theme.divider = QColor::fromRgba(0x1FFFFFFF);
    theme.onAccent = QColor::fromRgba(0xFF0B1020);
    theme.danger = QColor::fromRgba(0xFFF87171);
    theme.dangerOnLight = QColor::fromRgba(0xFFDC2626);
    theme.caution = QColor::fromRgba(0xFFFBBF24);
    theme.scrim = QColor::fromRgba(0x99000000);
    theme.fontFamily = u".SF Pro Text"_s;
    return theme;
}

QString glyphLigature(const QString& glyph) {
    for (const QLatin1StringView suffix : {"_rounded"_L1, "_outlined"_L1}) {
        if (glyph.endsWith(suffix)) return glyph.chopped(suffix.size());
    }
    return glyph;
}

CV::CV(QObject* parent) : QObject(parent) {}

CV* CV::create(QQmlEngine*, QJSEngine*) {
    // The icon font travels inside the program where the build found it; a system-wide copy with
    // the same family serves as well.
    static const bool fontLoaded = [] {
        const QString bundled = u":/Corvanta/fonts/MaterialIcons-Regular.ttf"_s;
        return QFile::exists(bundled) && QFontDatabase::addApplicationFont(bundled) >= 0;
    }();
    Q_UNUSED(fontLoaded);
    return new CV;
}

QColor CV::readableOn(const QColor& background, const QColor& preferred) const {
    return readableColor(background, preferred, kGlyphContrast);
}

QColor CV::readableTextOn(const QColor& background, const QColor& preferred) const {
    return readableColor(background, preferred, kTextContrast);
}

QColor CV::alpha(const QColor& color, qreal opacity) const {
    QColor result = color;
    result.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QString CV::glyphFamily() const {
    return u"Material Icons"_s;
}

QString CV::emojiFamily() const {
    return u"Noto Color Emoji"_s;
}

}  // namespace corvanta
