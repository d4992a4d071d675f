#include "expected_scripts.h"

using namespace Qt::StringLiterals;

// Written out in full, independently of the code that builds them.
namespace expected {

QString brightnessUp() {
    return uR"($b = (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightness).CurrentBrightness; $newB = [math]::min(100, $b + 10); (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightnessMethods).WmiSetBrightness(0, $newB))"_s;
}

QString brightnessDown() {
    return uR"($b = (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightness).CurrentBrightness; $newB = [math]::max(0, $b - 10); (Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightnessMethods).WmiSetBrightness(0, $newB))"_s;
}

QString dictation() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll")] public static extern short VkKeyScanW(char ch); public static bool Dictation() { keybd_event(0x5B, 0, 0, 0); keybd_event(0x48, 0, 0, 0); keybd_event(0x48, 0, 2, 0); keybd_event(0x5B, 0, 2, 0); return true; } }
'@
if (-not [Keyboard]::Dictation()) { exit 3 })"_s;
}

QString recording() {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll")] public static extern short VkKeyScanW(char ch); public static bool Record() { keybd_event(0x5B, 0, 0, 0); keybd_event(0x12, 0, 0, 0); keybd_event(0x52, 0, 0, 0); keybd_event(0x52, 0, 2, 0); keybd_event(0x12, 0, 2, 0); keybd_event(0x5B, 0, 2, 0); return true; } }
'@
if (-not [Keyboard]::Record()) { exit 3 })"_s;
}

QString darkMode() {
    return uR"(Set-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "AppsUseLightTheme" -Value (1 - (Get-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "AppsUseLightTheme").AppsUseLightTheme); Set-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "SystemUsesLightTheme" -Value (1 - (Get-ItemProperty -Path "HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" -Name "SystemUsesLightTheme").SystemUsesLightTheme))"_s;
}

QString hotkey(const QString& body) {
    return uR"($ErrorActionPreference = 'Stop'
Add-Type -TypeDefinition @'
using System; using System.Runtime.InteropServices; public class Keyboard { [DllImport("user32.dll")] public static extern void keybd_event(byte bVk, byte bScan, uint dwFlags, int dwExtraInfo); [DllImport("user32.dll")] public static extern short VkKeyScanW(char ch); public static bool Press() { )"_s + body + uR"( return true; } }
'@
if (-not [Keyboard]::Press()) { exit 3 })"_s;
}

QString screenshot(const QString& fileName) {
    QString script =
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
    return uR"(try { Add-Type -AssemblyName System.Drawing; $icon = [System.Drawing.Icon]::ExtractAssociatedIcon()"_s +
           pathExpression +
           uR"(); $bitmap = $icon.ToBitmap(); $ms = New-Object System.IO.MemoryStream; $bitmap.Save($ms, [System.Drawing.Imaging.ImageFormat]::Png); $bytes = $ms.ToArray(); [System.Convert]::ToBase64String($bytes) } catch { })"_s;
}

}  // namespace expected
