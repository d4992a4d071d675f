#pragma once

#include <optional>

#include <QString>

namespace corvanta::platform {

// Registration of the program to start when the user logs in (Windows: the per-user Run key;
// Linux: an XDG autostart entry).
class AutoStart {
public:
    virtual ~AutoStart() = default;

    virtual void configure(const QString& appName, const QString& executablePath,
                           const QString& packageName) = 0;
    // Adds the per-user start-up entry. Returns the error text when that failed (or configure was not
    // called).
    virtual std::optional<QString> enable() = 0;
};

}  // namespace corvanta::platform
