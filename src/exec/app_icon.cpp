#include "app_icon.h"

#include <exception>

#include <QDebug>
#include <QStringList>

#include "platform/process_runner.h"
#include "powershell.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

// Errors inside the script are swallowed there, so a file without an icon prints nothing. The path
// travels encoded, so no character of it can end the call it sits in.
QString iconScript(const QString& appPath) {
    return u"try { Add-Type -AssemblyName System.Drawing; $icon = "
           u"[System.Drawing.Icon]::ExtractAssociatedIcon("_s +
           powershell::decodedText(appPath) +
           u"); $bitmap = $icon.ToBitmap(); $ms = New-Object System.IO.MemoryStream; "
           u"$bitmap.Save($ms, [System.Drawing.Imaging.ImageFormat]::Png); $bytes = $ms.ToArray(); "
           u"[System.Convert]::ToBase64String($bytes) } catch { }"_s;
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
