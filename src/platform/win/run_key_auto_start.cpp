#include "run_key_auto_start.h"

#include <QDir>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

}  // namespace

void RunKeyAutoStart::configure(const QString& appName, const QString& executablePath,
                                const QString& packageName) {
    Q_UNUSED(packageName);  // packaged installs register their own start-up task
    m_appName = appName;
    m_executablePath = executablePath;
}

std::optional<QString> RunKeyAutoStart::enable() {
    if (m_appName.isEmpty() || m_executablePath.isEmpty())
        return u"Start at login is not configured: no application name or executable path"_s;

    // Quoted, so a path with spaces is not split into a program and arguments.
    const QString command = u'"' + QDir::toNativeSeparators(m_executablePath) + u'"';
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return u"Cannot open the start-up key: %1"_s.arg(qt_error_string(static_cast<int>(status)));
    const auto bytes =
        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));  // with the terminating zero
    status =
        RegSetValueExW(key, wide(m_appName), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide(command)), bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return u"Cannot write the start-up entry: %1"_s.arg(qt_error_string(static_cast<int>(status)));
    return std::nullopt;
}

}  // namespace corvanta::platform
