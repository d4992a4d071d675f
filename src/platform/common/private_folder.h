#pragma once

#include <QString>

namespace corvanta::platform {

// Creates `path` and any missing parents with owner-only access (0700 on Unix); folders that already
// exist keep their permissions. True when the folder exists afterwards.
bool makePrivateFolder(const QString& path);

}  // namespace corvanta::platform
