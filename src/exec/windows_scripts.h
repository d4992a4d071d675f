#pragma once

#include <QString>

// The fixed PowerShell scripts of the basic actions. Each returns the script text exactly as
// PowerShell receives it.
namespace corvanta::exec::scripts {

// Presses one key through WScript.Shell, by character code (media and volume keys).
QString sendKeysChar(int code);

// Moves the built-in display's brightness by `step` (a tile's ±10, the trackpad's ±5) within 0 to 100.
QString brightness(int step);

// Windows + H.
QString dictation();

// Windows + Alt + R, the system's recording shortcut.
QString recording();

// Captures the primary screen into a PNG at `path`.
QString screenshot(const QString& path);

// Puts `text` on the clipboard and pastes it with Ctrl+V; the text travels encoded (see powershell.h).
QString snippet(const QString& text);

// A class "Keyboard" with one static method `method` whose body is `statements`, and the call of it.
// The hotkey, dictation and recording scripts are all of this form.
QString keyboardMethod(const QString& method, const QString& statements);

}  // namespace corvanta::exec::scripts
