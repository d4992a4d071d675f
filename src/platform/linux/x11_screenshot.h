#pragma once

#include <optional>

#include <QString>

namespace corvanta::platform {

// Saves the main monitor's picture as a PNG file at `path`; the error text when it could not. It
// opens a connection of its own and touches no GUI object, so any thread may call it.
std::optional<QString> saveX11Screenshot(const QString& path);

}  // namespace corvanta::platform
