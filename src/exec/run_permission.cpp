#include "run_permission.h"

#include <QHostAddress>
#include <QUrl>

#include "core/action_config.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

const QString kLocalServiceCategory = u"localService"_s;

QString detailOf(const Tile& tile) {
    const auto text = [&](QStringView key) { return configText(tile.actionConfig, tile.actionType, key); };
    switch (tile.actionType) {
        case ActionType::shell:
            return text(u"command");
        case ActionType::openApp: {
            const QString path = text(u"appPath");
            return path.isEmpty() ? text(u"appName") : path;
        }
        case ActionType::openUrl:
        case ActionType::meeting:
            return text(u"url");
        case ActionType::webhook:
            return text(u"method") + u' ' + text(u"url");
        case ActionType::smartHome:
            return text(u"smartHomeUrl");
        case ActionType::systemAction:
            return text(u"systemCommand");
        default:
            return {};
    }
}

// The address a request action sends to; none for other actions.
std::optional<QString> requestAddress(const Tile& tile) {
    if (tile.actionType == ActionType::webhook) return configText(tile.actionConfig, tile.actionType, u"url");
    if (tile.actionType == ActionType::smartHome)
        return configText(tile.actionConfig, tile.actionType, u"smartHomeUrl");
    return std::nullopt;
}

}  // namespace

bool isOwnComputerUrl(const QString& url) {
    const QString host = QUrl::fromUserInput(url.trimmed()).host().toLower();
    if (host == u"localhost"_s || host.endsWith(u".localhost"_s)) return true;
    const QHostAddress address(host);
    if (address.isNull()) return false;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) return (v4 >> 24) == 127 || v4 == 0;
    return address.isLoopback() || address == QHostAddress::AnyIPv6;
}

std::optional<RunPermission> runPermission(const Tile& tile) {
    if (const std::optional<QString> address = requestAddress(tile)) {
        if (!isOwnComputerUrl(*address)) return std::nullopt;
        return RunPermission{kLocalServiceCategory, detailOf(tile)};
    }
    const std::optional<QString> category = permissionCategory(tile.actionType);
    if (!category) return std::nullopt;
    return RunPermission{*category, detailOf(tile)};
}

}  // namespace corvanta::exec
