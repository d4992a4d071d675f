#pragma once

#include <QString>

// The fixed PowerShell scripts of the basic actions. Each returns the script text exactly as
// PowerShell receives it.
namespace corvanta::exec::scripts {

// Presses one key through WScript.Shell, by character code (media and volume keys).
QString sendKeysChar(int code);

// Moves the built-in display's brightness by `step` (a tile's ±10, the trackpad's ±5) within 0 to 100;
// exits with kNoBrightnessControlExit when no display takes brightness commands (desktop monitors).
QString brightness(int step);
inline constexpr int kNoBrightnessControlExit = 5;

// Windows + H.
QString dictation();

// Windows + Alt + R, the system's recording shortcut.
QString recording();

// Captures the primary screen into a PNG named `fileName` in the user's Desktop folder (wherever the
// system keeps it), stopping at the first error.
QString screenshot(const QString& fileName);

// Makes the PowerShell process per-monitor DPI-aware (system-aware before Windows 10 1703). Without
// it, at display scaling above 100 % Windows hands the script scaled bounds, so captures come out
// cropped or small and clicks land off target. Placed before the script reads any bound.
QString perMonitorDpiAwareness();

// Mutes (or unmutes) the default capture device through Core Audio; exits with kNoMicrophoneExit
// when there is no such device.
QString microphoneMute(bool mute);
inline constexpr int kNoMicrophoneExit = 4;

// Puts the text of `textFile` (UTF-16 with a byte-order mark) on the clipboard and pastes it with
// Ctrl+V, stopping at the first error so that a clipboard that refused the text is never pasted.
// The text comes from a file because a long one would not fit on a command line.
QString snippet(const QString& textFile);

// Loads the C# source `csharp` as a type. The source travels in a single-quoted here-string, the one
// PowerShell literal that takes every character as it is (PowerShell has no backslash escape, so C#'s
// own quotes cannot be written inside a double-quoted string).
QString typeDefinition(const QString& csharp);

// A class "Keyboard" (keybd_event, VkKeyScanW) with one static method `method` whose body is
// `statements`, and the call of it; the script stops at the first error, and exits with
// kNoKeyMappingExit when the statements return false. The hotkey, dictation and recording scripts
// are all of this form.
QString keyboardMethod(const QString& method, const QString& statements);
inline constexpr int kNoKeyMappingExit = 3;

// Stops the script at the first error with a failed exit status, instead of going on and exiting 0.
QString stopOnError();

}  // namespace corvanta::exec::scripts
