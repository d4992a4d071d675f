#include "user32_input_injector.h"

#include <windows.h>

namespace corvanta::platform {

namespace {

using MouseEventFunction = void(WINAPI*)(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo);
using KeybdEventFunction = void(WINAPI*)(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);

HMODULE user32() {
    static const HMODULE module = ::LoadLibraryW(L"user32.dll");
    return module;
}

// The exported function under `name`, or null when the library or the export is missing.
template <typename Function>
Function lookUp(const char* name) {
    const HMODULE module = user32();
    if (!module) return nullptr;
    const FARPROC address = ::GetProcAddress(module, name);
    if (!address) return nullptr;
    // Through the generic function pointer type, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

MouseEventFunction mouseEventFunction() {
    static const MouseEventFunction function = lookUp<MouseEventFunction>("mouse_event");
    return function;
}

KeybdEventFunction keybdEventFunction() {
    static const KeybdEventFunction function = lookUp<KeybdEventFunction>("keybd_event");
    return function;
}

}  // namespace

void User32InputInjector::mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data,
                                     quintptr extraInfo) {
    if (const MouseEventFunction function = mouseEventFunction()) function(flags, dx, dy, data, extraInfo);
}

void User32InputInjector::keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) {
    if (const KeybdEventFunction function = keybdEventFunction())
        function(virtualKey, scanCode, flags, extraInfo);
}

}  // namespace corvanta::platform
