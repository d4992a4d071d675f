#include "windows_scripts.h"

#include "powershell.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec::scripts {

QString sendKeysChar(int code) {
    return u"(New-Object -ComObject Wscript.Shell).SendKeys([char]"_s + QString::number(code) + u')';
}

QString brightness(int step) {
    const QString clamp = step >= 0 ? u"[math]::min(100, $b + "_s + QString::number(step) + u')'
                                    : u"[math]::max(0, $b - "_s + QString::number(-step) + u')';
    return u"$b = (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightness).CurrentBrightness; "
           u"$newB = "_s +
           clamp +
           u"; (Get-CimInstance -Namespace root/WMI -ClassName "
           u"WmiMonitorBrightnessMethods).WmiSetBrightness(0, "
           u"$newB)"_s;
}

QString keyboardMethod(const QString& method, const QString& statements) {
    return uR"(Add-Type -TypeDefinition "using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport(\"user32.dll\")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); public static void )"_s +
           method + u"() { "_s + statements + uR"( } }"; [Keyboard]::)"_s + method + u"()"_s;
}

QString dictation() {
    return keyboardMethod(
        u"Dictation"_s,
        u"keybd_event(0x5B, 0, 0, 0); keybd_event(0x48, 0, 0, 0); keybd_event(0x48, 0, 2, 0); "
        u"keybd_event(0x5B, 0, 2, 0);"_s);
}

QString recording() {
    return keyboardMethod(
        u"Record"_s,
        u"keybd_event(0x5B, 0, 0, 0); keybd_event(0x12, 0, 0, 0); keybd_event(0x52, 0, 0, 0); "
        u"keybd_event(0x52, 0, 2, 0); keybd_event(0x12, 0, 2, 0); keybd_event(0x5B, 0, 2, 0);"_s);
}

QString screenshot(const QString& path) {
    // The path comes from the environment, not from a tile; quoting it still keeps an apostrophe in a
    // profile folder's name from ending the literal.
    const QString indent = u"          "_s;
    const QStringList lines = {
        u"Add-Type -AssemblyName System.Windows.Forms"_s,
        u"Add-Type -AssemblyName System.Drawing"_s,
        u"$bounds = [System.Windows.Forms.Screen]::PrimaryScreen.Bounds"_s,
        u"$bmp = New-Object System.Drawing.Bitmap $bounds.Width, $bounds.Height"_s,
        u"$graphics = [System.Drawing.Graphics]::FromImage($bmp)"_s,
        u"$graphics.CopyFromScreen($bounds.X, $bounds.Y, 0, 0, $bmp.Size)"_s,
        u"$bmp.Save("_s + powershell::singleQuoted(path) + u", [System.Drawing.Imaging.ImageFormat]::Png)"_s,
        u"$graphics.Dispose()"_s,
        u"$bmp.Dispose()"_s,
    };
    QString script;
    for (const QString& line : lines) script += indent + line + u'\n';
    return script + indent;
}

QString snippet(const QString& text) {
    return u"Add-Type -AssemblyName System.Windows.Forms; [System.Windows.Forms.Clipboard]::SetText("_s +
           powershell::decodedText(text) + uR"(); [System.Windows.Forms.SendKeys]::SendWait("^v"))"_s;
}

}  // namespace corvanta::exec::scripts
