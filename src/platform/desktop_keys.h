#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace corvanta::platform {

// Key presses in the focused application for the desktop actions: hotkeys with modifiers, the
// media, volume and brightness keys, and text. Each returns the error text when nothing was pressed.
class DesktopKeys {
public:
    enum class Modifier { control, shift, alt, super };

    virtual ~DesktopKeys() = default;

    // `key` is one character or a key name ("Return", "space", "XF86AudioPlay", …).
    virtual std::optional<QString> pressKey(const QString& key, const QList<Modifier>& modifiers) = 0;
    // Finishes once the text has been typed, which may take seconds; the event loop runs meanwhile.
    virtual QCoro::Task<std::optional<QString>> typeText(QString text) = 0;
    // Brings the first window whose title contains `title` to the front.
    virtual std::optional<QString> activateWindow(const QString& title) = 0;
    // Shows the desktop, or brings the windows back when it is shown already.
    virtual std::optional<QString> toggleShowDesktop() = 0;
};

}  // namespace corvanta::platform
