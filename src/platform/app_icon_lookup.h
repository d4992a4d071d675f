#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace corvanta::platform {

// The icon of a launchable application as PNG bytes.
class AppIconLookup {
public:
    virtual ~AppIconLookup() = default;

    // `appPath` is what a launch tile stores; none when there is no icon for it.
    virtual std::optional<QByteArray> iconPng(const QString& appPath) = 0;
};

}  // namespace corvanta::platform
