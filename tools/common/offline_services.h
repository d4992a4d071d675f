#pragma once

#include <QFile>

#include <QCoro/QCoroTask>

#include "core/role_services.h"

// Services for a store that a developer tool draws: nothing starts and nothing goes anywhere; every
// application has the program's own icon. The tool defines CORVANTA_ASSET_DIR.
class OfflineServices : public corvanta::RoleServices {
public:
    QCoro::Task<> start() override { co_return; }
    void stateChanged() override {}
    QCoro::Task<> goOffline() override { co_return; }
    void dispose() override {}
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString&) override {
        QFile file(QStringLiteral(CORVANTA_ASSET_DIR "/app_icon.png"));
        if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
        co_return file.readAll();
    }
};
