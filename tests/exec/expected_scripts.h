#pragma once

#include <QString>

// The exact PowerShell scripts the executor must hand to PowerShell. Kept apart from the test
// classes: raw strings holding \" or // confuse moc in a file with Q_OBJECT.
namespace expected {

QString brightnessUp();
QString brightnessDown();
QString sleep();
// Mutes the default microphone.
QString microphone();
// What every script that reads display bounds runs first.
QString dpiAwareness();
// The snippet script that reads the text from `textFile` (as it appears inside the single quotes).
QString snippet(const QString& textFile);
QString dictation();
QString recording();
QString darkMode();
// The fixed frame of every hotkey script around its body of C# statements.
QString hotkey(const QString& body);
// The screenshot script for a file of this name (as it appears inside the single quotes).
QString screenshot(const QString& fileName);

// The foreground watcher's three queries.
QString foregroundApp();
QString battery();
QString processor();
// The icon lookup around `pathExpression`, the PowerShell expression that yields the path.
QString appIcon(const QString& pathExpression);

}  // namespace expected

// Scripts and command lines of earlier versions that read cleanly and did the wrong thing: the script
// rules must refuse each.
namespace refused {

QString brightnessThroughCimInstance();
QString pasteAfterFailedCopy();
QString vkKeyScanAsAnsi();

}  // namespace refused
