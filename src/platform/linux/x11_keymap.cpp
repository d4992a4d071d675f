#include "x11_keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace corvanta::platform {

X11Keymap::X11Keymap(Display* display) : m_display(display) {
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &m_xkbEventBase, &error, &major, &minor)) {
        // A new layout (setxkbmap, a desktop's layout switcher) arrives as either notice.
        XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    } else {
        m_xkbEventBase = -1;
    }
    read();
}

X11Keymap::~X11Keymap() {
    if (m_xkb) XkbFreeKeyboard(m_xkb, XkbAllComponentsMask, True);
}

void X11Keymap::read() {
    if (m_xkb) XkbFreeKeyboard(m_xkb, XkbAllComponentsMask, True);
    m_xkb = XkbGetMap(m_display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    QList<unsigned char> spares;
    if (m_xkb) {
        for (int code = m_xkb->min_key_code; code <= m_xkb->max_key_code; ++code) {
            const auto key = static_cast<unsigned char>(code);
            const int count = XkbKeyNumSyms(m_xkb, code);
            if (const auto lent = m_lent.constFind(key); lent != m_lent.constEnd()) {
                // Still ours only while it types what we put there.
                if (count > 0 && XkbKeySymsPtr(m_xkb, code)[0] == *lent) {
                    spares.append(key);
                    continue;
                }
                m_lent.erase(lent);
                m_lentOrder.removeAll(key);
            }
            if (count == 0) spares.append(key);
        }
    }
    m_spares = spares;
}

bool X11Keymap::readNotices() {
    bool changed = false;
    XEvent event;
    while (XCheckTypedEvent(m_display, MappingNotify, &event)) {
        XRefreshKeyboardMapping(&event.xmapping);
        changed = changed || event.xmapping.request == MappingKeyboard;
    }
    if (m_xkbEventBase >= 0) {
        while (XCheckTypedEvent(m_display, m_xkbEventBase, &event)) changed = true;
    }
    if (changed) read();
    return changed;
}

unsigned int X11Keymap::stateFor(bool shift) {
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    const unsigned int mods = state.locked_mods | state.latched_mods | (shift ? ShiftMask : 0);
    return XkbBuildCoreState(mods, state.group);
}

unsigned long X11Keymap::keysymOf(const Stroke& stroke) {
    if (!m_xkb) return NoSymbol;
    const unsigned int state = stateFor(stroke.shift);
    unsigned int consumed = 0;
    KeySym keysym = NoSymbol;
    if (!XkbTranslateKeyCode(m_xkb, stroke.keycode, state, &consumed, &keysym)) return NoSymbol;
    // Caps Lock on a key whose type ignores it still makes letters capitals, as the programs that
    // read the key do.
    if ((state & LockMask) && !(consumed & LockMask)) {
        KeySym lower = NoSymbol, upper = NoSymbol;
        XConvertCase(keysym, &lower, &upper);
        keysym = upper;
    }
    return keysym;
}

std::optional<X11Keymap::Stroke> X11Keymap::strokeFor(unsigned long keysym) {
    if (!m_xkb || keysym == NoSymbol) return std::nullopt;
    XkbStateRec state{};
    XkbGetState(m_display, XkbUseCoreKbd, &state);
    const unsigned int base = state.locked_mods | state.latched_mods;
    for (const bool shift : {false, true}) {
        const unsigned int mods = XkbBuildCoreState(base | (shift ? ShiftMask : 0), state.group);
        for (int code = m_xkb->min_key_code; code <= m_xkb->max_key_code; ++code) {
            if (XkbKeyNumSyms(m_xkb, code) == 0) continue;
            unsigned int consumed = 0;
            KeySym found = NoSymbol;
            if (!XkbTranslateKeyCode(m_xkb, KeyCode(code), mods, &consumed, &found)) continue;
            if ((mods & LockMask) && !(consumed & LockMask)) {
                KeySym lower = NoSymbol, upper = NoSymbol;
                XConvertCase(found, &lower, &upper);
                found = upper;
            }
            if (found == keysym) return Stroke{static_cast<unsigned char>(code), shift};
        }
    }
    return std::nullopt;
}

std::optional<unsigned char> X11Keymap::lentCodeOf(unsigned long keysym) const {
    for (auto it = m_lent.constBegin(); it != m_lent.constEnd(); ++it) {
        if (*it == keysym) return it.key();
    }
    return std::nullopt;
}

std::optional<unsigned char> X11Keymap::freeCode() const {
    for (const unsigned char code : m_spares) {
        if (!m_lent.contains(code)) return code;
    }
    return std::nullopt;
}

std::optional<X11Keymap::Stroke> X11Keymap::mapOnto(unsigned char code, unsigned long keysym) {
    KeySym syms[2] = {keysym, keysym};
    XChangeKeyboardMapping(m_display, code, 2, syms, 1);
    XSync(m_display, False);
    m_lent.insert(code, keysym);
    m_lentOrder.removeAll(code);
    m_lentOrder.append(code);
    if (!readNotices()) read();  // our own change may not have been announced to us (no XKB)
    if (!m_lent.contains(code)) return std::nullopt;  // someone else took it meanwhile
    return Stroke{code, false};
}

void X11Keymap::giveBack() {
    if (m_lentOrder.isEmpty()) return;
    readNotices();
    KeySym none[2] = {NoSymbol, NoSymbol};
    for (const unsigned char code : std::as_const(m_lentOrder))
        XChangeKeyboardMapping(m_display, code, 2, none, 1);
    m_lent.clear();
    m_lentOrder.clear();
    XSync(m_display, False);
    if (!readNotices()) read();
}

}  // namespace corvanta::platform
