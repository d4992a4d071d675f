#include "capture_scripts.h"

#include "exec/windows_scripts.h"

using namespace Qt::StringLiterals;

namespace corvanta::remote {

// Kept exactly as the companion has always run them, the capture script's indentation included, after
// the lines that make the process DPI-aware.

QString displayQueryScript() {
    return exec::scripts::perMonitorDpiAwareness() +
           uR"ps(Add-Type -AssemblyName System.Windows.Forms; [System.Windows.Forms.Screen]::AllScreens | ForEach-Object { @{ id = [int]$_.DeviceName.Replace("\\.\DISPLAY", ""); name = $_.DeviceName; width = $_.Bounds.Width; height = $_.Bounds.Height; x = $_.Bounds.X; y = $_.Bounds.Y; isMain = $_.Primary } | ConvertTo-Json -Compress })ps"_s;
}

QString captureScript(int displayId) {
    return exec::scripts::perMonitorDpiAwareness() +
           uR"ps(          $stdout = [System.Console]::OpenStandardOutput()
          Add-Type -AssemblyName System.Windows.Forms
          Add-Type -AssemblyName System.Drawing
          
          $displayIndex = )ps"_s +
           QString::number(displayId) +
           uR"ps(
          $screens = [System.Windows.Forms.Screen]::AllScreens
          $screen = $screens[0]
          foreach ($s in $screens) {
              $idStr = $s.DeviceName.Replace("\\.\DISPLAY", "")
              if ($idStr -eq $displayIndex.ToString()) {
                  $screen = $s
                  break
              }
          }
          $bounds = $screen.Bounds
          
          while ($true) {
              try {
                  $bitmap = New-Object System.Drawing.Bitmap $bounds.Width, $bounds.Height
                  $graphics = [System.Drawing.Graphics]::FromImage($bitmap)
                  $graphics.CopyFromScreen($bounds.X, $bounds.Y, 0, 0, $bitmap.Size)
                  
                  $ms = New-Object System.IO.MemoryStream
                  $bitmap.Save($ms, [System.Drawing.Imaging.ImageFormat]::Jpeg)
                  $bytes = $ms.ToArray()
                  
                  $graphics.Dispose()
                  $bitmap.Dispose()
                  $ms.Dispose()
                  
                  $len = $bytes.Length
                  $lenBytes = [System.BitConverter]::GetBytes($len)
                  if ([System.BitConverter]::IsLittleEndian) {
                      [System.Array]::Reverse($lenBytes)
                  }
                  $stdout.Write($lenBytes, 0, 4)
                  $stdout.Write($bytes, 0, $len)
                  $stdout.Flush()
              } catch {
                  break
              }
              Start-Sleep -Milliseconds 66
          }
          )ps"_s;
}

}  // namespace corvanta::remote
