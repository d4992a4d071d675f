#include "settings.h"

#include "json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta {

Settings Settings::fromJson(const QJsonObject& json) {
    const Settings defaults;
    Settings settings;
    settings.phoneName = json::optionalText(json, "phoneName"_L1, defaults.phoneName);
    settings.macName = json::optionalText(json, "macName"_L1, defaults.macName);
    settings.soundFeedback = json::optionalBool(json, "soundFeedback"_L1, defaults.soundFeedback);
    settings.hapticFeedback = json::optionalBool(json, "hapticFeedback"_L1, defaults.hapticFeedback);
    settings.launchAtLogin = json::optionalBool(json, "launchAtLogin"_L1, defaults.launchAtLogin);
    settings.confirmShell = json::optionalBool(json, "confirmShell"_L1, defaults.confirmShell);
    settings.hasSeenOnboarding = json::optionalBool(json, "hasSeenOnboarding"_L1, defaults.hasSeenOnboarding);
    settings.lastSeenVersion = json::optionalText(json, "lastSeenVersion"_L1, defaults.lastSeenVersion);
    settings.giphyApiKey = json::optionalText(json, "giphyApiKey"_L1, defaults.giphyApiKey);
    settings.giphyBaseUrl = json::optionalText(json, "giphyBaseUrl"_L1, defaults.giphyBaseUrl);
    settings.allowUnencryptedPhones =
        json::optionalBool(json, "allowUnencryptedPhones"_L1, defaults.allowUnencryptedPhones);
    if (const QJsonValue display = json.value("selectedDisplayId"_L1);
        !display.isNull() && !display.isUndefined())
        settings.selectedDisplayId = json::optionalInt(json, "selectedDisplayId"_L1, 0);
    return settings;
}

QCborMap Settings::toJson() const {
    QCborMap map;
    map.insert(u"phoneName"_s, phoneName);
    map.insert(u"macName"_s, macName);
    map.insert(u"soundFeedback"_s, soundFeedback);
    map.insert(u"hapticFeedback"_s, hapticFeedback);
    map.insert(u"launchAtLogin"_s, launchAtLogin);
    map.insert(u"confirmShell"_s, confirmShell);
    map.insert(u"hasSeenOnboarding"_s, hasSeenOnboarding);
    map.insert(u"lastSeenVersion"_s, lastSeenVersion);
    map.insert(u"giphyApiKey"_s, giphyApiKey);
    map.insert(u"giphyBaseUrl"_s, giphyBaseUrl);
    map.insert(u"allowUnencryptedPhones"_s, allowUnencryptedPhones);
    if (selectedDisplayId) map.insert(u"selectedDisplayId"_s, *selectedDisplayId);
    return map;
}

}  // namespace corvanta
