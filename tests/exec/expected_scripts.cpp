#include "expected_scripts.h"

using namespace Qt::StringLiterals;

// Written out in full, independently of the code that builds them.
namespace expected {

QString brightnessUp() {
    return uR"($ErrorActionPreference = 'Stop'
try {
    $monitor = Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightness | Select-Object -First 1
    $methods = Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightnessMethods | Select-Object -First 1
} catch { $monitor = $null; $methods = $null }
if (-not $monitor -or -not $methods) { exit 5 }
$b = $monitor.CurrentBrightness
$newB = [math]::min(100, $b + 10)
Invoke-CimMethod -InputObject $methods -MethodName WmiSetBrightness -Arguments @{Timeout = [uint32]0; Brightness = [byte]$newB} | Out-Null)"_s;
}

QString brightnessDown() {
    return brightnessUp().replace(u"[math]::min(100, $b + 10)"_s, u"[math]::max(0, $b - 10)"_s);
}

QString sleep() {
    return uR"(Add-Type -AssemblyName System.Windows.Forms; [System.Windows.Forms.Application]::SetSuspendState('Suspend', $false, $false))"_s;
}

QString dpiAwareness() {
    return uR"(Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public static class DpiAwareness { [DllImport("user32.dll")] static extern bool SetProcessDpiAwarenessContext(IntPtr context); [DllImport("user32.dll")] static extern bool SetProcessDPIAware(); public static void PerMonitor() { try { if (SetProcessDpiAwarenessContext(new IntPtr(-4))) return; } catch (EntryPointNotFoundException) { } SetProcessDPIAware(); } }
'@
[DpiAwareness]::PerMonitor()
)"_s;
}

QString microphone() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices;
[Guid("5CDF2C82-841E-4546-9722-0CF74078229A"), InterfaceType(ComInterfaceType.InterfaceIsIUnknown)] interface IAudioEndpointVolume { int f1(); int f2(); int f3(); int f4(); int f5(); int f6(); int f7(); int f8(); int f9(); int f10(); int f11(); [PreserveSig] int SetMute([MarshalAs(UnmanagedType.Bool)] bool mute, ref Guid context); }
[Guid("D666063F-1587-4E43-81F1-B948E807363F"), InterfaceType(ComInterfaceType.InterfaceIsIUnknown)] interface IMMDevice { [PreserveSig] int Activate(ref Guid iid, int context, IntPtr parameters, [MarshalAs(UnmanagedType.IUnknown)] out object endpoint); }
[Guid("A95664D2-9614-4F35-A746-DE8DB63617E6"), InterfaceType(ComInterfaceType.InterfaceIsIUnknown)] interface IMMDeviceEnumerator { int f1(); [PreserveSig] int GetDefaultAudioEndpoint(int flow, int role, out IMMDevice device); }
[ComImport, Guid("BCDE0395-E52F-467C-8E3D-C4579291692E")] class MMDeviceEnumerator { }
public class Microphone { public static bool SetMute(bool mute) { var devices = (IMMDeviceEnumerator)new MMDeviceEnumerator(); IMMDevice device; if (devices.GetDefaultAudioEndpoint(1, 0, out device) != 0 || device == null) return false; Guid iid = typeof(IAudioEndpointVolume).GUID; object endpoint; Marshal.ThrowExceptionForHR(device.Activate(ref iid, 23, IntPtr.Zero, out endpoint)); Guid context = Guid.Empty; Marshal.ThrowExceptionForHR(((IAudioEndpointVolume)endpoint).SetMute(mute, ref context)); return true; } }
'@
if (-not [Microphone]::SetMute($true)) { exit 4 })"_s;
}

QString snippet(const QString& textFile) {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -AssemblyName System.Windows.Forms
$text = [System.IO.File]::ReadAllText('FILE', [System.Text.Encoding]::Unicode)
[System.Windows.Forms.Clipboard]::SetText($text)
[System.Windows.Forms.SendKeys]::SendWait("^v"))"_s.replace(u"FILE"_s, textFile);
}

QString dictation() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll", CharSet = CharSet.Unicode)] public static extern short VkKeyScanW(char ch); public static bool Dictation() { keybd_event(0x5B, 0, 0, 0); keybd_event(0x48, 0, 0, 0); keybd_event(0x48, 0, 2, 0); keybd_event(0x5B, 0, 2, 0); return true; } }
'@
if (-not [Keyboard]::Dictation()) { exit 3 })"_s;
}

QString recording() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll", CharSet = CharSet.Unicode)] public static extern short VkKeyScanW(char ch); public static bool Record() { keybd_event(0x5B, 0, 0, 0); keybd_event(0x12, 0, 0, 0); keybd_event(0x52, 0, 0, 0); keybd_event(0x52, 0, 2, 0); keybd_event(0x12, 0, 2, 0); keybd_event(0x5B, 0, 2, 0); return true; } }
'@
if (-not [Keyboard]::Record()) { exit 3 })"_s;
}

QString darkMode() {
    return uR"(Set-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "AppsUseLightTheme" -Value (1 - (Get-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "AppsUseLightTheme").AppsUseLightTheme); Set-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "SystemUsesLightTheme" -Value (1 - (Get-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "SystemUsesLightTheme").SystemUsesLightTheme))"_s;
}

QString hotkey(const QString& body) {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll", CharSet = CharSet.Unicode)] public static extern short VkKeyScanW(char ch); public static bool Press() { )"_s + body + uR"( return true; } }
'@
if (-not [Keyboard]::Press()) { exit 3 })"_s;
}

QString screenshot(const QString& fileName) {
    QString script = dpiAwareness() +
                     uR"(          $ErrorActionPreference = 'Stop'
          $path = Join-Path ([Environment]::GetFolderPath('Desktop')) 'NAME'
          Add-Type -AssemblyName System.Windows.Forms
          Add-Type -AssemblyName System.Drawing
          $bounds = [System.Windows.Forms.Screen]::PrimaryScreen.Bounds
          $bmp = New-Object System.Drawing.Bitmap $bounds.Width, $bounds.Height
          $graphics = [System.Drawing.Graphics]::FromImage($bmp)
          $graphics.CopyFromScreen($bounds.X, $bounds.Y, 0, 0, $bmp.Size)
          $bmp.Save($path, [System.Drawing.Imaging.ImageFormat]::Png)
          $graphics.Dispose()
          $bmp.Dispose()
          )"_s;
    return script.replace(u"NAME"_s, fileName);
}

QString foregroundApp() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Win { [DllImport("user32.dll")] public static extern IntPtr GetForegroundWindow(); [DllImport("user32.dll")] public static extern uint GetWindowThreadProcessId(IntPtr hWnd, out uint lpdwProcessId); public static string GetActiveApp() { IntPtr hwnd = GetForegroundWindow(); uint pid; GetWindowThreadProcessId(hwnd, out pid); try { return System.Diagnostics.Process.GetProcessById((int)pid).ProcessName; } catch { return ""; } } }
'@
[Win]::GetActiveApp())"_s;
}

QString battery() {
    return uR"((Get-CimInstance -ClassName Win32_Battery).EstimatedChargeRemaining)"_s;
}

QString processor() {
    return uR"((Get-CimInstance -ClassName Win32_Processor).LoadPercentage)"_s;
}

QString appIcon(const QString& pathExpression) {
    return uR"(try {
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public static class ShellIcon { [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)] struct SHFILEINFO { public IntPtr icon; public int index; public uint attributes; [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 260)] public string displayName; [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 80)] public string typeName; } [DllImport("shell32.dll", CharSet = CharSet.Unicode)] static extern IntPtr SHGetFileInfoW(string path, uint attributes, ref SHFILEINFO info, uint size, uint flags); [DllImport("user32.dll")] public static extern bool DestroyIcon(IntPtr icon); public static IntPtr Of(string path) { SHFILEINFO info = new SHFILEINFO(); if (SHGetFileInfoW(path, 0, ref info, (uint)Marshal.SizeOf(info), 0x100) == IntPtr.Zero) return IntPtr.Zero; return info.icon; } }
'@
Add-Type -AssemblyName System.Drawing
$handle = [ShellIcon]::Of()"_s +
           pathExpression +
           uR"()
if ($handle -ne [IntPtr]::Zero) {
    try { $bitmap = [System.Drawing.Icon]::FromHandle($handle).ToBitmap() } finally { [void][ShellIcon]::DestroyIcon($handle) }
    $ms = New-Object System.IO.MemoryStream; $bitmap.Save($ms, [System.Drawing.Imaging.ImageFormat]::Png); [System.Convert]::ToBase64String($ms.ToArray())
}
} catch { })"_s;
}

}  // namespace expected

// Scripts and command lines of earlier versions: each read cleanly and did the wrong thing.
namespace refused {

QString brightnessThroughCimInstance() {
    return uR"($b = (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightness).CurrentBrightness; $newB = [math]::min(100, $b + 10); (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightnessMethods).WmiSetBrightness(0, $newB))"_s;
}

QString pasteAfterFailedCopy() {
    return uR"(Add-Type -AssemblyName System.Windows.Forms; [System.Windows.Forms.Clipboard]::SetText([System.Text.Encoding]::Unicode.GetString([System.Convert]::FromBase64String('aABpAA=='))); [System.Windows.Forms.SendKeys]::SendWait("^v"))"_s;
}

QString vkKeyScanAsAnsi() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll")] public static extern short VkKeyScanW(char ch); public static bool Press() { short scan = VkKeyScanW((char)1078); if (scan == -1) return false; byte key = (byte)(scan & 0xFF); keybd_event(key, 0, 0, 0); keybd_event(key, 0, 2, 0); return true; } }
'@
if (-not [Keyboard]::Press()) { exit 3 })"_s;
}

}  // namespace refused
