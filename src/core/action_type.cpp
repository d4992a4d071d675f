#include "action_type.h"

namespace corvanta {

namespace {

constexpr std::array<const char16_t*, kActionTypeCount> kActionTypeNames = {
    u"openApp",
    u"openUrl",
    u"shortcut",
    u"shell",
    u"snippet",
    u"media",
    u"volumeUp",
    u"volumeDown",
    u"muteMic",
    u"muteSystem",
    u"toggleCamera",
    u"brightnessUp",
    u"brightnessDown",
    u"kbBrightnessUp",
    u"kbBrightnessDown",
    u"dictation",
    u"screenshot",
    u"timer",
    u"meeting",
    u"switchPage",
    u"delay",
    u"macro",
    u"statCpu",
    u"statBattery",
    u"webhook",
    u"hotkey",
    u"systemAction",
    u"obs",
    u"spotify",
    u"zoom",
    u"discord",
    u"smartHome",
    u"openFolder",
    u"toggleRecording",
};

constexpr std::array<const char16_t*, 3> kPermStatusNames = {u"ask", u"allowed", u"denied"};

}  // namespace

const std::array<ActionType, kActionTypeCount>& allActionTypes() {
    static const auto values = [] {
        std::array<ActionType, kActionTypeCount> all{};
        for (int i = 0; i < kActionTypeCount; ++i) all[static_cast<size_t>(i)] = static_cast<ActionType>(i);
        return all;
    }();
    return values;
}

QString actionTypeName(ActionType type) {
    return QString::fromUtf16(kActionTypeNames[static_cast<size_t>(type)]);
}

ActionType actionTypeFromString(QStringView text) {
    for (int i = 0; i < kActionTypeCount; ++i) {
        if (text == QStringView(kActionTypeNames[static_cast<size_t>(i)])) return static_cast<ActionType>(i);
    }
    return ActionType::openApp;
}

QString permStatusName(PermStatus status) {
    return QString::fromUtf16(kPermStatusNames[static_cast<size_t>(status)]);
}

PermStatus permFromString(QStringView text) {
    for (size_t i = 0; i < kPermStatusNames.size(); ++i) {
        if (text == QStringView(kPermStatusNames[i])) return static_cast<PermStatus>(i);
    }
    return PermStatus::ask;
}

}  // namespace corvanta
