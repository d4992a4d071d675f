#include "registry_scheme_handler.h"

#include <QDir>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Sets one text value (empty name: the key's default value) under HKEY_CURRENT_USER\Software\Classes.
std::optional<QString> setClassesValue(const QString& subKey, const QString& name, const QString& value) {
    const QString path = u"Software\\Classes\\"_s + subKey;
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return u"Cannot open %1: %2"_s.arg(path, qt_error_string(static_cast<int>(status)));
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));  // with the terminating zero
    status = RegSetValueExW(key, name.isEmpty() ? nullptr : wide(name), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(wide(value)), bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return u"Cannot write %1: %2"_s.arg(path, qt_error_string(static_cast<int>(status)));
    return std::nullopt;
}

}  // namespace

std::optional<QString> RegistrySchemeHandler::registerHandler(const QString& executablePath) {
    if (executablePath.isEmpty()) return u"No executable path to register"_s;
    // Both quoted: a path with spaces stays one program, the link stays one argument.
    const QString command = u'"' + QDir::toNativeSeparators(executablePath) + u"\" \"%1\""_s;
    if (auto error = setClassesValue(u"corvanta"_s, QString(), u"URL:Corvanta pairing link"_s)) return error;
    if (auto error = setClassesValue(u"corvanta"_s, u"URL Protocol"_s, QString())) return error;
    return setClassesValue(u"corvanta\\shell\\open\\command"_s, QString(), command);
}

}  // namespace corvanta::platform
