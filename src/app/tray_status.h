#pragma once

#include <QString>
#include <QStringList>

namespace corvanta {

class AppStore;

// The tray menu's status line: the phones connected now, or "🔴 Not connected" when none is. Names
// come from the phones, so they are shortened and their '&' kept from becoming a menu mnemonic.
class TrayStatus {
public:
    static QString text(bool connected, const QStringList& phoneNames);
    // From the computer's store: its connection state and the names of the connected phones.
    static QString text(const AppStore& store);
};

}  // namespace corvanta
