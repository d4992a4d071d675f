#pragma once

#include <optional>

#include <QString>

namespace corvanta::platform {

// Registration of the phone role as the program that opens "corvanta:" links, so a clicked pairing
// link starts it with the link as its argument (Linux: an XDG desktop entry for
// x-scheme-handler/corvanta; Windows: a URL protocol key under the user's classes).
class SchemeHandler {
public:
    virtual ~SchemeHandler() = default;

    // Registers (or re-registers, after the program moved) the executable; it becomes the opener
    // only where the user has chosen none. Returns the error text when that failed.
    virtual std::optional<QString> registerHandler(const QString& executablePath) = 0;
    // Registers the executable and makes it the opener, over any earlier choice: the user asked for it.
    virtual std::optional<QString> makeDefault(const QString& executablePath) = 0;
};

}  // namespace corvanta::platform
