#include "app_icon.h"

#include <exception>

#include <QDebug>
#include <QStringList>

#include "platform/process_runner.h"
#include "powershell.h"
#include "windows_scripts.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

// The shell's own icon lookup: unlike System.Drawing's ExtractAssociatedIcon it takes network (UNC)
// paths. Errors inside the script are swallowed there, so a file without an icon prints nothing. The
// path travels encoded, so no character of it can end the call it sits in.
QString iconScript(const QString& appPath) {
    const QString csharp =
        uR"(using System; using System.Runtime.InteropServices; public static class ShellIcon { [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)] struct SHFILEINFO { public IntPtr icon; public int index; public uint attributes; [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 260)] public string displayName; [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 80)] public string typeName; } [DllImport("shell32.dll", CharSet = CharSet.Unicode)] static extern IntPtr SHGetFileInfoW(string path, uint attributes, ref SHFILEINFO info, uint size, uint flags); [DllImport("user32.dll")] public static extern bool DestroyIcon(IntPtr icon); public static IntPtr Of(string path) { SHFILEINFO info = new SHFILEINFO(); if (SHGetFileInfoW(path, 0, ref info, (uint)Marshal.SizeOf(info), 0x100) == IntPtr.Zero) return IntPtr.Zero; return info.icon; } })"_s;
    return u"try {\n"_s + scripts::typeDefinition(csharp) +
           u"Add-Type -AssemblyName System.Drawing\n"
           u"$handle = [ShellIcon]::Of("_s +
           powershell::decodedText(appPath) +
           u")\n"
           u"if ($handle -ne [IntPtr]::Zero) {\n"
           u"    try { $bitmap = [System.Drawing.Icon]::FromHandle($handle).ToBitmap() } "
           u"finally { [void][ShellIcon]::DestroyIcon($handle) }\n"
           u"    $ms = New-Object System.IO.MemoryStream; "
           u"$bitmap.Save($ms, [System.Drawing.Imaging.ImageFormat]::Png); "
           u"[System.Convert]::ToBase64String($ms.ToArray())\n"
           u"}\n"
           u"} catch { }"_s;
}

void logFailure(const QString& error) {
    qWarning().noquote() << u"Failed to get Windows app icon: "_s + error;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> getWindowsAppIcon(platform::ProcessRunner& runner, QString appPath) {
    try {
        const QString program = powershell::program();
        const QStringList arguments = powershell::arguments(iconScript(appPath));
        const platform::ProcessResult result = co_await runner.run(program, arguments);
        if (result.startError) {
            logFailure(*result.startError);
            co_return std::nullopt;
        }
        const QByteArray output = result.standardOutput.trimmed();
        if (result.exitCode != 0 || output.isEmpty()) co_return std::nullopt;

        QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(output, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            logFailure(u"the output is not Base64"_s);
            co_return std::nullopt;
        }
        co_return std::move(decoded.decoded);
    } catch (const std::exception& error) {
        logFailure(QString::fromLocal8Bit(error.what()));
        co_return std::nullopt;
    }
}

}  // namespace corvanta::exec
