#include "tile_look.h"

#include <array>

#include <QHash>

#include "ui/paint/tile_theme.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QString flag(const QVariantMap& liveData, const QString& key) {
    return liveData.value(key).toString();
}

int nonNegativeRemainder(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

}  // namespace

const QList<ToggleRule>& toggleRules() {
    static const QList<ToggleRule> rules{
        {u"muteMic"_s, false, {true, true, u"Unmute Mic"_s, u"micOff"_s}, {true, false, u"Mute Mic"_s, u"mic"_s}},
        // The camera counts as on until the computer says otherwise.
        {u"toggleCamera"_s, true, {true, true, u"Camera Off"_s, u"video"_s}, {true, false, u"Camera On"_s, u"videoOff"_s}},
        {u"toggleRecording"_s, false,
         {true, true, u"Stop Recording"_s, u"stop"_s, true, QColor::fromRgba(0xFFFF6B5A)},
         {true, false, u"Start Recording"_s, u"video"_s}},
    };
    return rules;
}

ToggleFace toggleFace(const QString& actionType, const QVariantMap& liveData) {
    for (const ToggleRule& rule : toggleRules()) {
        if (rule.actionType != actionType) continue;
        const QString value = flag(liveData, actionType);
        const bool on = rule.onUnlessFalse ? value != u"false" : value == u"true";
        return on ? rule.on : rule.off;
    }
    return {};
}

std::optional<QString> liveValueFor(const QString& actionType, const QVariantMap& liveData) {
    if (toggleFace(actionType, {}).isToggle || !liveData.contains(actionType)) return std::nullopt;
    return liveData.value(actionType).toString();
}

QVariant TileLook::liveValue(const QString& actionType, const QVariantMap& liveData) const {
    const auto value = liveValueFor(actionType, liveData);
    return value ? QVariant(*value) : QVariant();
}

QVariantMap TileLook::sizes() const {
    static const QVariantMap sizes = tileContentSizes();
    return sizes;
}

QVariantMap TileLook::look(const QString& theme, const QColor& tileColor, int position, bool pressed,
                           bool hasPicture) const {
    return resolvedTileLook(tileTheme(theme), tileColor, position, pressed, hasPicture);
}

namespace {

const QHash<QString, QString>& iconEmoji() {
    static const QHash<QString, QString> emoji{
        {u"apps"_s, u"\U0001F4F1"_s},       {u"public"_s, u"\U0001F30D"_s},
        {u"terminal"_s, u"\U0001F4BB"_s},   {u"play_arrow_rounded"_s, u"\u25B6\uFE0F"_s},
        {u"volume_up"_s, u"\U0001F50A"_s},  {u"volume_down"_s, u"\U0001F509"_s},
        {u"volume_off"_s, u"\U0001F507"_s}, {u"mic"_s, u"\U0001F3A4"_s},
        {u"videocam"_s, u"\U0001F4F7"_s},   {u"keyboard_command_key"_s, u"\u2328\uFE0F"_s},
        {u"bolt"_s, u"\u26A1"_s},           {u"lightbulb"_s, u"\U0001F4A1"_s},
        {u"home"_s, u"\U0001F3E0"_s},       {u"star"_s, u"\u2B50"_s},
        {u"favorite"_s, u"\u2764\uFE0F"_s}, {u"rocket_launch"_s, u"\U0001F680"_s},
    };
    return emoji;
}

}  // namespace

QString emojiForIcon(const QString& name) {
    return iconEmoji().value(name, u"\u2728"_s);
}

QStringList emojiIconNames() {
    QStringList names = iconEmoji().keys();
    names.sort();
    return names;
}

QColor neoBrutalistColor(int index) {
    static constexpr std::array<QRgb, 8> palette{0xFFFF90E8, 0xFFFFC900, 0xFF22A094, 0xFFFF6B00,
                                                 0xFF8250DF, 0xFF90FFA8, 0xFFF44336, 0xFF0052FF};
    return QColor::fromRgba(palette[static_cast<size_t>(nonNegativeRemainder(index, 8))]);
}

int patternIndexFor(int position) {
    return nonNegativeRemainder(position, 6);
}

}  // namespace corvanta
