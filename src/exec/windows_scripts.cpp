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
    // CIM instances carry no WMI methods: the setter is reached through Invoke-CimMethod. Desktop
    // monitors have neither class, and asking for one then fails with "Not supported".
    return stopOnError() +
           u"try {\n"
           u"    $monitor = Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightness | "
           u"Select-Object -First 1\n"
           u"    $methods = Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightnessMethods | "
           u"Select-Object -First 1\n"
           u"} catch { $monitor = $null; $methods = $null }\n"
           u"if (-not $monitor -or -not $methods) { exit "_s +
           QString::number(kNoBrightnessControlExit) +
           u" }\n"
           u"$b = $monitor.CurrentBrightness\n"
           u"$newB = "_s +
           clamp +
           u"\n"
           u"Invoke-CimMethod -InputObject $methods -MethodName WmiSetBrightness -Arguments "
           u"@{Timeout = [uint32]0; Brightness = [byte]$newB} | Out-Null"_s;
}

QString stopOnError() {
    return u"$ErrorActionPreference = 'Stop'\n"_s;
}

QString typeDefinition(const QString& csharp) {
    // The closing '@ must open its own line; C# never starts a line with it here.
    return u"Add-Type -TypeDefinition @'\n"_s + csharp + u"\n'@\n"_s;
}

QString keyboardMethod(const QString& method, const QString& statements) {
    // Without CharSet.Unicode, .NET Framework hands a char to native code in the ANSI code page, so
    // a character outside it reaches VkKeyScanW as "?".
    const QString csharp =
        uR"(using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll", CharSet = CharSet.Unicode)] public static extern short VkKeyScanW(char ch); public static bool )"_s +
        method + u"() { "_s + statements + u" return true; } }"_s;
    return stopOnError() + typeDefinition(csharp) + u"if (-not [Keyboard]::"_s + method + u"()) { exit "_s +
           QString::number(kNoKeyMappingExit) + u" }"_s;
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

QString screenshot(const QString& fileName) {
    const QString indent = u"          "_s;
    const QStringList lines = {
        u"$ErrorActionPreference = 'Stop'"_s,
        u"$path = Join-Path ([Environment]::GetFolderPath('Desktop')) "_s +
            powershell::singleQuoted(fileName),
        u"Add-Type -AssemblyName System.Windows.Forms"_s,
        u"Add-Type -AssemblyName System.Drawing"_s,
        u"$bounds = [System.Windows.Forms.Screen]::PrimaryScreen.Bounds"_s,
        u"$bmp = New-Object System.Drawing.Bitmap $bounds.Width, $bounds.Height"_s,
        u"$graphics = [System.Drawing.Graphics]::FromImage($bmp)"_s,
        u"$graphics.CopyFromScreen($bounds.X, $bounds.Y, 0, 0, $bmp.Size)"_s,
        u"$bmp.Save($path, [System.Drawing.Imaging.ImageFormat]::Png)"_s,
        u"$graphics.Dispose()"_s,
        u"$bmp.Dispose()"_s,
    };
    QString script = perMonitorDpiAwareness();
    for (const QString& line : lines) script += indent + line + u'\n';
    return script + indent;
}

QString perMonitorDpiAwareness() {
    // -4 is DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2; systems before Windows 10 1703 lack the call.
    const QString csharp =
        uR"(using System; using System.Runtime.InteropServices; public static class DpiAwareness { [DllImport("user32.dll")] static extern bool SetProcessDpiAwarenessContext(IntPtr context); [DllImport("user32.dll")] static extern bool SetProcessDPIAware(); public static void PerMonitor() { try { if (SetProcessDpiAwarenessContext(new IntPtr(-4))) return; } catch (EntryPointNotFoundException) { } SetProcessDPIAware(); } })"_s;
    return typeDefinition(csharp) + u"[DpiAwareness]::PerMonitor()\n"_s;
}

QString microphoneMute(bool mute) {
    // IAudioEndpointVolume's methods before SetMute are declared as placeholders only to keep the
    // interface's slot order. The methods whose HRESULT is checked keep it ([PreserveSig]); without
    // it a failure throws before the check, and the int is taken for an extra out parameter.
    const QString csharp =
        uR"(using System; using System.Runtime.InteropServices;
[Guid("5CDF2C82-841E-4546-9722-0CF74078229A"), InterfaceType(ComInterfaceType.InterfaceIsIUnknown)] interface IAudioEndpointVolume { int f1(); int f2(); int f3(); int f4(); int f5(); int f6(); int f7(); int f8(); int f9(); int f10(); int f11(); [PreserveSig] int SetMute([MarshalAs(UnmanagedType.Bool)] bool mute, ref Guid context); }
[Guid("D666063F-1587-4E43-81F1-B948E807363F"), InterfaceType(ComInterfaceType.InterfaceIsIUnknown)] interface IMMDevice { [PreserveSig] int Activate(ref Guid iid, int context, IntPtr parameters, [MarshalAs(UnmanagedType.IUnknown)] out object endpoint); }
[Guid("A95664D2-9614-4F35-A746-DE8DB63617E6"), InterfaceType(ComInterfaceType.InterfaceIsIUnknown)] interface IMMDeviceEnumerator { int f1(); [PreserveSig] int GetDefaultAudioEndpoint(int flow, int role, out IMMDevice device); }
[ComImport, Guid("BCDE0395-E52F-467C-8E3D-C4579291692E")] class MMDeviceEnumerator { }
public class Microphone { public static bool SetMute(bool mute) { var devices = (IMMDeviceEnumerator)new MMDeviceEnumerator(); IMMDevice device; if (devices.GetDefaultAudioEndpoint(1, 0, out device) != 0 || device == null) return false; Guid iid = typeof(IAudioEndpointVolume).GUID; object endpoint; Marshal.ThrowExceptionForHR(device.Activate(ref iid, 23, IntPtr.Zero, out endpoint)); Guid context = Guid.Empty; Marshal.ThrowExceptionForHR(((IAudioEndpointVolume)endpoint).SetMute(mute, ref context)); return true; } })"_s;
    return stopOnError() + typeDefinition(csharp) + u"if (-not [Microphone]::SetMute($"_s +
           (mute ? u"true"_s : u"false"_s) + u")) { exit "_s + QString::number(kNoMicrophoneExit) + u" }"_s;
}

QString snippet(const QString& textFile) {
    return stopOnError() +
           u"Add-Type -AssemblyName System.Windows.Forms\n"
           u"$text = [System.IO.File]::ReadAllText("_s +
           powershell::singleQuoted(textFile) +
           u", [System.Text.Encoding]::Unicode)\n"
           u"[System.Windows.Forms.Clipboard]::SetText($text)\n"_s +
           uR"([System.Windows.Forms.SendKeys]::SendWait("^v"))"_s;
}

}  // namespace corvanta::exec::scripts
