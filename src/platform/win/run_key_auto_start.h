#pragma once

#include "platform/auto_start.h"

namespace corvanta::platform {

// Start at login through the per-user Run key: a value named after the application whose data is the
// quoted executable path.
class RunKeyAutoStart : public AutoStart {
public:
    void configure(const QString& appName, const QString& executablePath,
                   const QString& packageName) override;
    std::optional<QString> enable() override;

private:
    QString m_appName;
    QString m_executablePath;
};

}  // namespace corvanta::platform
