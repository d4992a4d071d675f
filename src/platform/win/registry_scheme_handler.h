#pragma once

#include "platform/scheme_handler.h"

namespace corvanta::platform {

// Makes the phone role the opener of "corvanta:" links for this user: the URL protocol key
// HKEY_CURRENT_USER\Software\Classes\corvanta, whose open command passes the link as the argument.
class RegistrySchemeHandler : public SchemeHandler {
public:
    std::optional<QString> registerHandler(const QString& executablePath) override;
    // The protocol key is itself the choice of opener.
    std::optional<QString> makeDefault(const QString& executablePath) override {
        return registerHandler(executablePath);
    }
};

}  // namespace corvanta::platform
