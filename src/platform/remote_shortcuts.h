#pragma once

#include <QString>

namespace corvanta::platform {

// The trackpad's system shortcuts ("show_desktop", "lock_screen", "volume_up", …) done the running
// system's own way. Nothing is answered to the phone.
class RemoteShortcuts {
public:
    virtual ~RemoteShortcuts() = default;

    // True when the name is one this system handles (also when it can only log that it has no
    // equivalent); false leaves the shortcut to the default path.
    virtual bool run(const QString& name) = 0;
};

}  // namespace corvanta::platform
