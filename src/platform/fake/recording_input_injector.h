#pragma once

#include <QList>

#include "platform/input_injector.h"

namespace corvanta::platform {

// Records every injection call in order, pointer and key calls in one list.
class RecordingInputInjector : public InputInjector {
public:
    enum class Kind { mouse, keybd };
    struct Call {
        Kind kind = Kind::mouse;
        quint32 flags = 0;
        quint32 dx = 0;         // mouse only
        quint32 dy = 0;         // mouse only
        quint32 data = 0;       // mouse only
        quint8 virtualKey = 0;  // keybd only
        quint8 scanCode = 0;    // keybd only
        quintptr extraInfo = 0;

        friend bool operator==(const Call&, const Call&) = default;
    };

    static Call mouse(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo = 0) {
        return {Kind::mouse, flags, dx, dy, data, 0, 0, extraInfo};
    }
    static Call keybd(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo = 0) {
        return {Kind::keybd, flags, 0, 0, 0, virtualKey, scanCode, extraInfo};
    }

    void mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo) override {
        calls.append(mouse(flags, dx, dy, data, extraInfo));
    }
    void keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) override {
        calls.append(keybd(virtualKey, scanCode, flags, extraInfo));
    }

    QList<Call> calls;
};

}  // namespace corvanta::platform
